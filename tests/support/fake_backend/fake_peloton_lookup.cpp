/*
 * Answers two team lookups from the fake's tables: the ZRL lines for a signed-in caller, and the
 * staff contacts of one team for those entitled to them. Staff are gathered from both the scoped
 * roles and the roster, then joined with names and email addresses row by row. Installing also
 * folds the separate jersey numbers into the roster, once, so both tables should be seeded
 * beforehand. The procedures read their tables on each call and so see later changes.
 */
#include "tests/support/fake_backend/fake_peloton_lookup.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace qor::test {

namespace {

const QString kTeamRiders = QStringLiteral("team_riders");

FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"P0002" ? 404 : 400, code, message);
}

// A missing, null or non-string value reads as an empty string, so an id stored as a number
// matches no text id.
QString text(const QJsonObject& row, const char* key) { return row.value(QLatin1String(key)).toString(); }

bool isActiveIn(FakeBackend& backend, const QString& userId, const QString& teamId) {
  for (const QJsonValue& v : backend.table(kTeamRiders)) {
    const QJsonObject r = v.toObject();
    // All three conditions must hold on the same row; an inactive membership does not count, even
    // if the rider is active in another team.
    if (text(r, "rider_id") == userId && text(r, "team_id") == teamId && text(r, "status") == u"active") return true;
  }
  return false;
}

bool isLeagueAdmin(FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

// The team's officers: rider id to role, the team-scoped roles first.
QList<QPair<QString, QString>> officersOf(FakeBackend& backend, const QString& teamId) {
  QList<QPair<QString, QString>> out;
  QSet<QString> seen;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "scope_type") != u"team" || text(r, "scope_id") != teamId) continue;
    out.append({text(r, "rider_id"), text(r, "role")});
    // Keyed by rider and role together, so a rider with two different roles is listed twice, while
    // a roster role already found here is not repeated. If r1 is "captain" in both tables, one
    // entry results; if the roster says "coach" instead, there are two.
    seen.insert(text(r, "rider_id") + u'|' + text(r, "role"));
  }
  for (const QJsonValue& v : backend.table(kTeamRiders)) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") != teamId || text(r, "status") != u"active") continue;
    const QString role = text(r, "role");
    // Plain riders are members, not officers, so an empty role or "rider" adds nothing.
    if (role.isEmpty() || role == u"rider" || seen.contains(text(r, "rider_id") + u'|' + role)) continue;
    out.append({text(r, "rider_id"), role});
  }
  return out;
}

QJsonValue lookUp(FakeBackend& backend, const QString& table, const char* key, const QString& id, const char* column) {
  for (const QJsonValue& v : backend.table(table)) {
    const QJsonObject r = v.toObject();
    // The first matching row wins. If that row lacks the column, the value is undefined and
    // QJsonObject leaves the key out of the reply; with no matching row the key is present as
    // null.
    if (text(r, key) == id) return r.value(QLatin1String(column));
  }
  return QJsonValue(QJsonValue::Null);
}

FakeReply teamZrl(FakeBackend& backend, const QJsonObject&, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  return FakeReply::json(backend.table(QStringLiteral("team_zrl_lines")));
}

FakeReply staffEmails(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString teamId = args.value(QStringLiteral("p_team_id")).toString();
  bool allowed = isLeagueAdmin(backend, request.userId) || isActiveIn(backend, request.userId, teamId);
  // Officers are checked separately because a role in "rider_roles" needs no roster row, so the
  // membership test alone would turn such an officer away.
  for (const auto& officer : officersOf(backend, teamId)) allowed = allowed || officer.first == request.userId;
  if (!allowed) return refuse(QStringLiteral("42501"), QStringLiteral("staff contacts are for team members"));
  QJsonArray out;
  // Gives one entry per officer and role, in the order officersOf found them; a team without
  // officers yields an empty array.
  for (const auto& [rider, role] : officersOf(backend, teamId)) {
    out.append(QJsonObject{
        {QStringLiteral("role"), role},
        {QStringLiteral("display_name"), lookUp(backend, QStringLiteral("riders"), "id", rider, "display_name")},
        {QStringLiteral("rider_id"), rider},
        {QStringLiteral("email"), lookUp(backend, QStringLiteral("staff_emails"), "rider_id", rider, "email")},
    });
  }
  return FakeReply::json(out);
}



// Every roster row has the column; the demo's numbers fill it.
void numberRosters(FakeBackend& backend) {
  QHash<QString, QJsonValue> numbers;
  for (const QJsonValue& v : backend.table(QStringLiteral("jersey_numbers"))) {
    const QJsonObject r = v.toObject();
    // Team and rider form the key together, since a rider may have a different number in each
    // team. With 7 stored under "t1|r1", only the roster row for r1 in t1 receives 7.
    numbers.insert(text(r, "team_id") + u'|' + text(r, "rider_id"), r.value(u"jersey_number"));
  }
  QJsonArray rows = backend.table(kTeamRiders);
  if (rows.isEmpty()) return;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    // A number already on the roster, even an explicit null, takes precedence over the separate
    // table.
    if (r.contains(u"jersey_number")) continue;
    r.insert(QStringLiteral("jersey_number"),
             numbers.value(text(r, "team_id") + u'|' + text(r, "rider_id"), QJsonValue(QJsonValue::Null)));
    rows[i] = r;
  }
  backend.setTable(kTeamRiders, rows);
  // The numbers now live on the roster rows, so the source table is dropped. With an empty roster
  // the function has returned earlier and the table stays.
  backend.rest().removeTable(QStringLiteral("jersey_numbers"));
}

void install(FakeBackend& backend, const char* name,
             FakeReply (*handler)(FakeBackend&, const QJsonObject&, const FakeRequest&)) {
  const QString procedure = QLatin1String(name);
  if (backend.rpc().has(procedure)) return;
  // The handler pointer is copied but the backend is held by reference, so the backend must
  // outlive the registered procedure.
  backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& r) {
    return handler(backend, args, r);
  });
}

}  // namespace

void installFakePelotonLookup(FakeBackend& backend) {
  numberRosters(backend);
  install(backend, "fn_peloton_team_zrl", teamZrl);
  install(backend, "fn_team_staff_emails", staffEmails);
}

}  // namespace qor::test
