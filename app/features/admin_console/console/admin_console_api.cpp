/*
 * Sends the admin console's reads and actions to Supabase by function name and turns the JSON
 * answers into plain values. The action methods are thin: they build the argument object and pass
 * it to call, callMap or callList, which differ in what they keep of the answer. The readers at
 * the top are tolerant, so a field of the wrong type becomes empty, zero or false and does not
 * fail the whole answer. Summary and audit answers get their own fromJson on top of these readers.
 */
#include "app/features/admin_console/console/admin_console_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

// A missing value is sent as an explicit JSON null, so the key stays in the argument object. An
// empty but present string is sent as an empty string, not as null.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Trimming only decides whether the text counts as blank; the text itself is returned untrimmed.
// Three spaces give nothing, while " Ann " comes back with its spaces.
std::optional<QString> nonBlank(const QJsonValue& value) {
  if (!value.isString() || value.toString().trimmed().isEmpty()) return std::nullopt;
  return value.toString();
}

// Only a JSON boolean counts: the number 1 and the text "true" both read as false.
bool isTrue(const QJsonValue& value) {
  return value.isBool() && value.toBool();
}

}  // namespace

// An empty object is still a value here, so callers can tell {} from null, a missing key or
// another type.
std::optional<QJsonObject> adminMap(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  return value.toObject();
}

// Elements that are not objects are skipped and the rest keep their order, so [{}, null, {}] gives
// two entries. An answer that is not an array gives an empty list, the same as an array with no
// rows.
QList<QJsonObject> adminList(const QJsonValue& value) {
  QList<QJsonObject> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray())
    if (v.isObject()) out.append(v.toObject());
  return out;
}

// Accepts a number or decimal text, so both 42 and " 42 " give 42. Text that does not parse in
// full, such as "4.5" or a value too large for 64 bits, gives 0, as do booleans, null and missing
// keys. A caller that must tell a real 0 from an unreadable value has to check the type first, as
// AssistZrlApi::bulkCreate does.
qint64 adminInt(const QJsonValue& value) {
  if (value.isDouble()) return jsonInteger<qint64>(value, OutOfRange::saturate).value_or(0);
  QString text;
  if (value.isString()) text = value.toString();
  else if (value.isBool()) return 0;
  else return 0;
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok, 10);
  return ok ? n : 0;
}

// available is set only at the very end, so an answer that is not an object or has no "queues" key
// returns the default summary without reaching it. Only the presence of the key is tested:
// "queues": null passes, and that group then adds no counts.
ConsoleSummary ConsoleSummary::fromJson(const QJsonValue& answer) {
  ConsoleSummary s;
  const std::optional<QJsonObject> object = adminMap(answer);
  if (!object || !object->contains(u"queues")) return s;
  // Four groups flattened in this order; a later group wins a key. Only
  // numbers count (a count sent as text is ignored), cut to whole numbers.
  const auto take = [&s](const QJsonValue& group, const QString& prefix) {
    if (!group.isObject()) return;
    const QJsonObject g = group.toObject();
    for (auto it = g.begin(); it != g.end(); ++it)
      if (it.value().isDouble())
        s.counts.insert(prefix + it.key(), jsonInteger<qint64>(it.value(), OutOfRange::saturate).value_or(0));
  };
  take(object->value(u"people"), QString());
  // The prefix keeps team counts apart from equal keys in the other groups: "open" under "teams"
  // is stored as "teams_open", while "open" under "people" and under "queues" share one entry,
  // which ends with the value from "queues".
  take(object->value(u"teams"), QStringLiteral("teams_"));
  take(object->value(u"queues"), QString());
  // The same "health" object also holds the two timestamps read further down; sent as text, they
  // fail the number test and stay out of the counts.
  take(object->value(u"health"), QString());
  // toObject gives an empty object when "season" is null or missing, so the name and status below
  // simply become empty.
  const QJsonObject season = object->value(u"season").toObject();
  s.seasonName = nonBlank(season.value(u"name"));
  s.seasonStatus = nonBlank(season.value(u"status"));
  s.seasonsOnHold = isTrue(object->value(u"seasons_on_hold"));
  s.maintenanceMode = isTrue(object->value(u"maintenance_mode"));
  s.leagueAdmin = isTrue(object->value(u"is_league_admin"));
  const QJsonObject health = object->value(u"health").toObject();
  s.lastResultsFetch = readLocalDateTime(health.value(u"last_results_fetch"));
  s.lastRiderDataRun = readLocalDateTime(health.value(u"last_rider_data_run"));
  s.available = true;
  return s;
}

