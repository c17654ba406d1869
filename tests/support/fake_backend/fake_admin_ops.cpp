#include "tests/support/fake_backend/fake_admin_ops.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace qor::test {

namespace {

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toVariant().toString();
}

QDateTime timeOf(const QJsonValue& value) {
  return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

QJsonArray rows(const FakeBackend& b, const char* table) {
  return b.table(QString::fromLatin1(table));
}

std::optional<FakeReply> staffGate(const FakeBackend& b, const FakeRequest& request) {
  if (!fakeIsLeagueStaff(fakeLeagueRoles(b, request.userId)))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("league staff only"));
  return std::nullopt;
}

bool hasResults(const FakeBackend& b, const QString& stageId, const QString& divisionId) {
  for (const QJsonValue& v : rows(b, "stage_results"))
    if (text(v.toObject(), "stage_id") == stageId && text(v.toObject(), "division_id") == divisionId) return true;
  return false;
}

// A ZRL round is past once it started; its result is a "zrl_results" row of the team.
qint64 zrlMissing(const FakeBackend& b, const QJsonObject& board, const QDateTime& since, const QDateTime& now) {
  qint64 missing = 0;
  for (const QJsonValue& r : board.value(u"rounds").toArray()) {
    const QJsonObject round = r.toObject();
    const QDateTime at = timeOf(round.value(u"starts_at"));
    if (!at.isValid() || at > now || at < since) continue;
    bool found = false;
    for (const QJsonValue& v : rows(b, "zrl_results")) {
      const QJsonObject res = v.toObject();
      found = found || (text(res, "event_id") == text(round, "event_id") && text(res, "team_id") == text(board, "team_id"));
    }
    missing += found ? 0 : 1;
  }
  return missing;
}

FakeReply resultsStatus(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = staffGate(b, request)) return *refused;
  const QDateTime now = clock().nowDateTime();
  const QDate since = now.toLocalTime().date().addDays(-21);
  QJsonArray stages;
  QList<QJsonObject> raced;
  for (const QJsonValue& v : rows(b, "stages")) {
    const QJsonObject stage = v.toObject();
    const QDateTime race = timeOf(stage.value(u"race_date"));
    if (race.isValid() && race <= now && race.toLocalTime().date() >= since && text(stage, "status") != u"cancelled")
      raced.append(stage);
  }
  std::sort(raced.begin(), raced.end(), [](const QJsonObject& a, const QJsonObject& c) {
    return a.value(u"stage_number").toInt() < c.value(u"stage_number").toInt();
  });
  for (const QJsonObject& stage : raced) {
    const QString stageId = text(stage, "id");
    const QDateTime race = timeOf(stage.value(u"race_date"));
    for (const QJsonValue& d : rows(b, "divisions")) {
      const QJsonObject division = d.toObject();
      if (text(division, "season_id") != text(stage, "season_id")) continue;
      const QString divisionId = text(division, "id");
      QJsonObject latest;
      for (const QJsonValue& i : rows(b, "stage_ingestions")) {
        const QJsonObject ing = i.toObject();
        if (text(ing, "stage_id") != stageId || text(ing, "division_id") != divisionId) continue;
        if (latest.isEmpty() || timeOf(ing.value(u"fetched_at")) > timeOf(latest.value(u"fetched_at"))) latest = ing;
      }
      bool requested = false;
      for (const QJsonValue& f : rows(b, "results_fetch_requests")) {
        const QJsonObject req = f.toObject();
        requested = requested || (text(req, "stage_id") == stageId && text(req, "division_id") == divisionId &&
                                  req.value(u"done_at").isNull());
      }
      const bool failed = !latest.isEmpty() && !latest.value(u"error").isNull();
      QString state = QStringLiteral("waiting");
      if (hasResults(b, stageId, divisionId))
        state = QStringLiteral("in");
      else if (failed)
        state = QStringLiteral("failing");
      else if (race.secsTo(now) > 72 * 3600)
        state = QStringLiteral("overdue");
      QJsonObject row{{"stage_id", stageId},
                      {"stage_name", stage.value(u"name")},
                      {"stage_number", stage.value(u"stage_number")},
                      {"division", division.value(u"name")},
                      {"state", state},
                      {"race_date", stage.value(u"race_date")},
                      {"requested", requested}};
      if (!latest.isEmpty()) row.insert("last_try", latest.value(u"fetched_at"));
      if (failed) row.insert("last_error", latest.value(u"error"));
      stages.append(row);
    }
  }
  const QJsonArray health = rows(b, "admin_console_health");
  const QJsonValue lastFetch =
      health.isEmpty() ? QJsonValue(QJsonValue::Null) : health.first().toObject().value(u"last_results_fetch");
  qint64 missing = 0;
  for (const QJsonValue& v : rows(b, "zrl_boards"))
    missing += zrlMissing(b, v.toObject(), now.addDays(-21), now);
  return FakeReply::json(QJsonObject{{"stages", stages},
                                     {"last_results_fetch", lastFetch},
                                     {"rider_data_runs", rows(b, "rider_data_runs")},
                                     {"zrl_standings", rows(b, "zrl_standings_received")},
                                     {"zrl_results_missing", missing}});
}

