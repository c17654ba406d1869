#include "tests/support/fake_backend/fake_admin_console.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toVariant().toString();
}

FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

QSet<QString> leagueRoles(const FakeBackend& b, const QString& userId) {
  QSet<QString> roles;
  if (userId.isEmpty()) return roles;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league") roles.insert(text(r, "role"));
  }
  return roles;
}

bool isAdmin(const QSet<QString>& roles) {
  return roles.contains(s("admin")) || roles.contains(s("executive_staff"));
}

bool isStaff(const QSet<QString>& roles) {
  for (const char* r : {"admin", "executive_staff", "technical_staff", "design_staff", "press", "division_lead",
                        "support"})
    if (roles.contains(s(r))) return true;
  return false;
}

std::optional<FakeReply> adminGate(const FakeBackend& b, const FakeRequest& request) {
  if (!isAdmin(leagueRoles(b, request.userId))) return refuse(s("42501"), s("league admins only"));
  return std::nullopt;
}

QString nameOf(const FakeBackend& b, const QString& table, const QString& id, const char* column) {
  if (id.isEmpty()) return {};
  for (const QJsonValue& v : b.table(table))
    if (text(v.toObject(), "id") == id) return text(v.toObject(), column);
  return {};
}

void audit(FakeBackend& b, const FakeRequest& request, const QString& action, const QJsonObject& about,
           const QString& reason) {
  QJsonArray log = b.table(s("admin_audit_log"));
  QJsonObject row = about;
  row.insert("actor_id", request.userId);
  row.insert("action", action);
  row.insert("reason", reason);
  row.insert("source", "console");
  row.insert("at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
  log.append(row);
  b.setTable(s("admin_audit_log"), log);
}

qint64 countWhere(const FakeBackend& b, const char* table, const std::function<bool(const QJsonObject&)>& keep) {
  qint64 n = 0;
  for (const QJsonValue& v : b.table(s(table)))
    if (keep(v.toObject())) ++n;
  return n;
}

FakeReply summary(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  const QSet<QString> roles = leagueRoles(b, request.userId);
  if (!isStaff(roles)) return refuse(s("42501"), s("league staff only"));
  const QJsonObject health = b.table(s("admin_console_health")).first().toObject();
  const QJsonObject settings = b.table(s("league_settings")).first().toObject();
  // The season in play: the active one, else the last that is not over.
  QJsonObject season;
  for (const QJsonValue& v : b.table(s("seasons"))) {
    const QJsonObject row = v.toObject();
    const QString status = row.value(u"status").toString();
    const QJsonObject named{{"name", row.value(u"name")}, {"status", row.value(u"status")}};
    if (status == u"active") {
      season = named;
      break;
    }
    if (status != u"completed" && status != u"archived") season = named;
  }
  const auto leagueStatus = [](const QJsonObject& t) {
    const QString st = t.value(u"league_status").toString();
    return st.isEmpty() ? s("league") : st;
  };
  const qint64 teamsTotal = b.table(s("teams")).size();
  const qint64 teamsLeague = countWhere(b, "teams", [&](const QJsonObject& t) {
    return leagueStatus(t) == u"league" || leagueStatus(t) == u"leaving";
  });
  const auto healthCount = [&health](const char* key) { return health.value(QLatin1StringView(key)).toInteger(); };
  return FakeReply::json(QJsonObject{
      {"season", season},
      {"seasons_on_hold", settings.value(u"seasons_on_hold").toBool()},
      {"maintenance_mode", settings.value(u"maintenance_mode").toBool()},
      {"is_league_admin", isAdmin(roles)},
      {"people",
       QJsonObject{{"riders", b.table(s("riders")).size()},
                   {"free_agents", countWhere(b, "riders", [](const QJsonObject& r) {
                      return r.value(u"is_free_agent").toBool();
                    })}}},
      {"teams", QJsonObject{{"total", teamsTotal}, {"league", teamsLeague}, {"outside", teamsTotal - teamsLeague}}},
      {"queues",
       QJsonObject{
           {"registration_requests", countWhere(b, "registration_requests",
                                                [](const QJsonObject& r) { return text(r, "status") == u"pending"; })},
           {"league_requests", countWhere(b, "league_join_requests",
                                          [](const QJsonObject& r) { return text(r, "status") == u"pending"; })},
           {"zwift_checks", healthCount("zwift_checks")},
           {"tickets_open", countWhere(b, "feedback_tickets",
                                       [](const QJsonObject& r) {
                                         return text(r, "status") == u"open" || text(r, "status") == u"in_progress";
                                       })},
           {"reports_open", healthCount("reports_open")},
           {"erasure_requests", healthCount("erasure_requests")},
           {"exports_failed", healthCount("exports_failed")},
       }},
      {"health",
       QJsonObject{{"last_results_fetch", health.value(u"last_results_fetch")},
                   {"last_rider_data_run", health.value(u"last_rider_data_run")},
                   {"jobs_failed_24h", healthCount("jobs_failed_24h")},
                   {"discord_failed", healthCount("discord_failed")},
                   {"discord_waiting", healthCount("discord_waiting")},
                   {"results_waiting", healthCount("results_waiting")},
                   {"zrl_results_missing", healthCount("zrl_results_missing")}}},
  });
}

FakeReply auditFeed(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  const int limit = std::clamp(args.value(u"p_limit").toInt(50), 1, 200);
  const QDateTime before = QDateTime::fromString(args.value(u"p_before").toString(), Qt::ISODateWithMs);
  const QString query = args.value(u"p_query").toString().trimmed().toLower();
  QList<QJsonObject> rows;
  for (const QJsonValue& v : b.table(s("admin_audit_log"))) {
    const QJsonObject r = v.toObject();
    QJsonObject out{{"at", r.value(u"at")},
                    {"source", r.value(u"source").isString() ? r.value(u"source") : QJsonValue("console")},
                    {"action", r.value(u"action")},
                    {"actor_name", nameOf(b, s("riders"), text(r, "actor_id"), "display_name")},
                    {"rider_name", nameOf(b, s("riders"), text(r, "rider_id"), "display_name")},
                    {"team_name", nameOf(b, s("teams"), text(r, "team_id"), "name")},
                    {"reason", r.value(u"reason")},
                    {"details", r.value(u"details").isObject() ? r.value(u"details") : QJsonValue(QJsonObject{})}};
    for (const char* key : {"actor_name", "rider_name", "team_name"})
      if (out.value(QLatin1StringView(key)).toString().isEmpty()) out.insert(QLatin1StringView(key), QJsonValue::Null);
    const QDateTime at = QDateTime::fromString(text(r, "at"), Qt::ISODateWithMs);
    if (before.isValid() && !(at < before)) continue;
    if (!query.isEmpty()) {
      const QString hay = (text(out, "action") + u' ' + text(out, "actor_name") + u' ' + text(out, "rider_name") +
                           u' ' + text(out, "team_name") + u' ' + text(out, "reason"))
                              .toLower();
      if (!hay.contains(query)) continue;
    }
    out.insert("_at", at.toMSecsSinceEpoch());
    rows.append(out);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& c) {
    return a.value(u"_at").toInteger() > c.value(u"_at").toInteger();
  });
  QJsonArray answer;
  for (QJsonObject& r : rows) {
    if (answer.size() == limit) break;
    r.remove(u"_at");
    answer.append(r);
  }
  return FakeReply::json(answer);
}

