#include "tests/support/fake_backend/fake_roster.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {

namespace {

using Handler = std::function<FakeReply(FakeBackend&, const QJsonObject&, const FakeRequest&)>;

FakeReply refuse(const QString& message, const QString& code = QStringLiteral("P0001")) {
  return FakeReply::restError(400, code, message);
}

QString text(const QJsonObject& o, const char* key) {
  return o.value(QLatin1StringView(key)).toString();
}

QJsonObject rowWhere(const QJsonArray& rows, const char* key, const QString& value) {
  for (const QJsonValue& row : rows)
    if (text(row.toObject(), key) == value) return row.toObject();
  return {};
}

bool onTeam(FakeBackend& b, const QString& team, const QString& rider) {
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == team && text(r, "rider_id") == rider && text(r, "status") == u"active") return true;
  }
  return false;
}

QStringList rolesOf(FakeBackend& b, const QString& team, const QString& rider) {
  QStringList roles;
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "scope_type") == u"team" && text(r, "scope_id") == team && text(r, "rider_id") == rider)
      roles << text(r, "role");
  }
  return roles;
}

// The caller's capabilities for the team, as "fn_my_capabilities" answers them.
bool callerHolds(FakeBackend& b, const FakeRequest& request, const QString& team, const QString& key) {
  FakeRequest probe = request;
  probe.method = "POST";
  probe.path = QStringLiteral("/rest/v1/rpc/fn_my_capabilities");
  probe.body = "{}";
  if (!b.rpc().has(QStringLiteral("fn_my_capabilities"))) return false;
  const FakeReply reply = b.rpc().handle(probe, QStringLiteral("fn_my_capabilities"), b.rest());
  const QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == team && r.value(u"capabilities").toArray().contains(key)) return true;
  }
  return false;
}

// Why the caller may not release the rider; empty when they may.
QString releaseRefusal(FakeBackend& b, const FakeRequest& request, const QString& team, const QString& rider) {
  const QJsonObject row = rowWhere(b.table(QStringLiteral("teams")), "id", team);
  const QString owner = text(row, "owner_id");
  const bool isOwner = !request.userId.isEmpty() && owner == request.userId;
  if (!isOwner && !callerHolds(b, request, team, QStringLiteral("roster.release")))
    return QStringLiteral("You may not release riders of this team.");
  if (rider == request.userId) return QStringLiteral("You cannot release yourself.");
  if (rider == owner) return QStringLiteral("The team's owner cannot be released.");
  if (!isOwner && rolesOf(b, team, rider).contains(QStringLiteral("manager")))
    return QStringLiteral("Only the owner can release a manager.");
  const QJsonValue status = row.value(u"league_status");
  if (status.isString() && status.toString() != u"league" && status.toString() != u"leaving")
    return QStringLiteral("This team is outside the League: remove the rider instead.");
  return {};
}

FakeReply preview(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  const QString refusal = releaseRefusal(b, request, team, rider);
  QJsonObject answer{{QStringLiteral("team_id"), team},
                     {QStringLiteral("rider_id"), rider},
                     {QStringLiteral("team_name"), text(rowWhere(b.table(QStringLiteral("teams")), "id", team), "name")},
                     {QStringLiteral("rider_name"),
                      text(rowWhere(b.table(QStringLiteral("riders")), "id", rider), "display_name")},
                     {QStringLiteral("roles"), QJsonArray::fromStringList(rolesOf(b, team, rider))},
                     {QStringLiteral("refund_credits"), 0},
                     {QStringLiteral("pending_request"), false},
                     {QStringLiteral("can_release"), refusal.isEmpty()}};
  if (!refusal.isEmpty()) answer.insert(QStringLiteral("refusal"), refusal);
  return FakeReply::json(answer);
}

void dropRoles(FakeBackend& b, const QString& team, const QString& rider, const QString& role = {}) {
  QJsonArray kept;
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    const bool match = text(r, "scope_type") == u"team" && text(r, "scope_id") == team &&
                       (rider.isEmpty() || text(r, "rider_id") == rider) && (role.isEmpty() || text(r, "role") == role);
    if (!match) kept.append(r);
  }
  b.setTable(QStringLiteral("rider_roles"), kept);
}

void releaseRows(FakeBackend& b, const QString& team, const QString& rider) {
  QJsonArray rows = b.table(QStringLiteral("team_riders"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "team_id") == team && (rider.isEmpty() || text(r, "rider_id") == rider) &&
        text(r, "status") == u"active") {
      r.insert(QStringLiteral("status"), QStringLiteral("released"));
      rows[i] = r;
    }
  }
  b.setTable(QStringLiteral("team_riders"), rows);
}

FakeReply release(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  const QString refusal = releaseRefusal(b, request, team, rider);
  if (!refusal.isEmpty()) return refuse(refusal, QStringLiteral("42501"));
  releaseRows(b, team, rider);
  dropRoles(b, team, rider);
  return FakeReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("released")}});
}

bool mayAssign(FakeBackend& b, const FakeRequest& request, const QString& team) {
  const QString owner = text(rowWhere(b.table(QStringLiteral("teams")), "id", team), "owner_id");
  return (!request.userId.isEmpty() && owner == request.userId) ||
         callerHolds(b, request, team, QStringLiteral("roles.assign"));
}

