/*
 * Puts the fake procedures of some seventy features onto one backend, and loads the demo league
 * that runs on them. The code holds no procedure itself: each feature's own install call adds what
 * it needs to the backend passed in, which is the state they share. The order of the calls is part
 * of the behaviour, because a procedure the backend already has is left alone and the first
 * install to bring a name keeps it. For the same reason the demo league reads its seed before it
 * installs anything, so that an answer fixed in the seed stands.
 */
#include "tests/support/fake_backend/fake_account.h"
#include "tests/support/fake_backend/fake_admin.h"
#include "tests/support/fake_backend/fake_admin_assist.h"
#include "tests/support/fake_backend/fake_admin_console.h"
#include "tests/support/fake_backend/fake_admin_ops.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include "tests/support/fake_backend/fake_ai_advice.h"
#include "tests/support/fake_backend/fake_availability.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_briefing_live.h"
#include "tests/support/fake_backend/fake_briefing_room.h"
#include "tests/support/fake_backend/fake_zrl.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_call_keys.h"
#include "tests/support/fake_backend/fake_compose.h"
#include "tests/support/fake_backend/fake_deck.h"
#include "tests/support/fake_backend/fake_discord.h"
#include "tests/support/fake_backend/fake_discord_panel.h"
#include "tests/support/fake_backend/fake_feedback.h"
#include "tests/support/fake_backend/fake_dm.h"
#include "tests/support/fake_backend/fake_ds_live.h"
#include "tests/support/fake_backend/fake_founding.h"
#include "tests/support/fake_backend/fake_gallery.h"
#include "tests/support/fake_backend/fake_intervals.h"
#include "tests/support/fake_backend/fake_journey.h"
#include "tests/support/fake_backend/fake_invites_team.h"
#include "tests/support/fake_backend/fake_invites_rider.h"
#include "tests/support/fake_backend/fake_lineups.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_notifications.h"
#include "tests/support/fake_backend/fake_onboarding.h"
#include "tests/support/fake_backend/fake_peloton_stats.h"
#include "tests/support/fake_backend/fake_privacy.h"
#include "tests/support/fake_backend/fake_peloton_lookup.h"
#include "tests/support/fake_backend/fake_peloton_social.h"
#include "tests/support/fake_backend/fake_peloton_teams.h"
#include "tests/support/fake_backend/fake_calendar_feed.h"
#include "tests/support/fake_backend/fake_race_calls.h"
#include "tests/support/fake_backend/fake_race_builder.h"
#include "tests/support/fake_backend/fake_race_plan.h"
#include "tests/support/fake_backend/fake_race_review.h"
#include "tests/support/fake_backend/fake_radio.h"
#include "tests/support/fake_backend/fake_recipients.h"
#include "tests/support/fake_backend/fake_renewals.h"
#include "tests/support/fake_backend/fake_rider_blocks.h"
#include "tests/support/fake_backend/fake_rider_cv.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_scouting.h"
#include "tests/support/fake_backend/fake_season_admin.h"
#include "tests/support/fake_backend/fake_career.h"
#include "tests/support/fake_backend/fake_honours.h"
#include "tests/support/fake_backend/fake_route_profiles.h"
#include "tests/support/fake_backend/fake_sponsor_logos.h"
#include "tests/support/fake_backend/fake_stage_pages.h"
#include "tests/support/fake_backend/fake_team_look.h"
#include "tests/support/fake_backend/fake_team_identity.h"
#include "tests/support/fake_backend/fake_team_site.h"
#include "tests/support/fake_backend/fake_team_stats.h"
#include "tests/support/fake_backend/fake_row_policies.h"
#include "tests/support/fake_backend/fake_team_tools.h"
#include "tests/support/fake_backend/fake_team_views.h"
#include "tests/support/fake_backend/fake_scout_market.h"
#include "tests/support/fake_backend/fake_team_week.h"
#include "tests/support/fake_backend/fake_transfers.h"
#include "tests/support/fake_backend/fake_team_share.h"
#include "tests/support/fake_backend/fake_wardrobe.h"
#include "tests/support/fake_backend/fake_weekday_races.h"
#include "tests/support/fake_backend/fake_zwift_checks.h"
#include "tests/support/fake_backend/fake_zwift_claims.h"
#include "tests/support/fake_backend/fake_qualification.h"
#include "tests/support/fake_backend/fake_league_entry.h"
#include "tests/support/fake_backend/fake_dissolved_teams.h"
#include "tests/support/fake_backend/fake_team_names.h"
#include "tests/support/fake_backend/fake_zwift_data.h"

