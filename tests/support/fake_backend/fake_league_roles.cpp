/*
 * Reads and rewrites league roles in the "rider_roles" table. fakeLeagueRoles() gathers a user's
 * league-scope role names into a set, which the two predicates then test, so a gate reads the
 * table once; those who pass fakeIsLeagueAdmin() also pass fakeIsLeagueStaff().
 */
#include "tests/support/fake_backend/fake_league_roles.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace qor::test {

QSet<QString> fakeLeagueRoles(const FakeBackend& backend, const QString& userId) {
  QSet<QString> roles;
  // Without this an anonymous caller would match rows that lack a rider_id, which read as empty
  // text too.
  if (userId.isEmpty()) return roles;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (r.value(u"rider_id").toString() == userId && r.value(u"scope_type").toString() == u"league")
      roles.insert(r.value(u"role").toString());
  }
  return roles;
}

bool fakeIsLeagueAdmin(const QSet<QString>& roles) {
  return roles.contains(QStringLiteral("admin")) || roles.contains(QStringLiteral("executive_staff"));
}

bool fakeIsLeagueStaff(const QSet<QString>& roles) {
  for (const char* r : {"admin", "executive_staff", "technical_staff", "design_staff", "press", "division_lead",
                        "support"})
    if (roles.contains(QString::fromLatin1(r))) return true;
  return false;
}

void setFakeOnlyLeagueRole(FakeBackend& backend, const QString& userId, const QString& role) {
  QJsonArray roles;
  // Drops the user's rows of other scopes as well, not just league ones; other users' rows keep
  // their order.
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles")))
    if (v.toObject().value(u"rider_id").toString() != userId) roles.append(v);
  roles.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"rider_id", userId},
                           {"role", role},
                           {"scope_type", "league"},
                           {"scope_id", QJsonValue::Null}});
  backend.setTable(QStringLiteral("rider_roles"), roles);
}

}  // namespace qor::test
