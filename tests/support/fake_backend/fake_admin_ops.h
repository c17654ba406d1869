#pragma once

namespace qor::test {

class FakeBackend;

// The console's operations reads, league staff only (42501 "league staff
// only" for anyone else), worked out from the tables the fake holds:
// - "fn_admin_results_status": {stages, last_results_fetch, rider_data_runs,
//   zrl_standings, zrl_results_missing}. A stage counts when its race date
//   lies within the last 21 days (by date) and before now; per division of
//   the season: "in" when results rows exist, else "failing" when its latest
//   "stage_ingestions" row failed, "overdue" 72 h after the race, else
//   "waiting"; "requested" for an open "results_fetch_requests" row.
//   The runs and standings are the rows of "rider_data_runs" and
//   "zrl_standings_received"; the missing ZRL results are the past rounds
//   of the last 21 days in "zrl_boards" without a "zrl_results" row.
// - "fn_admin_zrl_overview": one row per "zrl_boards" team: rounds ahead,
//   the next round, its line-up and starters, rounds ahead without a WTRL
//   link and past rounds without a result.
// - "fn_admin_retire_announcement" (p_id, p_reason): staff who are not only
//   support admins; a blank reason is refused (22023); the banner ends now
//   and is kept with the reason; the admin log gets the change. Inserting
//   into "system_announcements" is refused to anyone else (42501).
// - League admins only ("league admins only" 42501 else): "fn_admin_honours"
//   ({trophies newest first with team names, special_kits with holders}),
//   "fn_admin_set_trophy_retracted" (p_trophy, p_retracted, p_reason),
//   "fn_admin_grant_special_kit" (p_kit, p_riders: a wardrobe item each,
//   once per rider), "fn_admin_rescore_season" and
//   "fn_admin_award_season_trophies" (p_season, p_reason, p_dry_run: the
//   demo league is scored and awarded, so nothing changes).
// - League admins: "fn_admin_ingest_zrl_results" (p_event, p_rows, p_reason,
//   p_dry_run: a ZRL round of "zrl_boards" or "team_events" that has
//   started, however long ago, else {ok: false, error}; rows need an integer zwift_id and
//   finish_position; a real run replaces the race's rows) and
//   "fn_admin_ingest_zrl_standings" (p_season, p_rows, p_reason, p_dry_run:
//   places 1-3 of known teams get cups, unknown team names are listed).
// "team_events" embeds its team ("teams", by "team_id") for the ZRL hand entry.
void installFakeAdminOps(FakeBackend& backend);

}  // namespace qor::test
