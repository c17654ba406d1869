#pragma once

namespace qor::test {

class FakeBackend;

// What the peloton's cards read beyond the rider rows, as the hosted backend
// runs it, over these tables of the fake:
// - "team_riders" gains the column "jersey_number" (null unless numbered),
//   filled at install from "jersey_numbers" ("team_id", "rider_id",
//   "jersey_number"); the table is read directly (every signed-in user may).
// - "team_zrl_lines": "team_id", "category", "division", "league",
//   "region", "division_no".
// - "staff_emails": "rider_id", "email" of the team officers.
// Procedures (a caller who is not signed in gets "42501" from each):
// - "fn_peloton_team_zrl" (): every line.
// - "fn_team_staff_emails" (p_team_id): the team's officers ("rider_roles"
//   of scope "team" for it, and the non-rider roles of its active
//   "team_riders") with "role", "display_name", "rider_id", "email"; only
//   for a league admin ("admin" or "executive_staff") or a member of the
//   team, anyone else "42501".
// - "fn_team_jersey_numbers" (p_team): the numbered active riders of the team.
// - "fn_set_jersey_number" (p_team, p_rider, p_number or null): the team's
//   officers and league admins only ("42501"); the rider must be active in
//   the team ("P0002"), the number 1 to 99 ("22023") and free in the team
//   ("23505"). Answers null.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakePelotonLookup(FakeBackend& backend);

}  // namespace qor::test
