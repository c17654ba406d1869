/*
 * Sets up the scouting tables and answers the call that lists a team's division rivals with the
 * make-up of their rosters. Two guards put routes in front of the REST handling of saved searches
 * and transfer preferences; a route that returns nullopt leaves the request to the ordinary
 * handling. Where a caller may touch only his own rows, withinOwnRows narrows the table for the
 * length of one request and then puts the other rows back.
 */
#include "tests/support/fake_backend/fake_scout_market.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

const QString kSearches = QStringLiteral("scout_saved_searches");
const QString kPrefs = QStringLiteral("rider_transfer_preferences");

QString text(const QJsonObject& row, const char* key) { return row.value(QLatin1String(key)).toString(); }

FakeReply refused(const QString& table) {
  return FakeReply::restError(403, QStringLiteral("42501"),
                              QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
}

// Returns a copy of the first match, so changing it does not change the table.
std::optional<QJsonObject> rowById(FakeBackend& backend, const char* table, const QString& id) {
  for (const QJsonValue& v : backend.table(QLatin1String(table)))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// Checks the parameter names first, then the caller's right to plan the squad, and only then looks
// the team up. A permitted call for a team without a row therefore gets an empty list, not an
// error.
FakeReply competitorTeams(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_competitor_teams"), args, {QStringLiteral("p_team")}))
    return *wrong;
  const QString team = args.value(u"p_team").toString();
  if (request.userId.isEmpty() || !fakeCallerHolds(backend, request, team, QStringLiteral("squad.plan")))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not allowed to plan this squad"));
  const std::optional<QJsonObject> own = rowById(backend, "teams", team);
  if (!own) return FakeReply::json(QJsonArray());
  const QString division = text(*own, "division_id");
  QList<QJsonObject> rivals;
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject t = v.toObject();
    // The empty check matters: without it a team with no division would count every other team
    // with no division as a rival, since both sides read as "".
    if (text(t, "id") == team || division.isEmpty() || text(t, "division_id") != division) continue;
    // A null and an absent "dissolved_at" both mean the team still exists.
    if (!t.value(u"dissolved_at").isNull() && !t.value(u"dissolved_at").isUndefined()) continue;
    rivals.append(t);
  }
  // QString's < compares character codes, so "Zeta" sorts before "alpha".
  std::sort(rivals.begin(), rivals.end(),
            [](const QJsonObject& a, const QJsonObject& b) { return text(a, "name") < text(b, "name"); });
  const std::optional<QJsonObject> div = rowById(backend, "divisions", division);
  QJsonArray out;
  for (const QJsonObject& t : std::as_const(rivals)) {
    // With five active riders, two of specialty "x", one of "y" and two with none, roster_size is
    // 5, classified_count 3 and specialty_counts {"x": 2, "y": 1}.
    int roster = 0;
    int classified = 0;
    QJsonObject counts;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
      const QJsonObject r = v.toObject();
      if (text(r, "team_id") != text(t, "id") || text(r, "status") != u"active") continue;
      ++roster;
      const std::optional<QJsonObject> rider = rowById(backend, "riders", text(r, "rider_id"));
      // An active roster entry whose rider has no "riders" row still counts in the roster size,
      // but not as classified.
      const QString specialty = rider ? text(*rider, "specialty") : QString();
      if (specialty.isEmpty()) continue;
      ++classified;
      counts.insert(specialty, counts.value(specialty).toInt() + 1);
    }
    out.append(QJsonObject{{QStringLiteral("team_id"), text(t, "id")},
                           {QStringLiteral("team_name"), text(t, "name")},
                           {QStringLiteral("division_name"), div ? div->value(u"name") : QJsonValue()},
                           {QStringLiteral("division_tier"), div ? div->value(u"tier") : QJsonValue()},
                           {QStringLiteral("roster_size"), roster},
                           {QStringLiteral("classified_count"), classified},
                           {QStringLiteral("specialty_counts"), counts}});
  }
  return FakeReply::json(out);
}

// Runs the table's own handling over the caller's rows only, as row security
// does: the others are neither read, changed nor returned.
FakeReply withinOwnRows(FakeBackend& backend, const FakeRequest& request, const QString& table, const char* owner) {
  QJsonArray shown;
  QJsonArray hidden;
  // With no signed-in user every row is hidden, so an anonymous request runs over an empty table.
  for (const QJsonValue& v : backend.table(table))
    (!request.userId.isEmpty() && text(v.toObject(), owner) == request.userId ? shown : hidden).append(v);
  // From here until the table is set again, it lacks the other people's rows; returning in between
  // would lose them.
  backend.setTable(table, shown);
  const FakeReply reply = backend.rest().handle(request, table);
  // Read again because the request may have added, changed or removed rows. The caller's rows now
  // stand first and the hidden ones after them, so the table's order can change even on a read.
  QJsonArray after = backend.table(table);
  for (const QJsonValue& v : std::as_const(hidden)) after.append(v);
  backend.setTable(table, after);
  return reply;
}

