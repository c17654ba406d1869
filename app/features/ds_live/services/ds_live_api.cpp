/*
 * Calls the backend's procedures for the live race view, the rider's sharing choice and the race
 * summaries, and turns their JSON answers into typed values. Each call awaits one rpc on the
 * client given to the object, or on the app's shared client when there is none. Where a race may
 * have no live data, certain backend error codes become an empty result, while other errors reach
 * the caller. The sharing calls catch nothing, so a failure there is never mistaken for "not
 * sharing".
 */
#include "app/features/ds_live/services/ds_live_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/config/app_flags.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/checked_number.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// Only a JSON number counts: the string "250" gives none, and 249.8 is cut to 249 rather than
// rounded.
std::optional<int> wholeOf(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  return truncateChecked<int>(v.toDouble(), OutOfRange::refuse);
}

std::optional<QString> textOf(const QJsonValue& v) {
  return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Sharing must be stated by a boolean true. A missing field, 1 or "true" reads as not sharing, as
// does an answer that is no object.
bool shareOf(const QJsonValue& answer) {
  return answer.isObject() && answer.toObject().value(QStringLiteral("share_live")) == QJsonValue(true);
}

// P0002 is PL/pgSQL's no_data_found and counts only when the caller asks for it. PGRST202
// (PostgREST) and 42883 (PostgreSQL) both report an unknown function.
bool isAbsence(const backend::RestError& e, bool noDataToo) {
  return (noDataToo && e.code() == u"P0002") || e.code() == u"PGRST202" || e.code() == u"42883";
}

}  // namespace

// A row needs a string race_id, or it gives none. Other fields with the wrong type are left unset
// without costing the row.
std::optional<LiveRaceSummary> LiveRaceSummary::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject row = value.toObject();
  const QJsonValue raceId = row.value(QStringLiteral("race_id"));
  if (!raceId.isString()) return std::nullopt;
  LiveRaceSummary s;
  s.raceId = raceId.toString();
  if (const std::optional<QString> kind = textOf(row.value(QStringLiteral("race_kind")))) s.raceKind = *kind;
  s.name = textOf(row.value(QStringLiteral("name")));
  s.avgW = wholeOf(row.value(QStringLiteral("avg_w")));
  s.npW = wholeOf(row.value(QStringLiteral("np_w")));
  s.maxW = wholeOf(row.value(QStringLiteral("max_w")));
  s.avgHr = wholeOf(row.value(QStringLiteral("avg_hr")));
  s.maxHr = wholeOf(row.value(QStringLiteral("max_hr")));
  s.avgCadence = wholeOf(row.value(QStringLiteral("avg_cadence")));
  s.wbalMinPct = wholeOf(row.value(QStringLiteral("wbal_min_pct")));
  s.finishPos = wholeOf(row.value(QStringLiteral("finish_pos")));
  s.zoneBasis = textOf(row.value(QStringLiteral("zone_basis")));
  const QJsonValue zones = row.value(QStringLiteral("zone_s"));
  if (zones.isArray() && zones.toArray().size() == 5) {
    // An entry that is no number becomes 0 instead of being skipped, so later zones keep their
    // positions: [60, null, 30, 0, 0] is read as 60, 0, 30, 0, 0.
    for (const QJsonValue& z : zones.toArray()) s.zoneS.append(z.isDouble() ? z.toDouble() : 0.0);
  }
  return s;
}

DsLiveApi::~DsLiveApi() = default;

DsLiveApi& DsLiveApi::instance() {
  return Instance<DsLiveApi, SupabaseDsLiveApi>::get();
}

void DsLiveApi::setInstanceForTesting(DsLiveApi* api) {
  Instance<DsLiveApi, SupabaseDsLiveApi>::setForTesting(api);
}

LiveSummaryApi::~LiveSummaryApi() = default;

LiveSummaryApi& LiveSummaryApi::instance() {
  return Instance<LiveSummaryApi, SupabaseLiveSummaryApi>::get();
}

void LiveSummaryApi::setInstanceForTesting(LiveSummaryApi* api) {
  Instance<LiveSummaryApi, SupabaseLiveSummaryApi>::setForTesting(api);
}

backend::BackendClient& SupabaseDsLiveApi::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<std::optional<DsLiveContext>> SupabaseDsLiveApi::context(RaceDayKind kind, QString raceId) {
  const QJsonObject args{{QStringLiteral("p_kind"), raceDayKindName(kind)}, {QStringLiteral("p_race"), raceId}};
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_ds_live_context"), args);
  } catch (const backend::RestError& e) {
    // No such data, or a backend without the procedure: a race without a live view.
    if (!isAbsence(e, true)) throw;
    co_return std::nullopt;
  }
  co_return DsLiveContext::fromJson(answer);
}

QCoro::Task<bool> SupabaseDsLiveApi::myShare() {
  const QJsonValue answer = co_await client().rpc(QStringLiteral("fn_my_live_share"));
  co_return shareOf(answer);
}

QCoro::Task<bool> SupabaseDsLiveApi::setShare(bool share) {
  const QJsonObject args{{QStringLiteral("p_share"), share},
                         {QStringLiteral("p_version"), QString::fromLatin1(kShareVersion)}};
  // The result is the state the backend answers with, which need not be the one asked for.
  const QJsonValue answer = co_await client().rpc(QStringLiteral("fn_set_live_share"), args);
  co_return shareOf(answer);
}

backend::BackendClient& SupabaseLiveSummaryApi::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<QList<LiveRaceSummary>> SupabaseLiveSummaryApi::team(QString raceKind, QString raceId) {
  const QJsonObject args{{QStringLiteral("p_kind"), raceKind}, {QStringLiteral("p_race"), raceId}};
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_team_live_summaries"), args);
  } catch (const backend::RestError& e) {
    // After an absence the answer is still null, and toArray() of that is empty, so the caller
    // gets an empty list.
    if (!isAbsence(e, true)) throw;
  }
  QList<LiveRaceSummary> out;
  // An unreadable row is dropped and the others are kept.
  for (const QJsonValue& row : answer.toArray())
    if (std::optional<LiveRaceSummary> s = LiveRaceSummary::fromJson(row)) out.append(std::move(*s));
  co_return out;
}

QCoro::Task<std::optional<LiveRaceSummary>> SupabaseLiveSummaryApi::mine(QString raceKind, QString raceId) {
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_my_live_summaries"));
  } catch (const backend::RestError& e) {
    // "No data" is no absence here: the procedure answers an empty list for that.
    if (!isAbsence(e, false)) throw;
    co_return std::nullopt;
  }
  for (const QJsonValue& row : answer.toArray()) {
    std::optional<LiveRaceSummary> s = LiveRaceSummary::fromJson(row);
    // The procedure is called without arguments, so the race is picked here. Id and kind must both
    // match, and the first such row wins.
    if (s && s->raceId == raceId && s->raceKind == raceKind) co_return s;
  }
  co_return std::nullopt;
}

bool dsLiveEnabled() {
  return AppFlags::instance().isOn(AppFlag::dsLive);
}

}  // namespace qor
