/*
 * Answers the admin console's remote calls, one edge function and a few REST writes from tables
 * held in a FakeBackend, so that client code can be tested without the hosted service. A handler
 * checks the caller's league roles first, then, where needed, the reason and the target, and only
 * then changes tables. Most changes end with a line in "admin_audit_log", which the feed handler
 * reads back with ids turned into names. The tables of the backend are the only state the handlers
 * share: what one writes, the next one sees. The installer at the end ties the handlers to their
 * names and must run before a client calls them.
 */
#include "tests/support/fake_backend/fake_admin_console.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_zwift_checks.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

// Reads a field as text whatever its JSON type: the number 42 gives "42", while null, a missing
// key, an array or an object give "". Ids can therefore be compared whether a test wrote them as
// numbers or strings, but an empty result does not tell null from missing.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toVariant().toString();
}

// Only the code 42501 (no permission) becomes HTTP 403. The others used here, such as 22023 and
// P0002, go out as 400, so "not found" is told by its code and not by a 404.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// The gates share one pattern: nullopt means go on, a reply means stop and return it. Handlers
// call them before they read or write anything else, so a refused caller leaves the tables and the
// log untouched.
std::optional<FakeReply> adminGate(const FakeBackend& b, const FakeRequest& request) {
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId))) return refuse(s("42501"), s("league admins only"));
  return std::nullopt;
}

// Scans the table for the first row with this id. An empty id returns at once, since it would
// otherwise match a row that has no id. An unknown id gives an empty string too, which callers
// turn into null where the answer needs it.
QString nameOf(const FakeBackend& b, const QString& table, const QString& id, const char* column) {
  if (id.isEmpty()) return {};
  for (const QJsonValue& v : b.table(table))
    if (text(v.toObject(), "id") == id) return text(v.toObject(), column);
  return {};
}

