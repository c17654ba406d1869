#pragma once

namespace qor::test {

class FakeBackend;

// The team stats procedures and the team's rider watchlist as the hosted
// backend runs them, over these tables (tests/support/fake_backend_server/
// demo_league.d/team_stats.json describes the demo's rows):
// - "team_squads" (id, team_id, name, short, gender, league_code, category,
//   is_dev, division_no, wtrl_url, wtrl_team_id, link_status, captain_id,
//   archived_at) and "team_squad_members" (squad_id, rider_id): a squad's own
//   riders. "zrl_leagues" (code, shade, hex) names the leagues.
// - "squad_moves" (id, team_id, rider_id, kind, from_squad_id, to_squad_id,
//   from_round, rounds, swap_rider_id, note, status, proposed_by, accepted_by,
//   applied_at, ended_at): proposals; an applied loan that has not ended puts
//   its rider on the target squad as a member of kind "loan".
// - The squads' races are the team's rounds on the ZRL board ("zrl_boards",
//   fake_zrl.h) whose "squad" is the squad's short label; a round without a
//   squad label belongs to the team's oldest squad. Race results are
//   "zrl_results"; the captain's typed places "zrl_division_places"
//   (event_id, squad_id, place, of, points); earlier rounds
//   "zrl_past_rounds"; picked riders who did not start "zrl_no_shows".
// - The season settings "zrl_league_times", "zrl_division_rules",
//   "zrl_move_rules" (each with "season"); WTRL sign-up ticks
//   "zrl_signup_ticks" (event_id, rider_id, signed_up); race-time preferences
//   "rider_race_prefs"; power "rider_power_curves" (rider_id, w_per_kg by
//   seconds; counted only for riders whose "zwift_data_prefs" share power)
//   and the divisions' medians "zrl_division_power".
// - "rider_watchlist" (team_id, rider_id, marked_by, note, marked_at), keyed
//   by team and rider, read and written over REST under the table's row rules,
//   and "fn_watchlist_enriched" (p_team).
//
// Rights: a member is the team's owner or an active rider. Staff are the
// owner and the riders whose team role is manager, directeur_sportif or coach;
// the owner and managers manage squads and moves. A squad's captain (its
// "captain_id", or the team's captain or vice-captain) links WTRL teams, types
// places and ticks sign-ups. League admins (role "admin" in the league scope)
// keep the season settings. Refusals: not signed in 401 "42501"; another
// team's squad, or a team the caller is not a member of, 403 "42501"; a right
// the caller lacks 403 "42501"; an unknown squad, race or proposal 404
// "P0002"; a move or loan into a squad of 10 riders (the WTRL roster limit),
// or a proposal that is no longer open, 400 "P0001"; values out of range 400
// "22023". A call whose parameters match no signature gets PGRST202.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamStats(FakeBackend& backend);

}  // namespace qor::test