// Reads, changes and deletes run over the caller's own searches; an insert is first stamped with
// the caller as owner. The routes hold a reference to the backend, which must stay in place for as
// long as they can run.
void guardSavedSearches(FakeBackend& backend) {
  const QString path = QStringLiteral("/rest/v1/") + kSearches;
  backend.onRoute("GET", path, [&backend, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    return withinOwnRows(backend, request, kSearches, "user_id");
  });
  backend.onRoute("POST", path, [&backend, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    if (request.userId.isEmpty()) return refused(kSearches);
    const QJsonValue body = request.json();
    // A single object is wrapped in an array so that one loop serves both shapes; the body is
    // unwrapped again below to keep the form the client sent.
    QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
    for (QJsonValueRef v : rows) {
      QJsonObject row = v.toObject();
      const QJsonValue owner = row.value(u"user_id");
      // An absent owner is filled in, but an explicit null reads as "" and is refused. One foreign
      // row refuses the whole batch before anything is stored.
      if (!owner.isUndefined() && owner.toString() != request.userId) return refused(kSearches);
      row.insert(QStringLiteral("user_id"), request.userId);  // the column's default: the caller
      v = row;
    }
    FakeRequest owned = request;
    owned.body = body.isArray() ? QJsonDocument(rows).toJson(QJsonDocument::Compact)
                                : QJsonDocument(rows.first().toObject()).toJson(QJsonDocument::Compact);
    return withinOwnRows(backend, owned, kSearches, "user_id");
  });
  for (const QByteArray& method : {QByteArray("DELETE"), QByteArray("PATCH")})
    backend.onRoute(method, path, [&backend, path](const FakeRequest& request) -> std::optional<FakeReply> {
      if (request.path != path) return std::nullopt;
      return withinOwnRows(backend, request, kSearches, "user_id");
    });
}

// Unlike saved searches, a signed-in rider's read is not narrowed here, and an insert must name
// the caller itself: a row without "rider_id" is refused, not filled in. Changes and deletes reach
// only the caller's own row.
void guardTransferPrefs(FakeBackend& backend) {
  const QString path = QStringLiteral("/rest/v1/") + kPrefs;
  backend.onRoute("GET", path, [path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    if (request.userId.isEmpty()) return FakeReply::json(QJsonArray());  // no policy for the anonymous role
    return std::nullopt;
  });
  backend.onRoute("POST", path, [path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    const QJsonValue body = request.json();
    const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
    for (const QJsonValue& v : rows)
      if (request.userId.isEmpty() || text(v.toObject(), "rider_id") != request.userId) return refused(kPrefs);
    return std::nullopt;
  });
  for (const QByteArray& method : {QByteArray("DELETE"), QByteArray("PATCH")})
    backend.onRoute(method, path, [&backend, path](const FakeRequest& request) -> std::optional<FakeReply> {
      if (request.path != path) return std::nullopt;
      return withinOwnRows(backend, request, kPrefs, "rider_id");
    });
}

}  // namespace

void installFakeScoutMarket(FakeBackend& backend) {
  // Tables that already exist keep their rows, so data loaded before this call survives it.
  if (!backend.rest().hasTable(kSearches)) backend.setTable(kSearches, {});
  backend.rest().setColumnDefaults(kSearches, QJsonObject{{QStringLiteral("created_at"), QStringLiteral("now()")}});
  // The schema, for a caller whose row rules leave no row to show the columns.
  backend.rest().declareColumns(kSearches, {QStringLiteral("id"), QStringLiteral("user_id"), QStringLiteral("name"),
                                            QStringLiteral("spec"), QStringLiteral("created_at")});
  // A preferences row is keyed by its rider, not by an id of its own.
  backend.rest().setPrimaryKey(kPrefs, {QStringLiteral("rider_id")});
  if (!backend.rest().hasTable(kPrefs)) backend.setTable(kPrefs, {});
  if (!backend.rest().hasTable(QStringLiteral("team_sponsors"))) backend.setTable(QStringLiteral("team_sponsors"), {});
  guardSavedSearches(backend);
  guardTransferPrefs(backend);
  backend.installProcedure("fn_competitor_teams", competitorTeams);
}

}  // namespace qor::test
