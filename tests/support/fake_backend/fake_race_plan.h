#pragma once

namespace qor::test {

class FakeBackend;

// The race plan procedures as the hosted backend runs them, over the fake's
// "team_stage_plans" table (one row a stage and team: status, draft,
// published, updated_at, ...) and its "teams", "team_riders", "riders" and
// "stages" tables, for the caller of a valid token:
// - "fn_team_stage_plan" (p_stage, p_team): the team's plan view. Only the
//   team's own members see it ("42501" otherwise); the draft and the role
//   instructions of an unpublished plan only its staff (manager, captain, ds).
// - "fn_team_save_plan" (p_stage, p_team, p_plan): the staff's save. It
//   refuses ("22023") more than 12 phases, more than 24 key moments and
//   over-long texts, and ("40001") a save whose "base_updated_at" is not the
//   stored draft's "updated_at" to the microsecond (a null base while a
//   draft is stored included). The new "updated_at" carries microseconds.
// - "fn_team_publish_plan" (p_stage, p_team): publishes the stored draft and
//   tells the team's riders ("notified"), unless the row holds a "gate".
// - "fn_stage_briefing_facts", "fn_team_coach_view", "fn_team_race_desk":
//   answers built from the tables (team-only for the team parts).
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeRacePlan(FakeBackend& backend);

}  // namespace qor::test
