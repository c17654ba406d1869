#pragma once

namespace qor::test {

class FakeBackend;

// The availability, race objective and squad planner procedures as the
// hosted backend runs them, over the fake's own tables ("teams",
// "team_riders", "rider_roles", "riders", "stages", "seasons", "contracts"),
// for the caller of a valid token. A procedure the backend already has
// (programmed by a test or seeded) is left alone, except the answer write,
// which replaces the demo's fixed acknowledgement: install this before a
// test programs "fn_set_stage_availability".
//
// - "fn_set_stage_availability" (p_stage, p_status yes/maybe/no or null to
//   clear, p_note of at most 280 characters) stores the caller's answer in
//   "stage_availability"; only a rider of a team may answer.
// - "fn_team_availability" (p_team, p_stages) answers the matrix of the
//   team's next p_stages stages of the active season that are not completed
//   or cancelled: the effective status is the staff's condition when it is
//   injured or unavailable, else the rider's own answer, else unknown. Team
//   members only ("42501"); "can_edit_condition" for the team's staff.
// - "fn_team_set_condition" (p_team, p_rider, p_availability, p_notes) keeps
//   the condition in "team_rider_conditions", whose notes only
//   "fn_team_availability" of that team reads. Staff only ("42501"); a word
//   outside available, doubtful, unavailable, injured or notes over 1,000
//   characters are refused ("22023"); a rider outside the team is "P0002".
// - "fn_set_race_objective" (p_team, p_race, p_objective, p_target) upserts
//   the row of "team_race_objectives" with "set_by" and "set_at". Staff only
//   ("42501"); an objective of 1 to 80 characters after trimming and a target
//   of at most 80 ("22023").
// - "fn_admin_set_race_objective" (the same and p_reason): league admins only
//   ("42501"); a reason of 1 to 200 characters after trimming ("22023"); the
//   action is logged in "admin_action_log" with the reason.
// - "fn_planner_current_roster" (p_team): the club's active contracts as
//   rider_id, display_name, specialty, rider_v (left out unless the caller
//   is the owner or a manager), seasons_left. Staff only.
// - "fn_planner_signable_riders" (p_team, p_query, p_limit): free agents and
//   riders of other clubs whose name starts with the query (case-blind).
// - "fn_planner_quote" (p_team, p_rider, p_seasons 1 to 4): own_rider,
//   free_agent (fee: a quarter of the market value a season) or transfer
//   (fee: the transfer fee plus the release clause); staff only ("42501").
void installFakeAvailability(FakeBackend& backend);

}  // namespace qor::test
