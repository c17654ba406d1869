#pragma once

#include <QSet>
#include <QString>

namespace qor::test {

class FakeBackend;

// The league-scope roles a user holds in "rider_roles", as the hosted
// backend reads them for its admin gates.
QSet<QString> fakeLeagueRoles(const FakeBackend& backend, const QString& userId);
// "admin" or "executive_staff".
bool fakeIsLeagueAdmin(const QSet<QString>& roles);
// Any of the seven league staff roles.
bool fakeIsLeagueStaff(const QSet<QString>& roles);
// Gives `userId` the one league role `role` in place of every role they hold
// (a row id of its own each time, as the table's key demands).
void setFakeOnlyLeagueRole(FakeBackend& backend, const QString& userId, const QString& role);

}  // namespace qor::test