// A league admin's logged change: the gate, the reason, the log line.
template <const char* Action>
FakeReply loggedChange(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  const QJsonValue reason = args.value(u"p_reason");
  if (!reason.isString() || reason.toString().trimmed().isEmpty())
    return refuse(s("22023"), s("a reason is required"));
  QJsonObject about;
  if (args.contains(u"p_rider")) about.insert("rider_id", args.value(u"p_rider"));
  if (args.contains(u"p_team")) about.insert("team_id", args.value(u"p_team"));
  QJsonObject details = args;
  details.remove(u"p_reason");
  about.insert("details", details);
  audit(b, request, s(Action), about, reason.toString().trimmed());
  return FakeReply::json(QJsonValue::Null);
}

constexpr char kMaintenance[] = "settings.maintenance_mode";
constexpr char kRunJob[] = "job.run";
constexpr char kJobActive[] = "job.set_active";
constexpr char kAppFlag[] = "app_flag.set";
constexpr char kSupportRole[] = "role.support";
constexpr char kDissolve[] = "team.dissolve";
constexpr char kResetLook[] = "team.reset_identity";
constexpr char kSettle[] = "sponsor.settle";
constexpr char kSeed[] = "economy.seed_credits";

FakeReply setMaintenance(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  FakeReply reply = loggedChange<kMaintenance>(b, args, request);
  if (reply.status != 200) return reply;
  QJsonArray rows = b.table(s("league_settings"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "id") == u"default") r.insert("maintenance_mode", args.value(u"p_on").toBool());
    rows[i] = r;
  }
  b.setTable(s("league_settings"), rows);
  return reply;
}

// Staff who run the league's news: league staff but not support alone.
bool runsNews(const QSet<QString>& roles) {
  return isStaff(roles) && !(roles.size() == 1 && roles.contains(s("support")));
}

