#include "tests/support/fake_backend/fake_rider_cv.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_honours.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const char* table, const char* key, const QString& value) {
  for (const QJsonValue& v : backend.table(s(table)))
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

QString teamOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return text(r, "team_id");
  }
  return {};
}

bool isLeagueAdmin(const FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

bool isTeamStaff(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  if (const std::optional<QJsonObject> team = rowWhere(backend, "teams", "id", teamId))
    if (text(*team, "owner_id") == userId) return true;
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"team" && text(r, "scope_id") == teamId) return true;
  }
  return false;
}

// The profile of a rider who has no document yet.
QJsonObject bareDocument(const FakeBackend& backend, const QJsonObject& rider) {
  QJsonObject profile{{s("display_name"), rider.value(u"display_name")},
                      {s("avatar_url"), rider.value(u"avatar_url")},
                      {s("location"), rider.value(u"location")},
                      {s("specialty"), rider.value(u"specialty")}};
  const QString teamId = teamOf(backend, text(rider, "id"));
  if (const std::optional<QJsonObject> team = rowWhere(backend, "teams", "id", teamId))
    profile.insert(s("team"), QJsonObject{{s("id"), teamId}, {s("name"), team->value(u"name")}, {s("tag"), team->value(u"tag")}});
  return QJsonObject{{s("profile"), profile}};
}

FakeReply riderCv(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_rider_cv"), args, {s("p_rider")})) return *wrong;
  if (request.userId.isEmpty()) return FakeReply::restError(403, s("42501"), s("not signed in"));
  const QJsonValue asked = args.value(u"p_rider");
  if (!asked.isString()) return FakeReply::restError(400, s("22P02"), s("invalid input syntax for type uuid"));
  const QString riderId = asked.toString();
  QJsonObject cv;
  bool sharesTraining = false;
  if (const std::optional<QJsonObject> stored = rowWhere(backend, "rider_cv_documents", "rider_id", riderId)) {
    cv = stored->value(u"cv").toObject();
    sharesTraining = stored->value(u"shares_training").toBool();
  } else if (const std::optional<QJsonObject> rider = rowWhere(backend, "riders", "id", riderId)) {
    cv = bareDocument(backend, *rider);
  } else {
    return FakeReply::json(QJsonValue::Null);
  }
  // The trophies are the honours' rows, as "fn_rider_trophies" answers them,
  // unless a test stored a CV with its own.
  if (!cv.contains(u"trophies")) cv.insert(s("trophies"), fakeRiderTrophies(backend, riderId));
  const bool self = request.userId == riderId;
  const bool staff = !self && isTeamStaff(backend, request.userId, teamOf(backend, riderId));
  const bool admin = isLeagueAdmin(backend, request.userId);
  cv.insert(s("rider_id"), riderId);
  cv.insert(s("viewer"), QJsonObject{{s("self"), self}, {s("staff"), staff}, {s("admin"), admin}});
  const bool close = self || staff;
  if (!close) {
    cv.remove(s("zrl"));
    cv.remove(s("rating"));
    if (cv.value(u"zwift").isObject()) {
      QJsonObject zwift = cv.value(u"zwift").toObject();
      zwift.remove(s("ftp_w"));
      zwift.remove(s("weight_kg"));
      cv.insert(s("zwift"), zwift);
    }
  }
  if (!self && !(staff && sharesTraining)) cv.remove(s("training"));
  if (!self && !admin) {
    QJsonArray kept;
    for (const QJsonValue& v : cv.value(u"contracts").toArray()) {
      QJsonObject c = v.toObject();
      if (text(c, "status") != u"active") continue;
      c.remove(s("salary"));
      kept.append(c);
    }
    cv.insert(s("contracts"), kept);
  }
  return FakeReply::json(cv);
}

}  // namespace

void installFakeRiderCv(FakeBackend& backend) {
  if (backend.rpc().handler(s("fn_rider_cv"))) return;
  backend.onRpc(s("fn_rider_cv"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    return riderCv(backend, args, request);
  });
}

}  // namespace qor::test