FakeReply zrlOverview(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = staffGate(b, request)) return *refused;
  const QDateTime now = clock().nowDateTime();
  QJsonArray out;
  for (const QJsonValue& v : rows(b, "zrl_boards")) {
    const QJsonObject board = v.toObject();
    QJsonObject team;
    for (const QJsonValue& t : rows(b, "teams"))
      if (text(t.toObject(), "id") == text(board, "team_id")) team = t.toObject();
    qint64 ahead = 0;
    qint64 noLink = 0;
    QJsonObject next;
    for (const QJsonValue& r : board.value(u"rounds").toArray()) {
      const QJsonObject round = r.toObject();
      const QDateTime at = timeOf(round.value(u"starts_at"));
      if (!at.isValid() || at <= now) continue;
      ++ahead;
      if (text(round, "wtrl_url").isEmpty()) ++noLink;
      if (next.isEmpty() || at < timeOf(next.value(u"starts_at"))) next = round;
    }
    QJsonObject row{{"team_id", board.value(u"team_id")},
                    {"team_name", team.isEmpty() ? board.value(u"team_name") : team.value(u"name")},
                    {"tag", team.isEmpty() ? board.value(u"team_tag") : team.value(u"tag")},
                    {"league_status", team.isEmpty() ? QJsonValue(QStringLiteral("outside"))
                                                     : team.value(u"league_status").isUndefined()
                                                           ? QJsonValue(QStringLiteral("league"))
                                                           : team.value(u"league_status")},
                    {"rounds_ahead", ahead},
                    {"wtrl_link_missing", noLink},
                    {"results_missing", zrlMissing(b, board, QDateTime(), now)}};
    if (!next.isEmpty()) {
      row.insert("next_at", next.value(u"starts_at"));
      row.insert("next_lineup_published", next.value(u"published").toBool());
      row.insert("next_starters", next.value(u"lineup").toObject().value(u"starters").toArray().size());
      row.insert("next_starters_wanted", next.value(u"starters_wanted"));
    }
    out.append(row);
  }
  return FakeReply::json(out);
}

// Staff who are not only support admins schedule and take down banners.
bool bannerStaff(const FakeBackend& b, const QString& userId) {
  QSet<QString> roles = fakeLeagueRoles(b, userId);
  roles.remove(QStringLiteral("support"));
  return fakeIsLeagueStaff(roles);
}

FakeReply retireAnnouncement(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!bannerStaff(b, request.userId))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("league staff only"));
  const QString reason = args.value(u"p_reason").toString().trimmed();
  if (reason.isEmpty()) return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("a reason is required"));
  const QString id = args.value(u"p_id").toString();
  QJsonArray table = rows(b, "system_announcements");
  const QString now = clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
  bool found = false;
  for (int i = 0; i < table.size(); ++i) {
    QJsonObject row = table[i].toObject();
    if (text(row, "id") != id) continue;
    found = true;
    // Kept, with the reason: it only stops showing.
    if (timeOf(row.value(u"ends_at")) > clock().nowDateTime()) row.insert("ends_at", now);
    row.insert("retired_reason", reason);
    table[i] = row;
  }
  if (!found) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such announcement"));
  b.setTable(QStringLiteral("system_announcements"), table);
  QJsonArray log = rows(b, "admin_audit_log");
  log.append(QJsonObject{{"actor_id", request.userId},
                         {"action", "announcement.retire"},
                         {"reason", reason},
                         {"source", "console"},
                         {"details", QJsonObject{{"announcement_id", id}}},
                         {"at", now}});
  b.setTable(QStringLiteral("admin_audit_log"), log);
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

}  // namespace

void installFakeAdminOps(FakeBackend& backend) {
  FakeBackend* b = &backend;
  // Row-level security on the banners: staff only may add one.
  backend.onRoute("POST", QStringLiteral("/rest/v1/system_announcements"),
                  [b](const FakeRequest& request) -> std::optional<FakeReply> {
                    if (!bannerStaff(*b, request.userId))
                      return FakeReply::restError(
                          403, QStringLiteral("42501"),
                          QStringLiteral("new row violates row-level security policy for table \"system_announcements\""));
                    // The table's defaults: an id and the time it was made.
                    const QJsonValue body = request.json();
                    QJsonArray filled;
                    for (const QJsonValue& v : body.isArray() ? body.toArray() : QJsonArray{body}) {
                      QJsonObject row = v.toObject();
                      if (!row.contains(u"id")) row.insert("id", QUuid::createUuid().toString(QUuid::WithoutBraces));
                      row.insert("created_at", clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs));
                      filled.append(row);
                    }
                    FakeRequest stored = request;
                    stored.body = QJsonDocument(filled).toJson(QJsonDocument::Compact);
                    return b->rest().handle(stored, QStringLiteral("system_announcements"));
                  });
  backend.installProcedure("fn_admin_retire_announcement", &retireAnnouncement);
  backend.installProcedure("fn_admin_results_status", &resultsStatus);
  backend.installProcedure("fn_admin_zrl_overview", &zrlOverview);
}

}  // namespace qor::test