// "fn_settle_season_sponsors": pays (here: marks settled) every active
// sponsor of the season not settled yet; a second run skips them.
FakeReply settleSeasonSponsors(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  const QString season = text(args, "p_season_id");
  if (season.isEmpty()) return refuse(s("22023"), s("p_season_id is required"));
  QJsonArray rows = b.table(s("team_sponsors"));
  qint64 settled = 0;
  qint64 skipped = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "season_id") != season || text(r, "status") != u"active") continue;
    if (r.contains(u"settled_at")) {
      ++skipped;
      continue;
    }
    r.insert("settled_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    rows[i] = r;
    ++settled;
  }
  b.setTable(s("team_sponsors"), rows);
  audit(b, request, s("sponsor.settle"), QJsonObject{{"details", QJsonObject{{"season_id", season}}}},
        s("manual settlement"));
  return FakeReply::json(QJsonObject{{"settled", settled}, {"skipped", skipped}, {"failed", 0}});
}

// "fn_news_send_to_mail": the article to every rider's Mail; league admins only.
FakeReply newsToMail(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!isAdmin(leagueRoles(b, request.userId)))
    return refuse(s("42501"), s("Only league admins can send news to Mail"));
  const QString id = text(args, "p_news");
  bool found = false;
  for (const QJsonValue& v : b.table(s("qor_news"))) found = found || text(v.toObject(), "id") == id;
  if (!found) return refuse(s("P0002"), s("news article not found"));
  return FakeReply::json(double(b.table(s("riders")).size()));
}

// "fn_admin_retire_news": the article leaves the news (kept with the reason).
FakeReply retireNews(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!runsNews(leagueRoles(b, request.userId))) return refuse(s("42501"), s("league staff only"));
  const QJsonValue reason = args.value(u"p_reason");
  if (!reason.isString() || reason.toString().trimmed().isEmpty())
    return refuse(s("22023"), s("a reason is required"));
  const QString id = text(args, "p_article");
  QJsonArray kept;
  QJsonArray retired = b.table(s("qor_news_retired"));
  bool found = false;
  for (const QJsonValue& v : b.table(s("qor_news"))) {
    QJsonObject r = v.toObject();
    if (text(r, "id") != id) {
      kept.append(r);
      continue;
    }
    found = true;
    r.insert("retired_reason", reason.toString().trimmed());
    retired.append(r);
  }
  if (!found) return refuse(s("P0002"), s("news article not found"));
  b.setTable(s("qor_news"), kept);
  b.setTable(s("qor_news_retired"), retired);
  audit(b, request, s("news.retire"), QJsonObject{{"details", QJsonObject{{"p_article", id}}}},
        reason.toString().trimmed());
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

void installFakeAdminConsole(FakeBackend& backend) {
  backend.installProcedure("fn_admin_console_summary", &summary);
  backend.installProcedure("fn_admin_audit_feed", &auditFeed);
  backend.installProcedure("fn_admin_set_maintenance_mode", &setMaintenance);
  backend.installProcedure("fn_admin_run_job", &loggedChange<kRunJob>);
  backend.installProcedure("fn_admin_set_job_active", &loggedChange<kJobActive>);
  backend.installProcedure("fn_admin_set_app_flag", &loggedChange<kAppFlag>);
  backend.installProcedure("fn_admin_set_support_role", &loggedChange<kSupportRole>);
  backend.installProcedure("fn_admin_dissolve_team", &loggedChange<kDissolve>);
  backend.installProcedure("fn_admin_reset_team_identity", &loggedChange<kResetLook>);
  backend.installProcedure("fn_admin_settle_sponsors", &loggedChange<kSettle>);
  backend.installProcedure("fn_admin_seed_credits", &loggedChange<kSeed>);
  backend.installProcedure("fn_settle_season_sponsors", &settleSeasonSponsors);
  backend.installProcedure("fn_news_send_to_mail", &newsToMail);
  backend.installProcedure("fn_admin_retire_news", &retireNews);
  // The row rules of the settings and the news: a write of anyone else
  // changes nothing (an update finds no row it may touch, an insert is refused).
  FakeBackend* b = &backend;
  backend.onRoute("PATCH", s("/rest/v1/league_settings"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (isAdmin(leagueRoles(*b, request.userId))) return std::nullopt;
    return FakeReply::json(QJsonArray{});
  });
  backend.onRoute("POST", s("/rest/v1/league_settings"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (isAdmin(leagueRoles(*b, request.userId))) return std::nullopt;
    return refuse(s("42501"), s("new row violates row-level security policy for table \"league_settings\""));
  });
  backend.onRoute("POST", s("/rest/v1/qor_news"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (runsNews(leagueRoles(*b, request.userId))) return std::nullopt;
    return refuse(s("42501"), s("new row violates row-level security policy for table \"qor_news\""));
  });
}

}  // namespace qor::test
