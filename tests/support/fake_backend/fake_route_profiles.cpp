/*
 * Answers the admin call that stores or clears one route's profile. installFakeRouteProfiles
 * registers setRouteProfile, which checks the caller first, then the profile, then the route, so a
 * call wrong in several ways gets the refusal of the earliest check. The table is written only
 * after all three have passed.
 */
#include "tests/support/fake_backend/fake_route_profiles.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

FakeReply denied() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied"));
}

// Reads "rider_roles" anew on each call, so a role given or taken away during a test counts from
// the next request. A row with role "admin" but another scope does not pass.
bool isLeagueAdmin(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (r.value(QStringLiteral("rider_id")).toString() == riderId &&
        r.value(QStringLiteral("scope_type")).toString() == u"league" &&
        r.value(QStringLiteral("role")).toString() == u"admin")
      return true;
  }
  return false;
}

// The first km is compared with nothing and may be any number. Equal km fail as well as falling
// ones: [[0, 10], [0, 12]] is refused, [[0, 10], [0.5, 12]] passes.
bool validRows(const QJsonValue& profile) {
  if (!profile.isArray()) return false;
  const QJsonArray rows = profile.toArray();
  if (rows.size() < 2 || rows.size() > 5000) return false;
  double last = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonArray row = rows[i].toArray();
    if (!rows[i].isArray() || row.size() != 2 || !row[0].isDouble() || !row[1].isDouble()) return false;
    if (i > 0 && !(row[0].toDouble() > last)) return false;
    last = row[0].toDouble();
  }
  return true;
}

FakeReply setRouteProfile(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty() || !isLeagueAdmin(backend, request.userId)) return denied();
  const QJsonValue route = args.value(QStringLiteral("p_route"));
  const QJsonValue profile = args.value(QStringLiteral("p_profile"));
  if (!profile.isNull() && !profile.isUndefined() && !validRows(profile))
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("profile must be rising [km, m] rows"));
  QJsonArray routes = backend.table(QStringLiteral("zwift_routes"));
  for (qsizetype i = 0; i < routes.size(); ++i) {
    QJsonObject r = routes[i].toObject();
    // The route must arrive as a JSON number: the string "5" matches no row and ends in the 404.
    if (!route.isDouble() || r.value(QStringLiteral("id")).toDouble() != route.toDouble()) continue;
    const bool clear = profile.isNull() || profile.isUndefined();
    r.insert(QStringLiteral("profile"), clear ? QJsonValue(QJsonValue::Null) : profile);
    r.insert(QStringLiteral("profile_source"), clear ? QStringLiteral("none") : QStringLiteral("ride"));
    r.insert(QStringLiteral("profile_meta"),
             clear ? QJsonValue(QJsonValue::Null) : QJsonValue(args.value(QStringLiteral("p_meta")).toObject()));
    // r and routes are copies, so the row goes back into the array and the array into the table;
    // without both steps the change is lost.
    routes[i] = r;
    backend.setTable(QStringLiteral("zwift_routes"), routes);
    return FakeReply::json(QJsonValue::Null);
  }
  return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such route"));
}

}  // namespace

void installFakeRouteProfiles(FakeBackend& backend) {
  backend.installProcedure("fn_admin_set_route_profile", &setRouteProfile);
}

}  // namespace qor::test
