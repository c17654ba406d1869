/*
 * Puts row security in front of the notification tables and lets a test write a notice as the
 * backend would. Installing makes the missing tables, sets their keys and registers a route per
 * table for GET, PATCH, DELETE and POST. A POST first passes an insert check; then the ordinary
 * table handling runs while other riders' rows are set aside. Notices written by the backend skip
 * these routes and go straight into the table and out on realtime.
 */
#include "tests/support/fake_backend/fake_notifications.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QUuid>

namespace qor::test {

namespace {

const QString kPrefs = QStringLiteral("notification_preferences");
const QString kDevices = QStringLiteral("notification_devices");
const QString kNotifications = QStringLiteral("notifications");

// The table's one read rule (its row policy, which realtime keeps too; the
// rider's own rows where a test installs none).
bool ownedBy(const FakeBackend& backend, const QString& table, const QJsonValue& row, const QString& user) {
  // A row without a "rider_id" also reads as an empty string, so a signed-out caller would match
  // it in the comparison below.
  if (user.isEmpty()) return false;
  const QJsonObject r = row.toObject();
  if (backend.rest().hasRowPolicy(table)) return backend.rest().rowVisible(table, r, user);
  return r.value(u"rider_id").toString() == user;
}

FakeReply rowRefused(const QString& table) {
  return FakeReply::restError(403, QStringLiteral("42501"),
                              QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
}

// Runs the table's own handling over the caller's rows only, as row security
// does: the others are neither read, changed nor returned.
FakeReply withinOwnRows(FakeBackend& backend, const FakeRequest& request, const QString& table) {
  QJsonArray shown;
  QJsonArray hidden;
  for (const QJsonValue& v : backend.table(table)) (ownedBy(backend, table, v, request.userId) ? shown : hidden).append(v);
  // The usual handler works on whatever the table holds, so narrowing the table narrows every
  // filter, change and reply. With rows A1, B1, A2 and caller A it sees A1, A2; if it changes
  // nothing, the table ends as A1, A2, B1.
  backend.setTable(table, shown);
  const FakeReply reply = backend.rest().handle(request, table);
  // Read afresh, because the handler may have added, changed or deleted rows that "shown" does not
  // reflect.
  QJsonArray after = backend.table(table);
  for (const QJsonValue& v : std::as_const(hidden)) after.append(v);
  backend.setTable(table, after);
  return reply;
}

void guardOwnRows(FakeBackend& backend, const QString& table, bool clientsInsert) {
  const QString path = QStringLiteral("/rest/v1/") + table;
  for (const QByteArray& method : {QByteArray("GET"), QByteArray("PATCH"), QByteArray("DELETE"), QByteArray("POST")})
    backend.onRoute(method, path,
                    [&backend, path, table, method, clientsInsert](const FakeRequest& request) -> std::optional<FakeReply> {
                      if (request.path != path) return std::nullopt;
                      if (method == "POST") {
                        if (!clientsInsert) return rowRefused(table);
                        const QJsonValue body = request.json();
                        const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
                        // All rows are checked before any is stored, so a single refused row
                        // refuses the whole batch.
                        for (const QJsonValue& v : rows)
                          if (!ownedBy(backend, table, v, request.userId)) return rowRefused(table);
                      }
                      return withinOwnRows(backend, request, table);
                    });
}

}  // namespace

void installFakeNotifications(FakeBackend& backend) {
  // An existing table keeps its rows, so a test may seed it before installing.
  for (const QString& table : {kPrefs, kDevices, kNotifications})
    if (!backend.rest().hasTable(table)) backend.setTable(table, QJsonArray{});
  backend.rest().setPrimaryKey(kPrefs, {QStringLiteral("rider_id")});
  backend.rest().setPrimaryKey(kDevices, {QStringLiteral("id")});
  backend.rest().setPrimaryKey(kNotifications, {QStringLiteral("id")});
  guardOwnRows(backend, kPrefs, true);
  guardOwnRows(backend, kDevices, true);
  guardOwnRows(backend, kNotifications, false);
}

QJsonObject fakeNotify(FakeBackend& backend, QJsonObject row) {
  if (!row.contains(u"id")) row.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
  QJsonArray rows = backend.table(kNotifications);
  rows.append(row);
  backend.setTable(kNotifications, rows);
  // Sent after the row is stored, so a listener that reads the table on this event can find it.
  backend.realtime().emitRowChange(QStringLiteral("public"), kNotifications, QStringLiteral("INSERT"), row);
  return row;
}

}  // namespace qor::test
