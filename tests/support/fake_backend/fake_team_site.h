#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// Whether the user edits the team's look: its owner, its manager or a
// league admin, and never for a dissolved team.
bool fakeEditsTeamIdentity(FakeBackend& backend, const QString& user, const QString& team);

// The team site's procedures as the hosted backend has it, over the fake's
// own tables:
// - "fn_team_trophy_winners" (p_team) answers the rows of the fake-only
//   table "team_trophy_winners" for that team, as {"trophy_id", "name"} in
//   table order; a caller without a valid token is refused with 42501;
// - "fn_is_team_identity_editor" (p_team) answers true for the team's owner,
//   its manager (a "manager" row of "rider_roles" scoped to the team) and a
//   league admin, false for anyone else, a dissolved or an unknown team; a
//   caller without a valid token is refused with 42501.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamSite(FakeBackend& backend);

}  // namespace qor::test
