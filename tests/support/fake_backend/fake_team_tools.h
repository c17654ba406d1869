#pragma once

namespace qor::test {

class FakeBackend;

// The team tools' procedures and row policies as the hosted backend has them,
// over the fake's own tables, for the caller of a valid token. A team's
// "assigners" are its owner and holders of its "manager" role.
// - "fn_team_set_role" (p_team, p_rider, p_role, p_on) adds or removes the
//   rider's "rider_roles" row of that team role and answers {"changed"}. Only
//   assigners may; only the owner gives or removes "manager" ("... can assign
//   manager"); anyone else is refused with 42501.
// - "fn_team_set_captaincy" (p_team, p_rider, p_role "captain"/"vice_captain")
//   takes the captaincy from whoever held it and the other captaincy from
//   the rider; assigners only.
// - Updating "teams" touches only the caller's own team that is not
//   dissolved (other rows are invisible to the update, as row security has it).
// - Deleting from "team_trophies" touches only rows of the caller's own
//   teams without an "award_key": the league's awards stay.
// - Writing "team_vision" is for assigners of the row's team and its
//   directeur sportif; anyone else is refused with 42501.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamTools(FakeBackend& backend);

}  // namespace qor::test
