#include "tests/support/fake_backend/fake_peloton_social.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace qor::test {

namespace {

const QString kFollows = QStringLiteral("rider_follows");
const QString kBlocks = QStringLiteral("rider_blocks");

QString text(const QJsonObject& row, const char* key) { return row.value(QLatin1String(key)).toString(); }

FakeReply notSignedIn() { return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in")); }

FakeReply countWhere(FakeBackend& backend, const char* column, const QJsonObject& args) {
  const QString rider = args.value(QStringLiteral("p_rider_id")).toString();
  qint64 n = 0;
  for (const QJsonValue& v : backend.table(kFollows))
    if (text(v.toObject(), column) == rider) ++n;
  return FakeReply::json(QJsonValue(n));
}

FakeReply followerCount(FakeBackend& backend, const QJsonObject& args, const FakeRequest&) {
  return countWhere(backend, "followed_id", args);
}

FakeReply followingCount(FakeBackend& backend, const QJsonObject& args, const FakeRequest&) {
  return countWhere(backend, "follower_id", args);
}

bool hasPair(FakeBackend& backend, const QString& table, const char* a, const QString& aId, const char* b,
             const QString& bId) {
  for (const QJsonValue& v : backend.table(table)) {
    const QJsonObject r = v.toObject();
    if (text(r, a) == aId && text(r, b) == bId) return true;
  }
  return false;
}

FakeReply isFollowing(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  return FakeReply::json(hasPair(backend, kFollows, "follower_id", args.value(u"p_follower").toString(),
                                 "followed_id", args.value(u"p_followed").toString()));
}

FakeReply isBlocked(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  const QString a = args.value(u"p_a").toString();
  const QString b = args.value(u"p_b").toString();
  return FakeReply::json(hasPair(backend, kBlocks, "blocker_id", a, "blocked_id", b) ||
                         hasPair(backend, kBlocks, "blocker_id", b, "blocked_id", a));
}

// The rider's rows of a table, in the order of `orderBy` (oldest first).
FakeReply rowsOf(FakeBackend& backend, const QString& table, const QString& rider, const char* orderBy) {
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(table))
    if (text(v.toObject(), "rider_id") == rider) rows.append(v.toObject());
  std::stable_sort(rows.begin(), rows.end(),
                   [orderBy](const QJsonObject& x, const QJsonObject& y) { return text(x, orderBy) < text(y, orderBy); });
  QJsonArray out;
  for (const QJsonObject& r : std::as_const(rows)) out.append(r);
  return FakeReply::json(out);
}

FakeReply palmares(FakeBackend& backend, const QJsonObject& args, const FakeRequest&) {
  return rowsOf(backend, QStringLiteral("rider_milestones"), args.value(u"p_rider").toString(), "achieved_at");
}

FakeReply teamHistory(FakeBackend& backend, const QJsonObject& args, const FakeRequest&) {
  return rowsOf(backend, QStringLiteral("rider_team_history"), args.value(u"p_rider_id").toString(), "joined_at");
}

// Runs the table's own handling over the rows the caller may touch, as row
// security does: the others are neither changed nor returned.
FakeReply withinOwnRows(FakeBackend& backend, const FakeRequest& request, const QString& table, const char* owner) {
  QJsonArray shown;
  QJsonArray hidden;
  for (const QJsonValue& v : backend.table(table))
    (!request.userId.isEmpty() && text(v.toObject(), owner) == request.userId ? shown : hidden).append(v);
  backend.setTable(table, shown);
  const FakeReply reply = backend.rest().handle(request, table);
  QJsonArray after = backend.table(table);
  for (const QJsonValue& v : std::as_const(hidden)) after.append(v);
  backend.setTable(table, after);
  return reply;
}

void guardTable(FakeBackend& backend, const QString& table, const char* owner) {
  const QString path = QStringLiteral("/rest/v1/") + table;
  backend.onRoute("POST", path, [&backend, path, table, owner](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    const QJsonValue body = request.json();
    const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
    for (const QJsonValue& v : rows)
      if (request.userId.isEmpty() || text(v.toObject(), owner) != request.userId)
        return FakeReply::restError(
            403, QStringLiteral("42501"),
            QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
    return std::nullopt;
  });
  for (const QByteArray& method : {QByteArray("DELETE"), QByteArray("PATCH")})
    backend.onRoute(method, path, [&backend, path, table, owner](const FakeRequest& request) -> std::optional<FakeReply> {
      if (request.path != path) return std::nullopt;
      return withinOwnRows(backend, request, table, owner);
    });
}

}  // namespace

void installFakePelotonSocial(FakeBackend& backend) {
  backend.rest().setPrimaryKey(kFollows, {QStringLiteral("follower_id"), QStringLiteral("followed_id")});
  backend.rest().setPrimaryKey(kBlocks, {QStringLiteral("blocker_id"), QStringLiteral("blocked_id")});
  if (!backend.rest().hasTable(kFollows)) backend.setTable(kFollows, {});
  if (!backend.rest().hasTable(kBlocks)) backend.setTable(kBlocks, {});
  guardTable(backend, kFollows, "follower_id");
  guardTable(backend, kBlocks, "blocker_id");
  backend.installProcedure("fn_rider_follower_count", followerCount);
  backend.installProcedure("fn_rider_following_count", followingCount);
  backend.installProcedure("fn_rider_is_following", isFollowing);
  backend.installProcedure("fn_rider_is_blocked", isBlocked);
  backend.installProcedure("fn_rider_palmares", palmares);
  backend.installProcedure("fn_rider_team_history", teamHistory);
}

}  // namespace qor::test
