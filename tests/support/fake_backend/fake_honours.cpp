#include "tests/support/fake_backend/fake_honours.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace qor::test {

namespace {

FakeReply refused(const QString& name) {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied for function ") + name);
}

QJsonObject rowById(const QJsonArray& rows, const QString& id) {
  for (const QJsonValue& v : rows)
    if (v.toObject().value(QStringLiteral("id")).toString() == id) return v.toObject();
  return {};
}

QString str(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// A trophy row with the team it was won with, as the rider's reads give it.
QJsonObject withTeam(QJsonObject trophy, const QJsonArray& teams) {
  const QJsonObject team = rowById(teams, str(trophy, "team_id"));
  if (!team.isEmpty()) {
    if (!trophy.contains(QStringLiteral("team_name"))) trophy.insert(QStringLiteral("team_name"), team.value(QStringLiteral("name")));
    trophy.insert(QStringLiteral("team_tag"), team.value(QStringLiteral("tag")));
    trophy.insert(QStringLiteral("card_design"), team.value(QStringLiteral("card_design")));
  }
  return trophy;
}

struct RecordedRider {
  QString riderId;
  QString role;
};

QList<RecordedRider> ridersOf(const FakeBackend& backend, const QString& trophy) {
  QList<RecordedRider> out;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_trophy_awards")))
    if (str(v.toObject(), "id") == trophy) out.append({str(v.toObject(), "rider_id"), QStringLiteral("winner")});
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_trophy_links")))
    if (str(v.toObject(), "trophy_id") == trophy) out.append({str(v.toObject(), "rider_id"), str(v.toObject(), "role")});
  return out;
}

// The final tables of a finished season, the latest stage of each division.
std::optional<QJsonObject> finalStandings(const FakeBackend& backend, const QString& seasonId,
                                          const std::optional<QString>& divisionId) {
  const QJsonObject season = rowById(backend.table(QStringLiteral("seasons")), seasonId);
  const QString status = str(season, "status");
  if (status != u"completed" && status != u"archived") return std::nullopt;
  const QJsonArray divisionsTable = backend.table(QStringLiteral("divisions"));
  const QJsonArray teams = backend.table(QStringLiteral("teams"));
  const QJsonArray riders = backend.table(QStringLiteral("riders"));
  QStringList divisionIds;
  QHash<QString, QList<QJsonObject>> teamRows;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_standings"))) {
    const QJsonObject row = v.toObject();
    if (str(row, "season_id") != seasonId) continue;
    const QString division = str(row, "division_id");
    if (!divisionIds.contains(division)) divisionIds << division;
    teamRows[division].append(row);
  }
  QHash<QString, QList<QJsonObject>> jerseyRows;
  for (const QJsonValue& v : backend.table(QStringLiteral("jersey_standings"))) {
    const QJsonObject row = v.toObject();
    if (str(row, "season_id") != seasonId) continue;
    const QString division = str(row, "division_id");
    if (!divisionIds.contains(division)) divisionIds << division;
    jerseyRows[division].append(row);
  }
  QJsonArray divisions;
  for (const QString& id : divisionIds) {
    const QJsonObject d = rowById(divisionsTable, id);
    divisions.append(QJsonObject{{QStringLiteral("id"), id},
                                 {QStringLiteral("name"), d.value(QStringLiteral("name")).toString(QStringLiteral("Division"))},
                                 {QStringLiteral("tier"), d.value(QStringLiteral("tier")).toInt()}});
  }
  QJsonObject out{{QStringLiteral("season"),
                   QJsonObject{{QStringLiteral("season_id"), seasonId},
                               {QStringLiteral("name"), season.value(QStringLiteral("name"))},
                               {QStringLiteral("status"), status}}},
                  {QStringLiteral("divisions"), divisions}};
  if (divisionIds.isEmpty()) return out;
  const QString shown = divisionId && divisionIds.contains(*divisionId) ? *divisionId : divisionIds.first();
  out.insert(QStringLiteral("division_id"), shown);
  // The team table after the division's last stage.
  int lastStage = 0;
  for (const QJsonObject& r : teamRows.value(shown)) lastStage = std::max(lastStage, r.value(QStringLiteral("stage_number")).toInt());
  QList<QJsonObject> table;
  for (const QJsonObject& r : teamRows.value(shown))
    if (r.value(QStringLiteral("stage_number")).toInt() == lastStage) table.append(r);
  std::stable_sort(table.begin(), table.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("position")).toInt() < b.value(QStringLiteral("position")).toInt();
  });
  QJsonArray teamsOut;
  for (const QJsonObject& r : table)
    teamsOut.append(QJsonObject{
        {QStringLiteral("team_id"), r.value(QStringLiteral("team_id"))},
        // The name the team finished the season under, as the table recorded it.
        {QStringLiteral("team_name"), r.value(QStringLiteral("team_name")).isString()
                                          ? r.value(QStringLiteral("team_name"))
                                          : rowById(teams, str(r, "team_id")).value(QStringLiteral("name"))},
        {QStringLiteral("total_points"), r.value(QStringLiteral("total_points"))},
        {QStringLiteral("position"), r.value(QStringLiteral("position"))},
        {QStringLiteral("division_id"), shown}});
  out.insert(QStringLiteral("teams"), teamsOut);
  for (const char* board : {"yellow", "green", "red"}) {
    QList<QJsonObject> rows;
    for (const QJsonObject& r : jerseyRows.value(shown))
      if (str(r, "jersey") == QLatin1StringView(board)) rows.append(r);
    QString last;
    for (const QJsonObject& r : rows) last = std::max(last, str(r, "after_stage_id"));
    QList<QJsonObject> latest;
    for (const QJsonObject& r : rows)
      if (str(r, "after_stage_id") == last) latest.append(r);
    std::stable_sort(latest.begin(), latest.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a.value(QStringLiteral("position")).toInt() < b.value(QStringLiteral("position")).toInt();
    });
    QJsonArray boardOut;
    for (const QJsonObject& r : latest)
      boardOut.append(QJsonObject{
          {QStringLiteral("rider_id"), r.value(QStringLiteral("rider_id"))},
          {QStringLiteral("display_name"), rowById(riders, str(r, "rider_id")).value(QStringLiteral("display_name"))},
          {QStringLiteral("total_value"), r.value(QStringLiteral("total_value"))},
          {QStringLiteral("position"), r.value(QStringLiteral("position"))}});
    out.insert(QLatin1StringView(board), boardOut);
  }
  return out;
}

}  // namespace

