/*
 * Answers whether a signed-in user may edit a team's look, by scanning the fake's own teams and
 * rider_roles tables at the time of the call. The check itself is a plain function; the installer
 * wraps it in a procedure that first refuses an empty user id. That handler holds the backend by
 * reference, so the backend must outlive it.
 */
#include "tests/support/fake_backend/fake_team_site.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

// The owner of the team, its manager and the league's admins edit its look.
bool fakeEditsTeamIdentity(FakeBackend& backend, const QString& user, const QString& team) {
  bool teamKnown = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("id")).toString() != team) continue;
    // A missing key reads as undefined and a stored null as null, and both mean the team still
    // stands. Returning here skips the role scan, so a dissolved team refuses league admins as
    // well.
    if (!row.value(QStringLiteral("dissolved_at")).isNull() && !row.value(QStringLiteral("dissolved_at")).isUndefined())
      return false;
    if (row.value(QStringLiteral("owner_id")).toString() == user) return true;
    // Without a row in teams, a leftover manager role grants nothing.
    teamKnown = true;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("rider_id")).toString() != user) continue;
    const QString role = row.value(QStringLiteral("role")).toString();
    const QString scope = row.value(QStringLiteral("scope_type")).toString();
    if (scope == u"league" && role == u"admin") return true;
    if (teamKnown && scope == u"team" && role == u"manager" && row.value(QStringLiteral("scope_id")).toString() == team)
      return true;
  }
  return false;
}

void installFakeTeamSite(FakeBackend& backend) {
  if (!backend.rpc().has(QStringLiteral("fn_is_team_identity_editor")))
    backend.onRpc(
        QStringLiteral("fn_is_team_identity_editor"), [&backend](const QJsonObject& args, const FakeRequest& request) {
          if (request.userId.isEmpty())
            return FakeReply::restError(403, QStringLiteral("42501"),
                                        QStringLiteral("permission denied for function fn_is_team_identity_editor"));
          return FakeReply::json(
              fakeEditsTeamIdentity(backend, request.userId, args.value(QStringLiteral("p_team")).toString()));
        });
  // The engraved names of a team's trophies are answered with the honours (fake_honours.cpp).
}

}  // namespace qor::test
