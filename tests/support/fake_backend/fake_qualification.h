#pragma once

namespace qor::test {

class FakeBackend;

// The division step-up as the hosted backend runs it:
// - "fn_request_division_step_up" (p_team, p_season): only the team's owner
//   or a manager of the team may ask ("42501" for anyone else). It goes
//   through only while the team's step-up status ("fn_division_step_up_status"
//   with p_team, as programmed or seeded) allows it, for the season that
//   status names and with the points it costs on the balance; otherwise it
//   is refused ("P0001") with the status's first reason or what stands in the
//   way; a status whose to-division is not the one a tier above the team's
//   own division in that season is refused too. A step-up spends the points (a "qualification_point_events" row of
//   source "step_up_spent"), enrols the team in the division above for that
//   season ("team_division_enrollments") and answers {"status": "approved",
//   "to_division", "points_spent", "points_balance_after"}.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeQualification(FakeBackend& backend);

}  // namespace qor::test