namespace qor::test {

// Runs the installs one after another on the caller's backend and reports nothing back. Whatever
// was programmed before this call wins over the procedures here, so a test that wants its own
// answer sets it first. A new feature gets its include above and its line here; when it shares a
// procedure name with another feature, its place in the list decides which of the two answers. The
// notes beside some lines mark places where the order is known to matter, so the list must not be
// sorted.
void installFakeProcedures(FakeBackend& backend) {
  installFakeZwiftData(backend);  // before the onboarding's stand-in of "fn_set_zwift_data_prefs"
  installFakeOnboarding(backend);
  installFakeRiderSignUps(backend);
  installFakeRaceReview(backend);
  installFakeAvailability(backend);
  installFakeRouteProfiles(backend);
  // This pair, like the team views and the briefing room further down, has to keep its order for
  // the reason given beside it.
  installFakeStagePages(backend);  // before the line-ups: its start list publishes locked line-ups only
  installFakeLineups(backend);
  installFakeTeamTools(backend);
  installFakeTeamSite(backend);
  installFakeHonours(backend);
  installFakeGallery(backend);
  installFakeSponsorLogos(backend);
  installFakeCareer(backend);
  installFakeRacePlan(backend);
  installFakeRaceCalls(backend);
  installFakeTransfers(backend);
  installFakeRenewals(backend);
  installFakeRoster(backend);
  installFakeFounding(backend);
  installFakeMail(backend);
  installFakeDm(backend);
  installFakeCalendarFeed(backend);
  installFakeCompose(backend);
  installFakeRecipients(backend);
  installFakeWeekdayRaces(backend);
  installFakeRaceBuilder(backend);
  installFakeCallKeys(backend);
  installFakeDeck(backend);
  installFakeDsLive(backend);
  installFakeRadio(backend);
  installFakeBriefingLive(backend);
  installFakeTeamWeek(backend);
  installFakeDiscordPanel(backend);
  installFakeDiscord(backend);
  installFakeNotifications(backend);
  installFakeSeasonAdmin(backend);
  installFakeAdmin(backend);
  installFakeAdminConsole(backend);
  installFakeAdminOps(backend);
  installFakeAdminAssist(backend);
  installFakePrivacy(backend);
  installFakeTeamLook(backend);
  installFakeTeamIdentity(backend);
  installFakeZrl(backend);
  installFakeTeamStats(backend);
  installFakeTeamViews(backend);  // before the briefing room: its tactics read is the team views'
  installFakeBriefingRoom(backend);
  installFakePelotonStats(backend);
  installFakePelotonLookup(backend);
  installFakePelotonSocial(backend);
  installFakePelotonTeams(backend);
  installFakeRiderBlocks(backend);
  installFakeRiderCv(backend);
  installFakeAiAdvice(backend);
  installFakeInvitesRider(backend);
  installFakeScoutMarket(backend);
  installFakeScouting(backend);
  installFakeCalendar(backend);
  installFakeInvitesTeam(backend);
  installFakeIntervals(backend);
  installFakeWardrobe(backend);
  installFakeTeamShare(backend);
  installFakeJourney(backend);
  installFakeFeedback(backend);
  installFakeZwiftChecks(backend);
  // The claims build on what the checks set up, so this pair moves together if it moves.
  installFakeZwiftClaims(backend);  // after the checks: the rider's claims open what the admins' queue reads
  installFakeQualification(backend);
  installFakeLeagueEntry(backend);
  installFakeAccount(backend);
  // This runs for whoever calls installFakeProcedures, so a test that installs the procedures
  // without the demo seed goes through it too.
  seedFakeDemoMail(backend);
  installFakeDissolvedTeams(backend);  // the summaries answer from what a dissolve left
  // A new procedure whose answer names a team belongs above this line, so that it is in place when
  // this step runs.
  installFakeTeamNames(backend);  // last: each answer names a team as its row does now
  // The row policies come after the whole list above; a line added below this one would run once
  // they are in place.
  installFakeRowPolicies(backend);
}

// Loads the seed file from the path fakeDemoLeagueSeedPath gives, then installs the procedures,
// and hands the seed's own result back unchanged. The caller must look at ok before using the
// backend: on a failed load this function neither retries nor clears what the load may have left.
FakeSeedResult loadFakeDemoLeague(FakeBackend& backend) {
  FakeSeedResult seeded = loadFakeSeedFile(fakeDemoLeagueSeedPath(), backend);
  // Procedures go on after a good load only; swapping the two steps would let them take names the
  // seed answers itself.
  if (seeded.ok) installFakeProcedures(backend);
  return seeded;
}

}  // namespace qor::test