// Appends one line to the log. `about` brings what differs between actions (rider_id, team_id,
// details); the keys set below overwrite any of the same name in it, so a caller cannot replace
// the actor or the time.
void audit(FakeBackend& b, const FakeRequest& request, const QString& action, const QJsonObject& about,
           const QString& reason) {
  // table() is read into a local array, so the new line counts only once setTable() has put the
  // whole array back.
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

// Open to all league staff, not just admins; the answer's is_league_admin tells the client which
// of the two it is dealing with.
FakeReply summary(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  const QSet<QString> roles = fakeLeagueRoles(b, request.userId);
  if (!fakeIsLeagueStaff(roles)) return refuse(s("42501"), s("league staff only"));
  // An empty table gives an undefined first value and so an empty object, from which the counts
  // below read as 0 and the switches as false. A test need not fill these tables to get a complete
  // answer.
  const QJsonObject health = b.table(s("admin_console_health")).first().toObject();
  const QJsonObject settings = b.table(s("league_settings")).first().toObject();
  // The season in play: the active one, else the last that is not over.
  QJsonObject season;
  // An active season ends the search. Without one the loop runs on and each season not yet over
  // replaces the one before: "upcoming", "completed", "draft" gives the "draft" one. With none
  // left the answer holds an empty object.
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
  // A team row without league_status counts as in the League, so tests may leave the field out.
  const auto leagueStatus = [](const QJsonObject& t) {
    const QString st = t.value(u"league_status").toString();
    return st.isEmpty() ? s("league") : st;
  };
  // A dissolved team is no team of the league any more, in the League or out of it.
  const qint64 teamsTotal = countWhere(b, "teams", [](const QJsonObject& t) { return !t.value(u"dissolved_at").isString(); });
  // A team that is "leaving" still counts as inside. Living teams with the statuses "league",
  // none, "leaving" and "outside" give total 4, league 3 and outside 1; a dissolved fifth team
  // changes none of these.
  const qint64 teamsLeague = countWhere(b, "teams", [&](const QJsonObject& t) {
    return !t.value(u"dissolved_at").isString() && (leagueStatus(t) == u"league" || leagueStatus(t) == u"leaving");
  });
  const auto healthCount = [&health](const char* key) { return health.value(QLatin1StringView(key)).toInteger(); };
  return FakeReply::json(QJsonObject{
      {"season", season},
      {"seasons_on_hold", settings.value(u"seasons_on_hold").toBool()},
      {"maintenance_mode", settings.value(u"maintenance_mode").toBool()},
      {"is_league_admin", fakeIsLeagueAdmin(roles)},
      {"people",
       QJsonObject{{"riders", b.table(s("riders")).size()},
                   {"free_agents",
                    countWhere(b, "riders", [](const QJsonObject& r) { return r.value(u"is_free_agent").toBool(); })}}},
      {"teams", QJsonObject{{"total", teamsTotal}, {"league", teamsLeague}, {"outside", teamsTotal - teamsLeague}}},
      {"queues",
       QJsonObject{
           {"registration_requests", countWhere(b, "registration_requests",
                                                [](const QJsonObject& r) { return text(r, "status") == u"pending"; })},
           {"league_requests", countWhere(b, "league_join_requests",
                                          [](const QJsonObject& r) { return text(r, "status") == u"pending"; })},
           {"zwift_checks", fakeZwiftChecksWaiting(b)},
           {"tickets_open", countWhere(b, "feedback_tickets",
                                       [](const QJsonObject& r) {
                                         return text(r, "status") == u"open" || text(r, "status") == u"in_progress";
                                       })},
           {"reports_open", healthCount("reports_open")},
           {"erasure_requests", healthCount("erasure_requests")},
           {"exports_failed", healthCount("exports_failed")},
       }},
      {"health", QJsonObject{{"last_results_fetch", health.value(u"last_results_fetch")},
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
  // A missing p_limit, or one that is no whole number, means 50. The rest is held within 1 to 200:
  // 0 becomes 1 and 500 becomes 200.
  const int limit = std::clamp(args.value(u"p_limit").toInt(50), 1, 200);
  // A missing or unreadable p_before gives an invalid time, which switches the cursor off below,
  // so the first page needs no argument.
  const QDateTime before = QDateTime::fromString(args.value(u"p_before").toString(), Qt::ISODateWithMs);
  const QString query = args.value(u"p_query").toString().trimmed().toLower();
  QList<QJsonObject> rows;
  for (const QJsonValue& v : b.table(s("admin_audit_log"))) {
    const QJsonObject r = v.toObject();
    // Ids become names at reading time, so a renamed rider or team shows its present name on old
    // lines. Lines a test wrote without source or details get "console" and an empty object, which
    // keeps the answer's shape the same for each line.
    QJsonObject out{{"at", r.value(u"at")},
                    {"source", r.value(u"source").isString() ? r.value(u"source") : QJsonValue("console")},
                    {"action", r.value(u"action")},
                    {"actor_name", nameOf(b, s("riders"), text(r, "actor_id"), "display_name")},
                    {"rider_name", nameOf(b, s("riders"), text(r, "rider_id"), "display_name")},
                    {"team_name", nameOf(b, s("teams"), text(r, "team_id"), "name")},
                    {"reason", r.value(u"reason")},
                    {"details", r.value(u"details").isObject() ? r.value(u"details") : QJsonValue(QJsonObject{})}};
    // A name that was not found goes out as null rather than "". The search below still works,
    // because text() reads null as an empty string.
    for (const char* key : {"actor_name", "rider_name", "team_name"})
      if (out.value(QLatin1StringView(key)).toString().isEmpty()) out.insert(QLatin1StringView(key), QJsonValue::Null);
    const QDateTime at = QDateTime::fromString(text(r, "at"), Qt::ISODateWithMs);
    // The cursor is exclusive: a line at exactly p_before is left out, so a client that passes the
    // time of its last line does not get that line again.
    if (before.isValid() && !(at < before)) continue;
    if (!query.isEmpty()) {
      // The search runs over the resolved names as well as the action and the reason, in lower
      // case on both sides. The spaces keep a word from forming across the end of one field and
      // the start of the next.
      const QString hay = (text(out, "action") + u' ' + text(out, "actor_name") + u' ' + text(out, "rider_name") +
                           u' ' + text(out, "team_name") + u' ' + text(out, "reason"))
                              .toLower();
      if (!hay.contains(query)) continue;
    }
    // A helper key for sorting by number instead of by text, which would go wrong between "Z" and
    // "+00:00" endings. It is taken out again before the answer is built.
    out.insert("_at", at.toMSecsSinceEpoch());
    rows.append(out);
  }
  // Newest first. The sort is stable, so lines of the same millisecond keep the order of the
  // table, and repeated calls give the same pages.
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& c) {
    return a.value(u"_at").toInteger() > c.value(u"_at").toInteger();
  });
  QJsonArray answer;
  // The limit is applied after filtering and sorting. Cutting earlier would return the first
  // matches of the table instead of the newest ones.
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
  // The ids are lifted out so that auditFeed() can find the names, while details keep all
  // arguments but the reason. {p_rider: "r1", p_on: true, p_reason: " ok "} logs rider_id "r1",
  // details {p_rider: "r1", p_on: true} and the reason "ok". Arguments are not checked against the
  // tables.
  QJsonObject about;
  if (args.contains(u"p_rider")) about.insert("rider_id", args.value(u"p_rider"));
  if (args.contains(u"p_team")) about.insert("team_id", args.value(u"p_team"));
  QJsonObject details = args;
  details.remove(u"p_reason");
  about.insert("details", details);
  audit(b, request, s(Action), about, reason.toString().trimmed());
  return FakeReply::json(QJsonValue::Null);
}

// Named arrays because a template argument may not be a string literal; loggedChange() needs an
// object with linkage. Actions logged by a direct audit() call can use either form.
constexpr char kMaintenance[] = "settings.maintenance_mode";
constexpr char kSupportRole[] = "role.support";
constexpr char kDissolve[] = "team.dissolve";
constexpr char kResetLook[] = "team.reset_identity";
constexpr char kSettle[] = "sponsor.settle";
constexpr char kSeed[] = "economy.seed_credits";

// The league's "support" role given or taken away, as the admin sheet then reads it.
FakeReply setSupportRole(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  // The checks and the log line come first, and any status but 200 ends the call before the roles
  // are touched. Dropping this test would let a refused caller change them.
  FakeReply reply = loggedChange<kSupportRole>(b, args, request);
  if (reply.status != 200) return reply;
  const QString rider = text(args, "p_rider");
  QJsonArray rows;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    // The rider's league-wide support row is dropped in both cases and added anew only for p_on,
    // so granting twice leaves one row and taking away twice does no harm. Support rows of another
    // scope and the rider's other roles stay.
    if (text(r, "rider_id") == rider && text(r, "role") == u"support" && text(r, "scope_type") == u"league") continue;
    rows.append(r);
  }
  // A missing or non-boolean p_on reads as false and so takes the role away.
  if (args.value(u"p_on").toBool())
    rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"rider_id", rider},
                            {"role", "support"},
                            {"scope_type", "league"},
                            {"scope_id", QJsonValue::Null},
                            {"granted_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
  b.setTable(s("rider_roles"), rows);
  return reply;
}

// Logs first, as setSupportRole() does, then sets the switch on the row with the id "default"
// alone. summary() reads the table's first row, so the change shows there when "default" comes
// first.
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

// --- people, moderation and the system's switches and timers ----------------------

// As the database writes a timestamp, on the tests' clock (a cursor or a
// re-read compares it with the client's own time).
QString stampNow() {
  // The fixed "+00:00" is true only because the time was turned into UTC before it: 12:00 at
  // +02:00 is written as 10:00:00.000+00:00.
  return clock().nowDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

// Support admins: league admins and holders of the league role "support".
std::optional<FakeReply> supportGate(const FakeBackend& b, const FakeRequest& request) {
  // Wider than adminGate() by one role. The moderation, privacy and call key reads use it, as does
  // revoking a key; cancelling an erasure needs a league admin.
  const QSet<QString> roles = fakeLeagueRoles(b, request.userId);
  if (!fakeIsLeagueAdmin(roles) && !roles.contains(s("support"))) return refuse(s("42501"), s("support admins only"));
  return std::nullopt;
}

std::optional<FakeReply> staffGate(const FakeBackend& b, const FakeRequest& request) {
  if (!fakeIsLeagueStaff(fakeLeagueRoles(b, request.userId))) return refuse(s("42501"), s("league staff only"));
  return std::nullopt;
}

// The reason must be a string with more than blanks in it: "  ", null and the number 5 are all
// refused. Handlers ask for the role first, so a caller without it gets 42501 even if the reason
// is missing too.
std::optional<FakeReply> reasonGate(const QJsonObject& args) {
  const QJsonValue reason = args.value(u"p_reason");
  if (!reason.isString() || reason.toString().trimmed().isEmpty()) return refuse(s("22023"), s("a reason is required"));
  return std::nullopt;
}

// An undefined value put into a QJsonObject leaves its key out. Turning it into null keeps the key
// in the answer, so a client sees the same fields for each row.
QJsonValue orNullValue(const QJsonValue& v) {
  return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

// Rewrites the rows of a table that `match` picks; how many it changed.
int rewrite(FakeBackend& b, const char* table, const std::function<bool(const QJsonObject&)>& match,
            const std::function<void(QJsonObject&)>& change) {
  // Rows are copies, so a changed one has to be stored back in the array and the array back in the
  // backend. The table is written even when nothing matched; callers take 0 as "no such row" and
  // refuse, or insert.
  QJsonArray rows = b.table(s(table));
  int n = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (!match(r)) continue;
    change(r);
    rows[i] = r;
    ++n;
  }
  b.setTable(s(table), rows);
  return n;
}

// Returns a copy, which stays as it was when the table changes later. The dissolve and reset
// handlers rely on this for the old name and the owner in their mails.
std::optional<QJsonObject> teamRow(const FakeBackend& b, const QString& id) {
  for (const QJsonValue& v : b.table(s("teams")))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// The League Office's mail to a team's owner about what an admin did to his team.
void mailOwner(FakeBackend& b, const QString& owner, const QString& subject, const QString& body) {
  // A team without an owner gets no mail, and the admin's action still succeeds.
  if (owner.isEmpty()) return;
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QJsonObject row = fakeMailRow(owner, s("admin:") + id, s("league"), stampNow());
  row.insert("sender", QJsonObject{{"kind", "league_office"}, {"id", QJsonValue::Null}, {"name", "League Office"}});
  row.insert("subject", subject);
  // The first 140 characters of the body; a shorter body is its own preview.
  row.insert("preview", body.left(140));
  row.insert("body", body);
  addFakeMail(b, row);
}

// "fn_admin_dissolve_team": the team dissolved as its owner's own dissolve
// does it (one routine), logged with the reason; the owner gets a mail.
FakeReply adminDissolveTeam(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString team = text(args, "p_team");
  const std::optional<QJsonObject> row = teamRow(b, team);
  if (!row) return refuse(s("P0002"), s("team not found"));
  // Without this check a second call would dissolve the team again, log it twice and send the
  // owner another mail.
  if (row->value(u"dissolved_at").isString()) return refuse(s("P0001"), s("team already dissolved"));
  // Taken from the copy read before the dissolve, so the mail reaches the owner whatever the
  // dissolve does to the row.
  const QString owner = text(*row, "owner_id");
  const QJsonObject shared = fakeDissolveTeam(b, team);
  const QString reason = text(args, "p_reason").trimmed();
  QJsonObject details{{"p_team", team}};
  // What the shared routine reports is merged into the log's details beside p_team; a key of the
  // same name would replace it.
  for (auto it = shared.begin(); it != shared.end(); ++it) details.insert(it.key(), it.value());
  audit(b, request, s(kDissolve), QJsonObject{{"team_id", team}, {"details", details}}, reason);
  mailOwner(b, owner, text(*row, "name") + s(" has been dissolved"),
            s("A league admin dissolved ") + text(*row, "name") + s(". Its riders are free agents and the treasury "
                                                                    "was shared out among them. Reason: ") +
                reason);
  return FakeReply::json(QJsonValue::Null);
}

// "fn_admin_reset_team_identity": the name, crest and kit back to the safe
// defaults (the name "Team " and the tag, no design, logo, banner or away
// kit), logged with the reason; the owner gets a mail and may design again.
FakeReply adminResetTeamIdentity(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString team = text(args, "p_team");
  const std::optional<QJsonObject> row = teamRow(b, team);
  if (!row) return refuse(s("P0002"), s("team not found"));
  // The tag " ABC " gives the name "Team ABC"; a blank or missing tag gives plain "Team" with no
  // space at the end.
  const QString tag = text(*row, "tag").trimmed();
  const QString name = tag.isEmpty() ? s("Team") : s("Team ") + tag;
  // One change for both tables below, so the team row and its badge row cannot drift apart. The
  // away kit is cleared only where the row has that key, which avoids adding a field the table
  // does not use.
  const auto reset = [&name](QJsonObject& r) {
    r.insert("name", name);
    r.insert("card_design", QJsonValue::Null);
    r.insert("logo_url", QJsonValue::Null);
    r.insert("banner_url", QJsonValue::Null);
    if (r.contains(u"kit_away")) r.insert("kit_away", QJsonValue::Null);
  };
  rewrite(b, "teams", [&](const QJsonObject& r) { return text(r, "id") == team; }, reset);
  // Asked first because rewrite() writes its table back even if no row matched, which must not
  // happen for a table the test never set up.
  if (b.rest().hasTable(s("team_badges")))
    rewrite(b, "team_badges", [&](const QJsonObject& r) { return text(r, "id") == team; }, reset);
  const QString reason = text(args, "p_reason").trimmed();
  audit(b, request, s(kResetLook), QJsonObject{{"team_id", team}, {"details", QJsonObject{{"p_team", team}}}}, reason);
  // row still holds the old name, and `name` is the new one, so the owner reads both in the mail.
  mailOwner(b, text(*row, "owner_id"), s("Your team's look was reset"),
            s("A league admin reset the name, crest and kit of ") + text(*row, "name") + s(" to safe defaults; it is ") +
                name + s(" now and you can design it again. Reason: ") + reason);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply appFlags(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  QJsonArray out;
  for (const QJsonValue& v : b.table(s("app_flags"))) {
    const QJsonObject r = v.toObject();
    // A flag no one has changed, or one changed by an unknown rider, answers null for the name.
    const QString by = nameOf(b, s("riders"), text(r, "changed_by"), "display_name");
    out.append(QJsonObject{{"key", r.value(u"key")},
                           {"enabled", orNullValue(r.value(u"enabled"))},
                           {"note", orNullValue(r.value(u"note"))},
                           {"updated_at", orNullValue(r.value(u"updated_at"))},
                           {"changed_by_name", by.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(by)}});
  }
  return FakeReply::json(out);
}

FakeReply setAppFlag(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString key = text(args, "p_key");
  if (key.trimmed().isEmpty()) return refuse(s("22023"), s("a flag key is required"));
  // The flag has three states: true, false and null. Anything but a boolean, a missing argument
  // included, is stored as null and so clears an earlier setting instead of being refused.
  const QJsonValue enabled = args.value(u"p_enabled").isBool() ? args.value(u"p_enabled") : QJsonValue(QJsonValue::Null);
  const QString reason = text(args, "p_reason").trimmed();
  const auto change = [&](QJsonObject& r) {
    r.insert("enabled", enabled);
    r.insert("note", reason);
    r.insert("updated_at", stampNow());
    r.insert("changed_by", request.userId);
  };
  // Updates the flag's row, or adds one if the key is new. The same `change` fills both, so a new
  // row gets the same fields as a changed one. The key is compared and stored exactly as sent;
  // only the blank check trims it.
  if (rewrite(b, "app_flags", [&](const QJsonObject& r) { return text(r, "key") == key; }, change) == 0) {
    QJsonArray rows = b.table(s("app_flags"));
    QJsonObject row{{"key", key}};
    change(row);
    rows.append(row);
    b.setTable(s("app_flags"), rows);
  }
  audit(b, request, s("app_flag.set"), QJsonObject{{"details", QJsonObject{{"key", key}, {"enabled", enabled}}}}, reason);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply jobsHealth(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = staffGate(b, request)) return *refused;
  QJsonArray out;
  // Rows go out as the test wrote them, so what runJob() and setJobActive() change in "admin_jobs"
  // shows up here on the next call.
  for (const QJsonValue& v : b.table(s("admin_jobs"))) out.append(v);
  return FakeReply::json(out);
}

FakeReply runJob(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString job = text(args, "p_job");
  // Two flags keep two refusals apart: an unknown job is P0002, a known one that may not be
  // started by hand is 22023. Both come before the row is touched or anything is logged.
  bool runnable = false, found = false;
  for (const QJsonValue& v : b.table(s("admin_jobs")))
    if (text(v.toObject(), "job") == job) {
      found = true;
      runnable = v.toObject().value(u"runnable").toBool();
    }
  if (!found) return refuse(s("P0002"), s("no such job"));
  if (!runnable) return refuse(s("22023"), s("this job is not run by hand"));
  // No work is done: the job counts as succeeded at once, and an old error message is cleared. A
  // row without runs_24h goes from 0 to 1.
  rewrite(b, "admin_jobs", [&](const QJsonObject& r) { return text(r, "job") == job; }, [](QJsonObject& r) {
    r.insert("last_run_at", stampNow());
    r.insert("last_status", "succeeded");
    r.insert("last_message", QJsonValue::Null);
    r.insert("runs_24h", r.value(u"runs_24h").toInteger() + 1);
  });
  audit(b, request, s("cron.run_now"), QJsonObject{{"details", QJsonObject{{"job", job}}}}, text(args, "p_reason").trimmed());
  return FakeReply::json(QJsonValue::Null);
}

FakeReply setJobActive(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString job = text(args, "p_job");
  const bool active = args.value(u"p_active").toBool();
  // Search and change are one step, so an unknown job is refused before the log line. A missing
  // p_active reads as false and stops the job.
  if (rewrite(b, "admin_jobs", [&](const QJsonObject& r) { return text(r, "job") == job; },
              [active](QJsonObject& r) { r.insert("active", active); }) == 0)
    return refuse(s("P0002"), s("no such job"));
  audit(b, request, s("cron.set_active"), QJsonObject{{"details", QJsonObject{{"job", job}, {"active", active}}}},
        text(args, "p_reason").trimmed());
  return FakeReply::json(QJsonValue::Null);
}

FakeReply moderationOverview(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = supportGate(b, request)) return *refused;
  QJsonArray banned;
  for (const QJsonValue& v : b.table(s("riders"))) {
    const QJsonObject r = v.toObject();
    // Null and a missing key both mean "not banned"; rider rows in tests may do without the field.
    if (r.value(u"banned_at").isNull() || r.value(u"banned_at").isUndefined()) continue;
    QJsonValue reason = QJsonValue::Null;
    // The reason lies in "riders_private" under the rider's own id, apart from the rider row. No
    // private row, or no reason in it, gives null.
    for (const QJsonValue& p : b.table(s("riders_private")))
      if (text(p.toObject(), "id") == text(r, "id")) reason = orNullValue(p.toObject().value(u"ban_reason"));
    banned.append(QJsonObject{{"name", r.value(u"display_name")}, {"reason", reason}, {"banned_at", r.value(u"banned_at")}});
  }
  // Counts rows per blocked rider and lists those with two or more. If a and b block x and c
  // blocks y, only x is listed, with 2. QHash has no fixed order, so a test must not rely on the
  // order of the list.
  QHash<QString, int> blockers;
  for (const QJsonValue& v : b.table(s("rider_blocks"))) ++blockers[text(v.toObject(), "blocked_id")];
  QJsonArray most;
  for (auto it = blockers.begin(); it != blockers.end(); ++it)
    if (it.value() >= 2)
      most.append(QJsonObject{{"name", nameOf(b, s("riders"), it.key(), "display_name")}, {"blocked_by", it.value()}});
  return FakeReply::json(QJsonObject{{"banned", banned}, {"most_blocked", most}});
}

FakeReply privacyQueue(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = supportGate(b, request)) return *refused;
  // Takes the row by value, so the name is added to the answer alone and not to the stored table.
  const auto named = [&b](QJsonObject r) {
    r.insert("name", nameOf(b, s("riders"), text(r, "rider_id"), "display_name"));
    return r;
  };
  QJsonArray erasures, exports, consents;
  for (const QJsonValue& v : b.table(s("gdpr_erasure_requests"))) {
    const QJsonObject r = v.toObject();
    // Cancelled requests leave the queue, which is how cancelErasure() takes effect here. Exports
    // and consents are listed without a filter.
    if (!r.value(u"cancelled_at").isNull() && !r.value(u"cancelled_at").isUndefined()) continue;
    erasures.append(named(r));
  }
  for (const QJsonValue& v : b.table(s("data_exports"))) exports.append(named(v.toObject()));
  for (const QJsonValue& v : b.table(s("consent_events"))) consents.append(named(v.toObject()));
  return FakeReply::json(QJsonObject{{"erasures", erasures}, {"exports", exports}, {"consents", consents}});
}

FakeReply cancelErasure(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString rider = text(args, "p_rider");
  // Matches open requests only, so cancelling a second time is refused with P0002 and the first
  // cancelled_at stays as it was.
  if (rewrite(b, "gdpr_erasure_requests",
              [&](const QJsonObject& r) {
                return text(r, "rider_id") == rider && (r.value(u"cancelled_at").isNull() || r.value(u"cancelled_at").isUndefined());
              },
              [](QJsonObject& r) { r.insert("cancelled_at", stampNow()); }) == 0)
    return refuse(s("P0002"), s("no open deletion request"));
  audit(b, request, s("gdpr.erasure_cancelled"), QJsonObject{{"rider_id", rider}}, text(args, "p_reason").trimmed());
  return FakeReply::json(QJsonValue::Null);
}

FakeReply adminCallKeys(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = supportGate(b, request)) return *refused;
  const bool withRevoked = args.value(u"p_include_revoked").toBool();
  QJsonArray out;
  for (const QJsonValue& v : b.table(s("race_call_keys"))) {
    const QJsonObject r = v.toObject();
    // Tests write a live key with revoked_at null or without it; both count as live. Revoked keys
    // are listed only if p_include_revoked is true.
    const bool revoked = !r.value(u"revoked_at").isNull() && !r.value(u"revoked_at").isUndefined();
    if (revoked && !withRevoked) continue;
    // Never the key itself nor its hash: the start of it only.
    out.append(QJsonObject{{"id", r.value(u"id")},
                           {"label", r.value(u"label")},
                           {"prefix", r.value(u"prefix")},
                           {"rider_name", nameOf(b, s("riders"), text(r, "rider_id"), "display_name")},
                           {"team_name", nameOf(b, s("teams"), text(r, "team_id"), "name")},
                           {"kind", r.value(u"kind")},
                           {"last_used_at", orNullValue(r.value(u"last_used_at"))}});
  }
  return FakeReply::json(out);
}

FakeReply revokeCallKey(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = supportGate(b, request)) return *refused;
  if (auto refused = reasonGate(args)) return *refused;
  const QString key = text(args, "p_key");
  // p_key is the row's id, not the secret, so the id can go into the log. A key already revoked no
  // longer matches: it keeps its first time and the call answers P0002.
  if (rewrite(b, "race_call_keys",
              [&](const QJsonObject& r) {
                return text(r, "id") == key && (r.value(u"revoked_at").isNull() || r.value(u"revoked_at").isUndefined());
              },
              [](QJsonObject& r) { r.insert("revoked_at", stampNow()); }) == 0)
    return refuse(s("P0002"), s("no live key"));
  audit(b, request, s("race_call_key.admin_revoke"), QJsonObject{{"details", QJsonObject{{"key", key}}}},
        text(args, "p_reason").trimmed());
  return FakeReply::json(QJsonValue::Null);
}

FakeReply nudgeZwiftIds(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  if (auto refused = adminGate(b, request)) return *refused;
  // Only counts who would be reminded; no mail is written and nothing is logged. In Qt a missing
  // key is undefined and not null, so a test rider must have zwift_id set to null to be counted.
  qint64 sent = 0;
  for (const QJsonValue& v : b.table(s("riders")))
    if (v.toObject().value(u"zwift_id").isNull() && !v.toObject().value(u"is_free_agent").toBool()) ++sent;
  return FakeReply::json(QJsonObject{{"sent", sent}});
}

// Staff who run the league's news: league staff but not support alone.
bool runsNews(const QSet<QString>& roles) {
  // The role "support" as the only one fails. With a second role such as "admin" the set has size
  // 2, and fakeIsLeagueStaff() alone decides.
  return fakeIsLeagueStaff(roles) && !(roles.size() == 1 && roles.contains(s("support")));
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
    // Settling leaves the status "active", so a second run still finds these rows and reports them
    // as skipped. With one unsettled, one settled and one ended sponsor, the first run answers
    // settled 1, skipped 1 and the second settled 0, skipped 2.
    if (text(r, "season_id") != season || text(r, "status") != u"active") continue;
    // The presence of the key decides, not its value: a test row with settled_at null already
    // counts as settled.
    if (r.contains(u"settled_at")) {
      ++skipped;
      continue;
    }
    r.insert("settled_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    rows[i] = r;
    ++settled;
  }
  b.setTable(s("team_sponsors"), rows);
  // This call takes no p_reason, so the log gets a fixed one. The line is written even when there
  // was nothing to settle.
  audit(b, request, s("sponsor.settle"), QJsonObject{{"details", QJsonObject{{"season_id", season}}}},
        s("manual settlement"));
  return FakeReply::json(QJsonObject{{"settled", settled}, {"skipped", skipped}, {"failed", 0}});
}

// "fn_news_send_to_mail": the article to every rider's Mail; league admins only.
FakeReply newsToMail(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId)))
    return refuse(s("42501"), s("Only league admins can send news to Mail"));
  const QString id = text(args, "p_news");
  bool found = false;
  // Checks that the article exists; the answer is then the bare number of riders, and no mail rows
  // are added.
  for (const QJsonValue& v : b.table(s("qor_news"))) found = found || text(v.toObject(), "id") == id;
  if (!found) return refuse(s("P0002"), s("news article not found"));
  return FakeReply::json(double(b.table(s("riders")).size()));
}

