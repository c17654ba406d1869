#pragma once

#include <QJsonArray>
#include <QString>

namespace qor::test {

class FakeBackend;

// The ZRL procedures as the hosted backend runs them, over these tables:
// - "zrl_boards": one row a team: "team_id", "team_name", "team_tag",
//   "timezone", "team_wtrl_url", "member_ids", "staff_ids" and "rounds". A
//   round: "event_id", "starts_at", "ends_at", "title", "location",
//   "description", "season", "round", "race_number", "category", "division",
//   "league", "region", "division_no", "format", "world", "route", "squad",
//   "starters_wanted", "reserves_max", "answer_by", "wtrl_url",
//   "wtrl_deadline", "wtrl_registered", "wtrl_registered_by_name",
//   "wtrl_registered_at", "published", "locked", "closed", "riders" (the
//   round's roster: "rider_id", "name", "availability" — the rider's answer,
//   "unknown" or null when none —, "set_by_name", "set_reason", "zrs",
//   "rider_v", "has_zwift_id") and "lineup" ({"starters": [{"rider_id",
//   "name", "slot", "race_role", "instructions"}], "reserves": [... "rank" ...]}).
// - "zrl_results": "event_id", "team_id", "team_position", "team_points",
//   "wtrl_result_url", "source", "entered_by_name", "entered_at".
// - "zrl_eligibility": "rider_id", "women_categories".
// A member is listed in the board's "member_ids" or "staff_ids"; staff hold
// every capability (manage, lineup_edit, lineup_submit, view_availability,
// zrl_lineup). Every procedure refuses a caller who is not signed in with
// "42501"; a signature other than the one below gets PGRST202.
// - "fn_zrl_board" (p_event, p_limit): with an event, the caller's board
//   holding it with only that round (a caller outside it gets an empty
//   board); without, the caller's team's rounds that have not ended (started
//   less than 3 hours ago), by start, at most p_limit. Each round carries
//   "can_answer", "my_availability", "my_effective", "my_slot", the
//   line-up, "counts" ("confirmed" once published), and for staff the
//   "availability" summary.
// - "fn_lineup_board_context" (p_kind "zrl", p_target): staff only; another
//   kind "22023", not staff "42501", no such round "P0002".
// - "fn_set_zrl_lineup_v2" (p_event, p_riders) and "fn_publish_zrl_lineup"
//   (p_event): staff only ("42501"); refused ("P0001") once the round is
//   locked or has started, publishing also without a line-up; a rider
//   outside the roster, or more starters or reserves than the round allows,
//   "22023".
// - "fn_save_zrl_round" (p_event, p_starts_at, p_zrl, p_ends_at, p_title,
//   p_location, p_description): staff only; a blank season, a round outside
//   1-20, starters outside 1-8, reserves outside 0-6 or an answer-by or WTRL
//   deadline not before the start "22023"; an unknown event "P0002". A new
//   round joins the caller's team's roster; answers the event id.
// - "fn_save_zrl_rounds_bulk" (p_team, p_shared, p_races): the team's staff
//   only; a blank season, no race or more than 30, or a race without a
//   start "22023"; answers {"count": n}.
// - "fn_duplicate_zrl_round" (p_event, p_new_start): staff only; the copy
//   without answers, line-up or WTRL mark; answers its id.
// - "fn_mark_zrl_registered" (p_event, p_done): line-up staff only.
// - "fn_set_zrl_availability" (p_event, p_status yes/maybe/no or null):
//   riders of the round's roster only ("42501"), not once it started
//   ("P0001"); another status "22023"; clears a staff setter; answers
//   {"status", "effective"}.
// - "fn_set_zrl_availability_many" (p_answers: [{"event_id", "status"}]):
//   the same for each, all or nothing.
// - "fn_staff_set_zrl_availability" (p_event, p_rider, p_status, p_reason):
//   staff only; a status other than yes/maybe/no, a rider off the roster or
//   a trimmed reason outside 3-140 characters "22023".
// - "fn_zrl_season_board" (p_team, p_label): members only ("42501"); a null
//   team is the caller's own (a team with no ZRL rounds yet, an empty
//   season); the team's rounds of that season (every season
//   for a null label) as races with their members' answers and results.
// - "fn_zrl_result" (p_event): the caller's team's result, or null.
// - "fn_save_zrl_result" (p_event, p_position, p_points, p_url): staff only;
//   a position outside 1-60 or points outside 0-9999 "22023"; answers the
//   stored result.
// - "fn_my_zrl_eligibility" () and "fn_set_my_zrl_eligibility"
//   (p_women_categories): the caller's row, {"women_categories"}.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeZrl(FakeBackend& backend);

// Removes a ZRL round the caller's team's staff may delete (the team
// calendar's delete reaches rounds through here): whether it was one.
bool deleteFakeZrlRound(FakeBackend& backend, const QString& eventId, const QString& userId);

// The team's ZRL rounds as rows of its team calendar (kind "zrl"; the
// hosted backend keeps them as team events).
QJsonArray fakeZrlCalendarRows(const FakeBackend& backend, const QString& teamId);

}  // namespace qor::test