// Source and action fall back to an empty string, while the names and the reason stay optional, so
// a caller can tell that they were absent or blank. Details that are not an object become an empty
// one.
AuditEntry AuditEntry::fromJson(const QJsonObject& row) {
  AuditEntry e;
  e.at = readLocalDateTime(row.value(u"at"));
  // Keeps the timestamp exactly as it was sent, next to the parsed one. QDateTime holds nothing
  // finer than milliseconds, so a time ending in .123456 survives in full only in this text.
  if (row.value(u"at").isString()) e.atText = row.value(u"at").toString();
  e.source = nonBlank(row.value(u"source")).value_or(QString());
  e.action = nonBlank(row.value(u"action")).value_or(QString());
  e.actorName = nonBlank(row.value(u"actor_name"));
  e.riderName = nonBlank(row.value(u"rider_name"));
  e.teamName = nonBlank(row.value(u"team_name"));
  e.reason = nonBlank(row.value(u"reason"));
  e.details = row.value(u"details").toObject();
  return e;
}

QList<AuditEntry> AuditEntry::listFromJson(const QJsonValue& answer) {
  QList<AuditEntry> out;
  for (const QJsonObject& row : adminList(answer)) out.append(fromJson(row));
  return out;
}

// The one shared object is built on first use and lives until the program exits, so tasks started
// from its methods do not outlive it while the program runs.
AdminConsoleApi& AdminConsoleApi::instance() {
  static AdminConsoleApi api;
  return api;
}

// The parameters are taken by value on purpose: the wrappers below are not coroutines and return
// this task at once, when their own arguments and temporaries are already gone. As references they
// would dangle after the first suspension. The answer is dropped, but an exception from rpc still
// reaches whoever awaits.
QCoro::Task<> AdminConsoleApi::call(QString function, QJsonObject args) const {
  co_await SupabaseService::client().rpc(std::move(function), std::move(args));
}

// An answer that is not an object becomes an empty one, so a caller cannot tell null from {} here.
QCoro::Task<QJsonObject> AdminConsoleApi::callMap(QString function, QJsonObject args) const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(std::move(function), std::move(args));
  co_return adminMap(answer).value_or(QJsonObject{});
}

QCoro::Task<QList<QJsonObject>> AdminConsoleApi::callList(QString function, QJsonObject args) const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(std::move(function), std::move(args));
  co_return adminList(answer);
}

QCoro::Task<ConsoleSummary> AdminConsoleApi::summary() const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_admin_console_summary"));
  co_return ConsoleSummary::fromJson(answer);
}

// The cursor is converted to UTC before it is written, so 14:00 at +02:00 is sent as
// 12:00:00.000Z. Without the conversion a local QDateTime would be written with no offset, and the
// receiver could take it for another moment.
static QJsonObject auditFeedArgs(int limit, const std::optional<QDateTime>& before, const std::optional<QString>& query) {
  return QJsonObject{{"p_limit", limit},
                     {"p_before", before ? QJsonValue(before->toUTC().toString(Qt::ISODateWithMs))
                                         : QJsonValue(QJsonValue::Null)},
                     {"p_query", orNull(query)}};
}

QCoro::Task<QList<AuditEntry>> AdminConsoleApi::auditFeed(int limit, std::optional<QDateTime> before,
                                                          std::optional<QString> query) const {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_admin_audit_feed"), auditFeedArgs(limit, before, query));
  co_return AuditEntry::listFromJson(answer);
}

