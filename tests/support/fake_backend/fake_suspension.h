#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// Whether a league admin suspended the account: its rider row carries
// "banned_at", or "rider_bans" holds a row for it. A suspended account may
// sign in and look around; the backend refuses what it may not do (found or
// join a team, change its Zwift ID).
bool fakeAccountSuspended(const FakeBackend& backend, const QString& userId);

// The refusal of a suspended account's way onto a team (an application, an
// invite code, a yes to an invitation), in the words the app shows.
QString fakeSuspendedJoinRefusal();

}  // namespace qor::test
