#pragma once

namespace qor::test {

class FakeBackend;

// Founding a team as the hosted backend does it, over the fake's "teams",
// "team_riders", "rider_roles" and "riders" tables:
// - "create_team_with_founders" (p_name, p_tag, p_commitment, p_division,
//   p_founders) makes the team (owned by the caller, outside the League),
//   puts the caller on its roster as manager with the team's manager role
//   and answers the new id; the caller's pending "team_applications" end
//   ("withdrawn") with the founding. It refuses a blank name or tag, a suspended
//   account ("Your account is suspended, so you can't create a team."), a
//   caller who owns a team ("You already own <team>.") and one who rides for
//   a team ("You already ride for <team>.").
// - "fn_my_create_team_block_reason": the same three refusals as text, else null.
// - "fn_my_capabilities" and "fn_my_home_summary" answer as programmed or
//   seeded; a team the caller owns that the answer does not name is added
//   with the owner's capabilities, and a caller on a roster whose answer
//   names no team gets that roster row and team.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeFounding(FakeBackend& backend);

}  // namespace qor::test