// "fn_admin_retire_news": the article leaves the news (kept with the reason).
FakeReply retireNews(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!runsNews(fakeLeagueRoles(b, request.userId))) return refuse(s("42501"), s("league staff only"));
  const QJsonValue reason = args.value(u"p_reason");
  if (!reason.isString() || reason.toString().trimmed().isEmpty())
    return refuse(s("22023"), s("a reason is required"));
  const QString id = text(args, "p_article");
  // Both tables are built in full and stored only after the article was found, so an unknown id
  // leaves them as they were. The article moves with all its fields plus the reason.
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

// The edge function "admin-auth-mail" ({"rider_id", "kind", "reason"}): a
// league admin has the account's sign-up confirmation ("signup") or password
// reset ("recovery") sent again, with a reason for the admin log.
FakeReply authMail(FakeBackend& b, const FakeRequest& request) {
  // An edge function answers plain HTTP: a status with {"error": ...}, not the database codes that
  // refuse() sends.
  const auto fail = [](int status, const char* message) {
    return FakeReply::json(QJsonObject{{"error", s(message)}}, status);
  };
  if (request.method != "POST") return fail(405, "method not allowed");
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId))) return fail(403, "league admins only");
  const QJsonObject body = request.json().toObject();
  const QString rider = body.value(u"rider_id").toString();
  const QString kind = body.value(u"kind").toString();
  const QString reason = body.value(u"reason").toString().trimmed();
  if (kind != u"signup" && kind != u"recovery") return fail(400, "kind must be signup or recovery");
  if (reason.isEmpty()) return fail(400, "a reason is required");
  // The mail goes out before the log line, so a failed send is answered with 404 and leaves no
  // trace in the log. An empty rider id does not reach sendEmailTo() at all.
  if (rider.isEmpty() || !b.auth().sendEmailTo(kind, rider)) return fail(404, "no account for that rider");
  // kind was checked above, so the action is either "auth_mail.signup" or "auth_mail.recovery".
  audit(b, request, s("auth_mail.") + kind, QJsonObject{{"rider_id", rider}}, reason);
  return FakeReply::json(QJsonObject{{"sent", true}});
}

}  // namespace