// Differs from auditFeed in taking the cursor as text and sending it unchanged. A row's atText can
// therefore be passed back with its full precision, where a trip through QDateTime would cut it to
// milliseconds.
QCoro::Task<QList<AuditEntry>> AdminConsoleApi::auditFeedPage(int limit, std::optional<QString> beforeAt,
                                                              std::optional<QString> query) const {
  const QJsonObject args{{"p_limit", limit}, {"p_before", orNull(beforeAt)}, {"p_query", orNull(query)}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_admin_audit_feed"), args);
  co_return AuditEntry::listFromJson(answer);
}

QCoro::Task<QJsonObject> AdminConsoleApi::moderation() const {
  return callMap(QStringLiteral("fn_admin_moderation_overview"), {});
}
QCoro::Task<QJsonObject> AdminConsoleApi::privacy() const {
  return callMap(QStringLiteral("fn_admin_privacy_queue"), {});
}
QCoro::Task<> AdminConsoleApi::cancelErasure(QString riderId, QString reason) const {
  return call(QStringLiteral("fn_admin_cancel_erasure"), {{"p_rider", riderId}, {"p_reason", reason}});
}
QCoro::Task<QList<QJsonObject>> AdminConsoleApi::callKeys(bool includeRevoked) const {
  return callList(QStringLiteral("fn_admin_call_keys"), {{"p_include_revoked", includeRevoked}});
}
QCoro::Task<> AdminConsoleApi::revokeCallKey(QString keyId, QString reason) const {
  return call(QStringLiteral("fn_admin_revoke_call_key"), {{"p_key", keyId}, {"p_reason", reason}});
}
QCoro::Task<QList<QJsonObject>> AdminConsoleApi::appFlags() const {
  return callList(QStringLiteral("fn_admin_app_flags"), {});
}
// The flag has three states: true, false and no value. No value is sent as null, so it must not be
// folded into false.
QCoro::Task<> AdminConsoleApi::setAppFlag(QString key, std::optional<bool> enabled, QString reason) const {
  return call(QStringLiteral("fn_admin_set_app_flag"),
              {{"p_key", key},
               {"p_enabled", enabled ? QJsonValue(*enabled) : QJsonValue(QJsonValue::Null)},
               {"p_reason", reason}});
}
QCoro::Task<QList<QJsonObject>> AdminConsoleApi::jobs() const {
  return callList(QStringLiteral("fn_admin_jobs_health"), {});
}
QCoro::Task<> AdminConsoleApi::runJob(QString job, QString reason) const {
  return call(QStringLiteral("fn_admin_run_job"), {{"p_job", job}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::setJobActive(QString job, bool active, QString reason) const {
  return call(QStringLiteral("fn_admin_set_job_active"), {{"p_job", job}, {"p_active", active}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::retireNews(QString articleId, QString reason) const {
  return call(QStringLiteral("fn_admin_retire_news"), {{"p_article", articleId}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::retireAnnouncement(QString announcementId, QString reason) const {
  return call(QStringLiteral("fn_admin_retire_announcement"), {{"p_id", announcementId}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::setMaintenanceMode(bool on, QString reason) const {
  return call(QStringLiteral("fn_admin_set_maintenance_mode"), {{"p_on", on}, {"p_reason", reason}});
}
// The keys have no "p_" prefix because this is the body of an edge function call, not the named
// arguments of a database function. signUp picks the kind: true sends "signup", false sends
// "recovery".
static QJsonObject authMailBody(const QString& riderId, const QString& reason, bool signUp) {
  return QJsonObject{{"rider_id", riderId},
                     {"kind", signUp ? QStringLiteral("signup") : QStringLiteral("recovery")},
                     {"reason", reason}};
}

QCoro::Task<> AdminConsoleApi::sendAuthMail(QString riderId, QString reason, bool signUp) const {
  const QJsonObject body = authMailBody(riderId, reason, signUp);
  co_await SupabaseService::client().functions().invoke(QStringLiteral("admin-auth-mail"), body);
}
// The riders array is passed on as given, in the caller's order; neither its length nor its
// entries are checked here.
QCoro::Task<> AdminConsoleApi::setLineup(QString stageId, QString teamId, QJsonArray riders, QString reason) const {
  return call(QStringLiteral("fn_admin_set_lineup"),
              {{"p_stage", stageId}, {"p_team", teamId}, {"p_riders", riders}, {"p_reason", reason}});
}
// The duration is fixed at 60 minutes, which is the hour that AssistLineupTool describes; callers
// cannot choose another.
QCoro::Task<> AdminConsoleApi::unlockLineup(QString stageId, QString teamId, QString reason) const {
  return call(QStringLiteral("fn_admin_unlock_lineup"),
              {{"p_stage", stageId}, {"p_team", teamId}, {"p_reason", reason}, {"p_minutes", 60}});
}
// dryRun is only passed on as "p_dry_run". Trial and real run take the same path here and return
// the same kind of object, so the caller has to remember which one it asked for.
QCoro::Task<QJsonObject> AdminConsoleApi::ingestZrlResults(QString eventId, QJsonArray rows, QString reason,
                                                           bool dryRun) const {
  return callMap(QStringLiteral("fn_admin_ingest_zrl_results"),
                 {{"p_event", eventId}, {"p_rows", rows}, {"p_reason", reason}, {"p_dry_run", dryRun}});
}
QCoro::Task<QJsonObject> AdminConsoleApi::ingestZrlStandings(QString seasonId, QJsonArray rows, QString reason,
                                                             bool dryRun) const {
  return callMap(QStringLiteral("fn_admin_ingest_zrl_standings"),
                 {{"p_season", seasonId}, {"p_rows", rows}, {"p_reason", reason}, {"p_dry_run", dryRun}});
}
// dryRun and force are independent flags and are sent just as given. They are neighbouring
// booleans, so swapping them at a call would still compile.
QCoro::Task<QJsonObject> AdminConsoleApi::eraseRider(QString riderId, QString reason, bool dryRun, bool force) const {
  return callMap(QStringLiteral("fn_admin_erase_rider"),
                 {{"p_rider", riderId}, {"p_reason", reason}, {"p_dry_run", dryRun}, {"p_force", force}});
}
// The order of the two ids matters: the first goes out as "p_keep", the second as "p_dup". Both
// are plain strings, so the compiler will not notice if they are exchanged.
QCoro::Task<QJsonObject> AdminConsoleApi::mergeRiders(QString keepId, QString duplicateId, QString reason,
                                                      bool dryRun) const {
  return callMap(QStringLiteral("fn_admin_merge_riders"),
                 {{"p_keep", keepId}, {"p_dup", duplicateId}, {"p_reason", reason}, {"p_dry_run", dryRun}});
}
QCoro::Task<> AdminConsoleApi::setSupportRole(QString riderId, bool on, QString reason) const {
  return call(QStringLiteral("fn_admin_set_support_role"), {{"p_rider", riderId}, {"p_on", on}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::dissolveTeam(QString teamId, QString reason) const {
  return call(QStringLiteral("fn_admin_dissolve_team"), {{"p_team", teamId}, {"p_reason", reason}});
}
QCoro::Task<> AdminConsoleApi::resetTeamIdentity(QString teamId, QString reason) const {
  return call(QStringLiteral("fn_admin_reset_team_identity"), {{"p_team", teamId}, {"p_reason", reason}});
}
QCoro::Task<QJsonObject> AdminConsoleApi::awardSeasonTrophies(QString seasonId, QString reason, bool dryRun) const {
  return callMap(QStringLiteral("fn_admin_award_season_trophies"),
                 {{"p_season", seasonId}, {"p_reason", reason}, {"p_dry_run", dryRun}});
}
QCoro::Task<QJsonObject> AdminConsoleApi::rescoreSeason(QString seasonId, QString reason, bool dryRun) const {
  return callMap(QStringLiteral("fn_admin_rescore_season"),
                 {{"p_season", seasonId}, {"p_reason", reason}, {"p_dry_run", dryRun}});
}
QCoro::Task<QJsonObject> AdminConsoleApi::resultsStatus() const {
  return callMap(QStringLiteral("fn_admin_results_status"), {});
}
QCoro::Task<QList<QJsonObject>> AdminConsoleApi::zrlOverview() const {
  return callList(QStringLiteral("fn_admin_zrl_overview"), {});
}
QCoro::Task<QJsonObject> AdminConsoleApi::honours() const {
  return callMap(QStringLiteral("fn_admin_honours"), {});
}
QCoro::Task<> AdminConsoleApi::setTrophyRetracted(QString trophyId, bool retracted, QString reason) const {
  return call(QStringLiteral("fn_admin_set_trophy_retracted"),
              {{"p_trophy", trophyId}, {"p_retracted", retracted}, {"p_reason", reason}});
}
// Hands back the raw JSON answer, so the caller must check its type, for example with adminInt or
// adminMap. No reason is sent with this action, and an empty rider list goes out as an empty
// array.
QCoro::Task<QJsonValue> AdminConsoleApi::grantSpecialKit(QString kitId, QStringList riderIds) const {
  return SupabaseService::client().rpc(QStringLiteral("fn_admin_grant_special_kit"),
                                       {{"p_kit", kitId}, {"p_riders", QJsonArray::fromStringList(riderIds)}});
}
// The season is always sent as an explicit null, as this method has no parameter for it. The
// answer is returned unread, as in grantSpecialKit.
QCoro::Task<QJsonValue> AdminConsoleApi::nudgeZwiftIds() const {
  return SupabaseService::client().rpc(QStringLiteral("fn_admin_nudge_zwift_ids"),
                                       {{"p_season", QJsonValue(QJsonValue::Null)}});
}

}  // namespace qor
