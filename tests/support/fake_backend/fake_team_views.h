#pragma once

namespace qor::test {

class FakeBackend;

// The team views' procedures as the hosted backend runs them, for the caller
// of a valid token, over the fake's "teams", "team_riders", "riders",
// "stages", "seasons", "divisions", "stage_results", "team_standings" tables,
// the briefing room's "team_tactics" (the standing plan) and the team views'
// "team_tactics_state" (updated_at with microseconds, updated_by),
// "team_default_roles" and "rider_training_load":
// - "fn_team_tactics" (p_team): the team's members only ("42501" otherwise);
//   staff (manager, ds, coach) read and edit, riders get their own role.
// - "fn_team_save_tactics" (p_team, p_tactics): staff only ("42501"); a base
//   that is not the stored "updated_at" to the microsecond is refused with
//   "40001" (a null base while a version is stored included).
// - "fn_team_numbers" (p_team, p_season): members only; a null season is the
//   active one. Computed from the stage results and the standings.
// - "fn_team_training_board" (p_team): members only; staff see every rider
//   (figures for those who share), others their own row.
// A procedure the backend already has (programmed) is left alone.
void installFakeTeamViews(FakeBackend& backend);

}  // namespace qor::test
