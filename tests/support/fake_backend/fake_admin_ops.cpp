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

std::optional<FakeReply> adminGate(const FakeBackend& b, const FakeRequest& request) {
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId)))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("league admins only"));
  return std::nullopt;
}

std::optional<FakeReply> needReason(const QJsonObject& args) {
  if (args.value(u"p_reason").toString().trimmed().isEmpty())
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("a reason is required"));
  return std::nullopt;
}

void logChange(FakeBackend& b, const FakeRequest& request, const char* action, const QJsonObject& details,
               const QString& reason) {
  QJsonArray log = rows(b, "admin_audit_log");
  log.append(QJsonObject{{"actor_id", request.userId},
                         {"action", QString::fromLatin1(action)},
                         {"reason", reason},
                         {"source", "console"},
                         {"details", details},
                         {"at", clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}});
  b.setTable(QStringLiteral("admin_audit_log"), log);
}

QString teamName(const FakeBackend& b, const QString& teamId) {
  for (const QJsonValue& t : rows(b, "teams"))
    if (text(t.toObject(), "id") == teamId) return text(t.toObject(), "name");
  return {};
}

FakeReply honours(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  QList<QJsonObject> trophies;
  for (const QJsonValue& v : rows(b, "team_trophies")) trophies.append(v.toObject());
  std::stable_sort(trophies.begin(), trophies.end(), [](const QJsonObject& a, const QJsonObject& c) {
    return text(a, "achieved_at") > text(c, "achieved_at");
  });
  QJsonArray outTrophies;
  for (const QJsonObject& t : trophies)
    outTrophies.append(QJsonObject{{"id", t.value(u"id")},
                                   {"title", t.value(u"title")},
                                   {"team_name", teamName(b, text(t, "team_id"))},
                                   {"season", t.value(u"season")},
                                   {"retracted_at", t.value(u"retracted_at")}});
  QJsonArray kits;
  for (const QJsonValue& v : rows(b, "special_kits")) {
    const QJsonObject kit = v.toObject();
    const QString key = QStringLiteral("special:") + text(kit, "id");
    qint64 holders = 0;
    for (const QJsonValue& w : rows(b, "rider_wardrobe_items"))
      holders += w.toObject().value(u"item").toObject().value(u"key").toString() == key ? 1 : 0;
    kits.append(QJsonObject{{"id", kit.value(u"id")}, {"name", kit.value(u"name")}, {"holders", holders}});
  }
  return FakeReply::json(QJsonObject{{"trophies", outTrophies}, {"special_kits", kits}});
}

FakeReply setTrophyRetracted(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = needReason(args)) return *refused;
  const QString id = args.value(u"p_trophy").toString();
  const bool retract = args.value(u"p_retracted").toBool();
  QJsonArray table = rows(b, "team_trophies");
  bool found = false;
  for (int i = 0; i < table.size(); ++i) {
    QJsonObject t = table[i].toObject();
    if (text(t, "id") != id) continue;
    found = true;
    t.insert("retracted_at", retract ? QJsonValue(clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs))
                                     : QJsonValue(QJsonValue::Null));
    table[i] = t;
  }
  if (!found) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such trophy"));
  b.setTable(QStringLiteral("team_trophies"), table);
  logChange(b, request, retract ? "trophy.retract" : "trophy.restore", QJsonObject{{"trophy_id", id}},
            args.value(u"p_reason").toString());
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

FakeReply grantSpecialKit(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  const QString kitId = args.value(u"p_kit").toString();
  QJsonObject kit;
  for (const QJsonValue& v : rows(b, "special_kits"))
    if (text(v.toObject(), "id") == kitId) kit = v.toObject();
  if (kit.isEmpty()) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such kit"));
  const QString key = QStringLiteral("special:") + kitId;
  QJsonArray items = rows(b, "rider_wardrobe_items");
  qint64 granted = 0;
  for (const QJsonValue& r : args.value(u"p_riders").toArray()) {
    const QString rider = r.toString();
    bool holds = false;
    int position = 0;
    for (const QJsonValue& w : items) {
      const QJsonObject row = w.toObject();
      if (text(row, "rider_id") != rider) continue;
      position = std::max(position, row.value(u"position").toInt());
      holds = holds || row.value(u"item").toObject().value(u"key").toString() == key;
    }
    if (holds) continue;
    items.append(QJsonObject{{"rider_id", rider},
                             {"position", position + 1},
                             {"item", QJsonObject{{"kind", "special"},
                                                  {"key", key},
                                                  {"name", kit.value(u"name")},
                                                  {"identity", kit.value(u"identity")},
                                                  {"date", clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}}}});
    ++granted;
  }
  // A grant that gives nobody anything changed nothing: every picked rider
  // holds the kit already.
  if (granted == 0)
    return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("Every picked rider already has this kit."));
  b.setTable(QStringLiteral("rider_wardrobe_items"), items);
  return FakeReply::json(QJsonObject{{"granted", granted}});
}

// Scoring and awards are the server's: the fake's league is already scored
// and awarded, so a run again changes nothing and says so.
FakeReply seasonAgain(FakeBackend& b, const QJsonObject& args, const FakeRequest& request, bool rescore) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = needReason(args)) return *refused;
  const QString season = args.value(u"p_season").toString();
  bool known = false;
  for (const QJsonValue& v : rows(b, "seasons")) known = known || text(v.toObject(), "id") == season;
  if (!known) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such season"));
  const bool dry = args.value(u"p_dry_run").toBool(true);
  if (!dry)
    logChange(b, request, rescore ? "season.rescore" : "season.award_trophies", QJsonObject{{"season_id", season}},
              args.value(u"p_reason").toString());
  if (!rescore) return FakeReply::json(QJsonObject{{"changes", QJsonArray{}}, {"dry_run", dry}});
  qint64 scored = 0;
  for (const QJsonValue& v : rows(b, "stages")) {
    const QJsonObject st = v.toObject();
    scored += text(st, "season_id") == season && !st.value(u"scored_at").isNull() &&
                      !st.value(u"scored_at").isUndefined()
                  ? 1
                  : 0;
  }
  return FakeReply::json(QJsonObject{{"stages_scored", scored}, {"changes", QJsonArray{}}, {"dry_run", dry}});
}

