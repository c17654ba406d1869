#pragma once

namespace qor::test {

class FakeBackend;

// The race review procedures as the hosted backend runs them, over the
// fake's table "race_reviews": one row a team and stage with "team_id",
// "stage_id", "race_date", "member_ids" (who may read the review),
// "staff_ids" (who may also write the debrief), "review" (the answer without
// "caps" and "debrief") and "debrief" (the stored one, or none).
// - "fn_team_race_review" (p_team, p_stage; either may be null) answers the
//   caller's review: of that team and stage, of the caller's team for the
//   stage, or the team's latest raced stage; null when there is none. A
//   caller who is not signed in, or names a team they are not in, is refused
//   with "42501". "caps"."debrief_edit" is true for the team's staff.
// - "fn_save_stage_debrief" (p_stage, p_team, p_note, p_objective_met and,
//   when sending, p_rider_notes and p_send) stores the debrief with the
//   writer's name and the time, and answers it ({"sent": riders} when sent).
//   Refused: no such review "P0002"; not the team's staff "42501"; a note of
//   more than 1000 code points "22001"; a verdict other than "", "yes",
//   "partly" or "no" "22023".
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeRaceReview(FakeBackend& backend);

}  // namespace qor::test
