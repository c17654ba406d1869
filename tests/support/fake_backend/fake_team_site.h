#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// Whether the user edits the team's look: its owner, its manager or a
// league admin, and never for a dissolved team.
bool fakeEditsTeamIdentity(FakeBackend& backend, const QString& user, const QString& team);

// The team site's procedure as the hosted backend has it, over the fake's
// own tables:
// "fn_is_team_identity_editor" (p_team) answers true for the team's owner,
//   its manager (a "manager" row of "rider_roles" scoped to the team) and a
//   league admin, false for anyone else, a dissolved or an unknown team; a
//   caller without a valid token is refused with 42501.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamSite(FakeBackend& backend);

}  // namespace qor::test