QJsonArray fakeRiderTrophies(const FakeBackend& backend, const QString& rider) {
  const QJsonArray teams = backend.table(QStringLiteral("teams"));
  const QJsonArray teamTrophies = backend.table(QStringLiteral("team_trophies"));
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_trophy_awards"))) {
    QJsonObject row = v.toObject();
    if (str(row, "rider_id") != rider) continue;
    row.remove(QStringLiteral("rider_id"));
    row.insert(QStringLiteral("role"), QStringLiteral("winner"));
    rows.append(withTeam(row, teams));
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_trophy_links"))) {
    const QJsonObject link = v.toObject();
    if (str(link, "rider_id") != rider) continue;
    QJsonObject trophy = rowById(teamTrophies, str(link, "trophy_id"));
    if (trophy.isEmpty()) continue;
    trophy.insert(QStringLiteral("role"), link.value(QStringLiteral("role")));
    rows.append(withTeam(trophy, teams));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return str(a, "achieved_at") > str(b, "achieved_at");
  });
  QJsonArray out;
  for (const QJsonObject& r : rows) out.append(r);
  return out;
}

void installFakeHonours(FakeBackend& backend) {
  backend.rest().closeToClients(QStringLiteral("rider_trophy_awards"));
  backend.rest().closeToClients(QStringLiteral("rider_trophy_links"));

  if (!backend.rpc().has(QStringLiteral("fn_rider_trophies")))
  backend.onRpc(QStringLiteral("fn_rider_trophies"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    if (request.userId.isEmpty()) return refused(QStringLiteral("fn_rider_trophies"));
    return FakeReply::json(fakeRiderTrophies(backend, args.value(QStringLiteral("p_rider")).toString()));
  });

  if (!backend.rpc().has(QStringLiteral("fn_trophy_riders")))
  backend.onRpc(QStringLiteral("fn_trophy_riders"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    if (request.userId.isEmpty()) return refused(QStringLiteral("fn_trophy_riders"));
    const QJsonArray riders = backend.table(QStringLiteral("riders"));
    QJsonArray rows;
    for (const RecordedRider& r : ridersOf(backend, args.value(QStringLiteral("p_trophy")).toString()))
      rows.append(QJsonObject{{QStringLiteral("rider_id"), r.riderId},
                              {QStringLiteral("name"), rowById(riders, r.riderId).value(QStringLiteral("display_name"))},
                              {QStringLiteral("role"), r.role}});
    return FakeReply::json(rows);
  });

  if (!backend.rpc().has(QStringLiteral("fn_team_trophy_winners")))
  backend.onRpc(QStringLiteral("fn_team_trophy_winners"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    if (request.userId.isEmpty()) return refused(QStringLiteral("fn_team_trophy_winners"));
    const QString team = args.value(QStringLiteral("p_team")).toString();
    const QJsonArray riders = backend.table(QStringLiteral("riders"));
    QJsonArray rows;
    QSet<QString> engraved;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_trophy_winners"))) {
      const QJsonObject row = v.toObject();
      if (str(row, "team_id") != team) continue;
      engraved.insert(str(row, "trophy_id"));
      rows.append(QJsonObject{{QStringLiteral("trophy_id"), row.value(QStringLiteral("trophy_id"))},
                              {QStringLiteral("name"), row.value(QStringLiteral("name"))}});
    }
    for (const QJsonValue& v : backend.table(QStringLiteral("team_trophies"))) {
      const QJsonObject trophy = v.toObject();
      if (str(trophy, "team_id") != team || engraved.contains(str(trophy, "id"))) continue;
      for (const RecordedRider& r : ridersOf(backend, str(trophy, "id")))
        if (r.role == u"winner")
          rows.append(QJsonObject{{QStringLiteral("trophy_id"), trophy.value(QStringLiteral("id"))},
                                  {QStringLiteral("name"), rowById(riders, r.riderId).value(QStringLiteral("display_name"))}});
    }
    return FakeReply::json(rows);
  });

  const FakeRpcHandler seeded = backend.rpc().handler(QStringLiteral("fn_standings_latest"));
  backend.onRpc(QStringLiteral("fn_standings_latest"), [&backend, seeded](const QJsonObject& args, const FakeRequest& request) {
    if (args.value(QStringLiteral("p_season")).isString()) {
      const QJsonValue division = args.value(QStringLiteral("p_division"));
      if (const auto final = finalStandings(backend, args.value(QStringLiteral("p_season")).toString(),
                                            division.isString() ? std::optional<QString>(division.toString()) : std::nullopt))
        return FakeReply::json(*final);
    }
    if (seeded) return seeded(args, request);
    return FakeReply::json(QJsonValue::Null);
  });
}

}  // namespace qor::test