FakeReply setRole(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  if (!mayAssign(b, request, team)) return refuse(QStringLiteral("You may not change roles"), QStringLiteral("42501"));
  const QString rider = text(args, "p_rider");
  const QString role = text(args, "p_role");
  const bool had = rolesOf(b, team, rider).contains(role);
  if (args.value(u"p_on").toBool()) {
    if (!had) {
      QJsonArray rows = b.table(QStringLiteral("rider_roles"));
      rows.append(QJsonObject{{QStringLiteral("rider_id"), rider}, {QStringLiteral("role"), role},
                              {QStringLiteral("scope_type"), QStringLiteral("team")}, {QStringLiteral("scope_id"), team}});
      b.setTable(QStringLiteral("rider_roles"), rows);
    }
    return FakeReply::json(QJsonObject{{QStringLiteral("changed"), !had}});
  }
  dropRoles(b, team, rider, role);
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), had}});
}

FakeReply setCaptaincy(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  if (!mayAssign(b, request, team)) return refuse(QStringLiteral("You may not change roles"), QStringLiteral("42501"));
  const QString role = text(args, "p_role");
  if (role != u"captain" && role != u"vice_captain") return refuse(QStringLiteral("Not a captaincy"));
  const QString rider = text(args, "p_rider");
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  dropRoles(b, team, QString(), role);
  QJsonArray rows = b.table(QStringLiteral("rider_roles"));
  rows.append(QJsonObject{{QStringLiteral("rider_id"), rider}, {QStringLiteral("role"), role},
                          {QStringLiteral("scope_type"), QStringLiteral("team")}, {QStringLiteral("scope_id"), team}});
  b.setTable(QStringLiteral("rider_roles"), rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), true}});
}

FakeReply dissolve(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_club");
  QJsonArray teams = b.table(QStringLiteral("teams"));
  for (qsizetype i = 0; i < teams.size(); ++i) {
    QJsonObject t = teams[i].toObject();
    if (text(t, "id") != team) continue;
    if (text(t, "owner_id") != request.userId || request.userId.isEmpty())
      return refuse(QStringLiteral("user is not owner of club"));
    if (t.value(u"dissolved_at").isString()) return refuse(QStringLiteral("club already dissolved"));
    t.insert(QStringLiteral("dissolved_at"), QStringLiteral("2026-04-01T12:00:00+00:00"));
    t.insert(QStringLiteral("owner_id"), QJsonValue::Null);
    teams[i] = t;
    b.setTable(QStringLiteral("teams"), teams);
    releaseRows(b, team, QString());
    dropRoles(b, team, QString());
    return FakeReply::json(QJsonObject{{QStringLiteral("distributed"), 0}, {QStringLiteral("burned"), 0}});
  }
  return refuse(QStringLiteral("dissolve_club: club not found"));
}

FakeReply todayItems(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  QJsonArray items;
  for (const QJsonValue& v : b.table(QStringLiteral("today_items"))) {
    QJsonObject r = v.toObject();
    if (text(r, "rider_id") != request.userId || r.value(u"snoozed").toBool()) continue;
    r.remove(QStringLiteral("rider_id"));
    r.remove(QStringLiteral("snoozed"));
    items.append(r);
  }
  return FakeReply::json(items);
}

FakeReply snooze(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  QJsonArray rows = b.table(QStringLiteral("today_items"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "rider_id") == request.userId && text(r, "item_key") == text(args, "p_item_key")) {
      r.insert(QStringLiteral("snoozed"), true);
      rows[i] = r;
    }
  }
  b.setTable(QStringLiteral("today_items"), rows);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply teamNumbers(FakeBackend& b, const QJsonObject& args, const FakeRequest&) {
  QJsonArray out;
  for (const QJsonValue& v : b.table(QStringLiteral("team_jersey_numbers"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == text(args, "p_team"))
      out.append(QJsonObject{{QStringLiteral("rider_id"), r.value(u"rider_id")},
                             {QStringLiteral("jersey_number"), r.value(u"jersey_number")}});
  }
  return FakeReply::json(out);
}

FakeReply setNumber(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  const bool self = rider == request.userId;
  if (!self && !mayAssign(b, request, team) && !callerHolds(b, request, team, QStringLiteral("roster.numbers")))
    return refuse(QStringLiteral("You may not set this number"), QStringLiteral("42501"));
  const QJsonValue number = args.value(u"p_number");
  QJsonArray kept;
  for (const QJsonValue& v : b.table(QStringLiteral("team_jersey_numbers"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") != team) {
      kept.append(r);
      continue;
    }
    if (text(r, "rider_id") == rider) continue;
    if (number.isDouble() && r.value(u"jersey_number").toInt() == number.toInt())
      return refuse(QStringLiteral("That number is taken"));
    kept.append(r);
  }
  if (number.isDouble())
    kept.append(QJsonObject{{QStringLiteral("team_id"), team}, {QStringLiteral("rider_id"), rider},
                            {QStringLiteral("jersey_number"), number.toInt()}});
  b.setTable(QStringLiteral("team_jersey_numbers"), kept);
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

void installFakeRoster(FakeBackend& backend) {
  const std::pair<const char*, Handler> procedures[] = {
      {"fn_team_release_preview", preview}, {"fn_team_release_rider", release},
      {"fn_team_set_role", setRole},         {"fn_team_set_captaincy", setCaptaincy},
      {"dissolve_club", dissolve},           {"fn_today_items_for_rider", todayItems},
      {"fn_snooze_today_item", snooze},      {"fn_team_jersey_numbers", teamNumbers},
      {"fn_set_jersey_number", setNumber},
  };
  for (const auto& [name, handler] : procedures) {
    const QString procedure = QString::fromLatin1(name);
    if (backend.rpc().has(procedure)) continue;
    backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& request) {
      return handler(backend, args, request);
    });
  }
}

}  // namespace qor::test