void installFakeAdminConsole(FakeBackend& backend) {
  backend.installProcedure("fn_admin_console_summary", &summary);
  backend.installProcedure("fn_admin_audit_feed", &auditFeed);
  backend.installProcedure("fn_admin_set_maintenance_mode", &setMaintenance);
  backend.installProcedure("fn_admin_run_job", &runJob);
  backend.installProcedure("fn_admin_set_job_active", &setJobActive);
  backend.installProcedure("fn_admin_set_app_flag", &setAppFlag);
  backend.installProcedure("fn_admin_app_flags", &appFlags);
  backend.installProcedure("fn_admin_jobs_health", &jobsHealth);
  backend.installProcedure("fn_admin_moderation_overview", &moderationOverview);
  backend.installProcedure("fn_admin_privacy_queue", &privacyQueue);
  backend.installProcedure("fn_admin_cancel_erasure", &cancelErasure);
  backend.installProcedure("fn_admin_call_keys", &adminCallKeys);
  backend.installProcedure("fn_admin_revoke_call_key", &revokeCallKey);
  backend.installProcedure("fn_admin_nudge_zwift_ids", &nudgeZwiftIds);
  backend.installProcedure("fn_admin_set_support_role", &setSupportRole);
  backend.installProcedure("fn_admin_dissolve_team", &adminDissolveTeam);
  backend.installProcedure("fn_admin_reset_team_identity", &adminResetTeamIdentity);
  // These two need no more than the gate, the reason and the log line, so they are plain instances
  // of the template. Sponsors are marked settled by "fn_settle_season_sponsors" alone.
  backend.installProcedure("fn_admin_settle_sponsors", &loggedChange<kSettle>);
  backend.installProcedure("fn_admin_seed_credits", &loggedChange<kSeed>);
  backend.installProcedure("fn_settle_season_sponsors", &settleSeasonSponsors);
  backend.installProcedure("fn_news_send_to_mail", &newsToMail);
  backend.installProcedure("fn_admin_retire_news", &retireNews);
  // The row rules of the settings and the news: a write of anyone else
  // changes nothing (an update finds no row it may touch, an insert is refused).
  FakeBackend* b = &backend;
  backend.rest().declareColumns(s("qor_news"), {s("id"), s("title"), s("category"), s("body"), s("author_id"),
                                                s("published_at")});
  // A handler put in place earlier under this name is kept, so a test can bring its own.
  if (!backend.functions().has(s("admin-auth-mail")))
    backend.onFunction(s("admin-auth-mail"), [b](const FakeRequest& request) { return authMail(*b, request); });
  // nullopt lets an admin's write go on to the table. Anyone else gets an empty list with no
  // error, as row-level security does for an update that matches no row, so the client has to
  // notice that nothing changed.
  backend.onRoute("PATCH", s("/rest/v1/league_settings"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (fakeIsLeagueAdmin(fakeLeagueRoles(*b, request.userId))) return std::nullopt;
    return FakeReply::json(QJsonArray{});
  });
  backend.onRoute("POST", s("/rest/v1/league_settings"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (fakeIsLeagueAdmin(fakeLeagueRoles(*b, request.userId))) return std::nullopt;
    return refuse(s("42501"), s("new row violates row-level security policy for table \"league_settings\""));
  });
  // The same rule as in retireNews(): a caller whose only role is support cannot publish.
  backend.onRoute("POST", s("/rest/v1/qor_news"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    if (runsNews(fakeLeagueRoles(*b, request.userId))) return std::nullopt;
    return refuse(s("42501"), s("new row violates row-level security policy for table \"qor_news\""));
  });
}

}  // namespace qor::test
