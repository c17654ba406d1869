#pragma once

namespace qor::test {

class FakeBackend;

// What the briefing room reads besides the stage line-ups and plans, as the
// hosted backend runs it, over these tables of the fake:
// - "zrl_boards": one row a team: "team_id", "team_name", "timezone",
//   "member_ids", "staff_ids" and "rounds". A round: "event_id",
//   "starts_at", "title", "season", "round", "race_number", "world",
//   "route", "starters_wanted", "reserves_max", "published", "locked",
//   "closed", "riders" (the line-up context's riders: "rider_id", "name",
//   "availability", ...) and "lineup" ({"starters": [{"rider_id", "name",
//   "slot", "race_role", "instructions"}], "reserves": [... "rank" ...]}).
// - "zrl_results": "event_id", "team_id", "team_position", "team_points".
// - "team_tactics": "team_id", "plan" (the plan's JSON form).
// (The riders' Zwift figures, "rider_zwift" and "fn_rider_zwift_many", are
// the Zwift data's: fake_zwift_data.h.)
// - "zwift_worlds": "slug", "name" (read directly, with "zwift_routes").
// Procedures (a caller who is not signed in gets "42501" from each):
// - "fn_zrl_board" (p_event, p_limit): the caller's team board holding that
//   round, with only that round, caps true for the team's staff; a caller
//   outside every board holding it gets an empty board.
// - "fn_lineup_board_context" (p_kind "zrl", p_target): the round's line-up
//   context for its team's staff; another kind "22023", not staff "42501",
//   no such round "P0002".
// - "fn_set_zrl_lineup_v2" (p_event, p_riders): staff only; refused
//   ("P0001") once the round is locked or has started; a rider outside the
//   round's riders, or more starters or reserves than the round allows,
//   "22023". Stores the line-up in the round and answers {"ok": true}.
// - "fn_zrl_result" (p_event): the caller's team's result, or null.
// - "fn_zrl_season_board" (p_team, p_label): members only; the team's
//   rounds of that season (every season for a null label) as races.
// - "fn_team_tactics" (p_team): members only; the plan or null.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeBriefingRoom(FakeBackend& backend);

}  // namespace qor::test