FakeReply rescoreSeason(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  return seasonAgain(b, args, request, true);
}

FakeReply awardSeason(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  return seasonAgain(b, args, request, false);
}

// A ZRL round of the boards by its event id, when it started within the last 21 days.
// A ZRL round that has started, however long ago: the sheet lists only the
// last three weeks, but any round's results may be entered by its id.
bool startedRound(const FakeBackend& b, const QString& eventId) {
  const QDateTime now = clock().nowDateTime();
  const auto started = [&now](const QJsonValue& at) {
    const QDateTime t = timeOf(at);
    return t.isValid() && t <= now;
  };
  for (const QJsonValue& v : rows(b, "zrl_boards"))
    for (const QJsonValue& r : v.toObject().value(u"rounds").toArray()) {
      const QJsonObject round = r.toObject();
      if (text(round, "event_id") == eventId && started(round.value(u"starts_at"))) return true;
    }
  for (const QJsonValue& v : rows(b, "team_events")) {
    const QJsonObject event = v.toObject();
    if (text(event, "id") == eventId && text(event, "kind") == u"zrl" && started(event.value(u"starts_at")))
      return true;
  }
  return false;
}

FakeReply ingestZrlResults(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = needReason(args)) return *refused;
  const QString eventId = text(args, "p_event");
  if (!startedRound(b, eventId))
    return FakeReply::json(QJsonObject{{"ok", false}, {"error", "no ZRL round that has started has this id"}});
  const QJsonArray given = args.value(u"p_rows").toArray();
  QSet<qint64> known;
  for (const QJsonValue& v : rows(b, "riders"))
    if (v.toObject().value(u"zwift_id").isDouble()) known.insert(v.toObject().value(u"zwift_id").toInteger());
  qint64 stored = 0;
  qint64 matched = 0;
  QJsonArray kept;
  for (const QJsonValue& v : given) {
    const QJsonObject row = v.toObject();
    if (!row.value(u"zwift_id").isDouble() || !row.value(u"finish_position").isDouble()) continue;
    ++stored;
    matched += known.contains(row.value(u"zwift_id").toInteger()) ? 1 : 0;
    QJsonObject r = row;
    r.insert("event_id", eventId);
    kept.append(r);
  }
  if (!args.value(u"p_dry_run").toBool(true)) {
    // It replaces that race's list.
    QJsonArray table;
    for (const QJsonValue& v : rows(b, "zrl_race_rider_results"))
      if (text(v.toObject(), "event_id") != eventId) table.append(v);
    for (const QJsonValue& v : kept) table.append(v);
    b.setTable(QStringLiteral("zrl_race_rider_results"), table);
    logChange(b, request, "zrl.results_entered", QJsonObject{{"event_id", eventId}}, text(args, "p_reason").trimmed());
  }
  return FakeReply::json(QJsonObject{{"ok", true},
                                     {"given", given.size()},
                                     {"stored", stored},
                                     {"matched", matched},
                                     {"rejected", given.size() - stored}});
}

FakeReply ingestZrlStandings(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = needReason(args)) return *refused;
  const QString season = text(args, "p_season").trimmed();
  if (season.isEmpty()) return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("a season is required"));
  const QJsonArray given = args.value(u"p_rows").toArray();
  QSet<QString> teams;
  for (const QJsonValue& v : rows(b, "teams")) teams.insert(text(v.toObject(), "name").toLower());
  qint64 awarded = 0;
  QJsonArray unmatched;
  for (const QJsonValue& v : given) {
    const QJsonObject row = v.toObject();
    const QString name = text(row, "team_name");
    if (!teams.contains(name.toLower())) {
      unmatched.append(QJsonObject{{"team_name", name}});
      continue;
    }
    const qint64 place = row.value(u"final_position").toInteger();
    awarded += place >= 1 && place <= 3 ? 1 : 0;
  }
  if (!args.value(u"p_dry_run").toBool(true))
    logChange(b, request, "zrl.standings_entered", QJsonObject{{"season", season}}, text(args, "p_reason").trimmed());
  return FakeReply::json(QJsonObject{{"rows", given.size()}, {"awarded", awarded}, {"retracted", 0}, {"unmatched", unmatched}});
}

}  // namespace

void installFakeAdminOps(FakeBackend& backend) {
  // The hand entry of ZRL results lists the rounds with their team's name.
  if (!backend.rest().embeds(QStringLiteral("team_events")).contains(QStringLiteral("teams")))
    backend.rest().joinEmbed(QStringLiteral("team_events"), QStringLiteral("teams"), QStringLiteral("team_id"),
                             QStringLiteral("id"), false);
  backend.installProcedure("fn_admin_ingest_zrl_results", &ingestZrlResults);
  backend.installProcedure("fn_admin_ingest_zrl_standings", &ingestZrlStandings);
  backend.installProcedure("fn_admin_honours", &honours);
  backend.installProcedure("fn_admin_set_trophy_retracted", &setTrophyRetracted);
  backend.installProcedure("fn_admin_grant_special_kit", &grantSpecialKit);
  backend.installProcedure("fn_admin_rescore_season", &rescoreSeason);
  backend.installProcedure("fn_admin_award_season_trophies", &awardSeason);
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
