/*
 * Reads and changes weekday races through the Supabase client, with table queries for race lists
 * and a rider's entries, and server procedures for counts, saving, cancelling and settling. Each
 * of those three writes takes the same path: build the arguments, run a helper that checks the
 * shape of the answer, and wrap it in logged, which records a failure and passes it on. An answer
 * of the wrong shape is no failure but comes back empty. Draft validation is a separate step that
 * saveEvent does not run itself.
 */
#include "app/features/open_races/services/weekday_race_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/formatters.h"
#include "app/core/economy/race_refs.h"
#include "app/core/backend/paged_reads.h"
#include "lib/backend/rest_table.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

#include <cmath>

namespace qor {

using backend::Order;

namespace {

constexpr char16_t kArea[] = u"WeekdayRaceService";
// Ids per request: an in(...) filter of uuids stays well inside a URL, and
// one batch's answer well inside the row cap.
constexpr qsizetype kIdBatch = 100;

// Normalises to UTC, so 20:05 at UTC+2 is sent as 18:05:00.000Z and compares correctly whatever
// zone the caller used.
QString utcText(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

// The last batch takes what is left: 250 ids give 100, 100 and 50. An empty list gives no batches,
// hence no requests.
QList<QStringList> batches(const QStringList& ids) {
  QList<QStringList> out;
  for (qsizetype i = 0; i < ids.size(); i += kIdBatch) out.append(ids.mid(i, kIdBatch));
  return out;
}

// Anything but an array reads as no races, and rows that are not objects are skipped.
QList<Race> racesOf(const QJsonValue& rows) {
  QList<Race> races;
  for (const QJsonValue& row : rows.toArray())
    if (row.isObject()) races.append(Race::fromMap(row.toObject()));
  return races;
}

// Logs and rethrows the same exception, so callers still have to handle the failure. Both
// parameters are taken by value and live in the coroutine for as long as the work is pending.
template <class T>
QCoro::Task<T> logged(QString operation, QCoro::Task<T> work) {
  try {
    co_return co_await std::move(work);
  } catch (const std::exception& e) {
    log(kArea, operation + QStringLiteral(" failed: ") + errorText(e));
    throw;
  }
}

// Logs only the kind of answer, not its content; whatever is neither null nor a list is called a
// value.
void logOddAnswer(const QString& operation, const QJsonValue& answer) {
  // The write went through: the caller reloads rather than offering it again.
  log(kArea, operation + QStringLiteral(" answered an unexpected ") +
                 QString::fromLatin1(answer.isNull() ? "null" : answer.isArray() ? "list" : "value") +
                 QStringLiteral("; read as empty"));
}

QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

QCoro::Task<QString> saveCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_save_weekday_event"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  if (answer.isString()) co_return answer.toString();
  logOddAnswer(QStringLiteral("saveEvent"), answer);
  co_return QString();
}

QCoro::Task<std::optional<qint64>> cancelCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_cancel_race"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // JSON numbers arrive as doubles. The bounds keep the cast defined and stay below 2^53 (about
  // 9.007e15), up to which whole doubles are exact. So 250 comes back as 250, while -1 or an
  // infinite value is logged and read as none.
  if (answer.isDouble() && std::isfinite(answer.toDouble()) && answer.toDouble() >= 0 && answer.toDouble() < 9e15)
    co_return qint64(answer.toDouble());
  logOddAnswer(QStringLiteral("cancelRace"), answer);
  co_return std::nullopt;
}

QCoro::Task<QJsonObject> settleCall(QJsonObject args) {
  auto pending = call(QStringLiteral("settle_race_prize_pool"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  if (answer.isObject()) co_return answer.toObject();
  logOddAnswer(QStringLiteral("settle"), answer);
  co_return QJsonObject();
}

// An unset value is sent as an explicit null, so the argument is still present in the call.
QJsonValue orNull(const std::optional<qint64>& value) {
  return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// Unset fields are left out rather than sent as null, unlike the arguments in saveEvent; a draft
// with no route details gives an empty object.
QJsonObject WeekdayEventDraft::routeJson() const {
  QJsonObject route;
  if (world) route.insert(QStringLiteral("world"), *world);
  if (routeName) route.insert(QStringLiteral("route_name"), *routeName);
  if (laps) route.insert(QStringLiteral("laps"), double(*laps));
  if (distanceKm) route.insert(QStringLiteral("distance_km"), *distanceKm);
  if (elevationM) route.insert(QStringLiteral("elevation_m"), double(*elevationM));
  if (routeUrl) route.insert(QStringLiteral("route_url"), *routeUrl);
  if (description) route.insert(QStringLiteral("description"), *description);
  return route;
}

// Returns the first problem found, or none for a valid draft. Passing now fixes the time the start
// is compared with; otherwise the app clock is read.
std::optional<QString> validateWeekdayDraft(const WeekdayEventDraft& draft, std::optional<QDateTime> now) {
  const QDateTime current = now.value_or(clock().nowDateTime());
  if (draft.name.trimmed().isEmpty()) return QStringLiteral("Event name is required");
  if (draft.categories.isEmpty()) return QStringLiteral("Pick at least one category");
  if (!draft.scheduledAt) return QStringLiteral("Start time is required");
  // Dereferencing relies on the check above. A start equal to the current time is refused.
  if (!(*draft.scheduledAt > current)) return QStringLiteral("Start time must be in the future");
  if (draft.entryFeeCredits < 0) return QStringLiteral("Entry fee cannot be negative");
  // The limit itself is allowed: 100000 passes, 100001 does not.
  if (draft.entryFeeCredits > 100000)
    return QStringLiteral("Entry fee cannot exceed ") + formatCredits(100000.0);
  if (draft.maxRiders && *draft.maxRiders < 1) return QStringLiteral("Max riders must be at least 1");
  if (draft.laps && *draft.laps < 1) return QStringLiteral("Laps must be at least 1");
  return std::nullopt;
}

WeekdayRaceService& WeekdayRaceService::instance() {
  static WeekdayRaceService service;
  return service;
}

// Strictly later than now, soonest first, so the cap of 60 cuts off the most distant races.
// Cancellation is not filtered here.
QCoro::Task<QList<Race>> WeekdayRaceService::upcoming() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("races"))
                          .select()
                          .eq(QStringLiteral("tier"), QStringLiteral("weekday_open"))
                          .gt(QStringLiteral("scheduled_at"), utcText(clock().nowDateTime()))
                          .order(QStringLiteral("scheduled_at"), Order::Asc)
                          .limit(60)
                          .execute();
  co_return racesOf(result.data);
}

// No list means all of the rider's races, while an empty list means none and sends no request. The
// set folds repeated rows for one race into one id.
QCoro::Task<QSet<QString>> WeekdayRaceService::myActiveRaceIds(QString riderId, std::optional<QStringList> among) {
  // The id breaks ties between rows of the same race; without a total order, reading page by page
  // could repeat or miss rows.
  const auto base = SupabaseService::client()
                        .from(QStringLiteral("race_entries"))
                        .select(QStringLiteral("race_id"))
                        .eq(QStringLiteral("rider_id"), riderId)
                        .is(QStringLiteral("cancelled_at"), backend::IsValue::Null)
                        .order(QStringLiteral("race_id"), Order::Asc)
                        .order(QStringLiteral("id"), Order::Asc);
  QList<backend::RestQuery> queries;
  if (!among) {
    queries.append(base);
  } else {
    for (const QStringList& batch : batches(*among)) queries.append(base.in(QStringLiteral("race_id"), batch));
  }
  QSet<QString> ids;
  for (const backend::RestQuery& query : queries) {
    const QJsonArray rows = co_await readAllPages(query);
    for (const QJsonValue& row : rows) {
      const QJsonValue id = row.toObject().value(u"race_id");
      if (id.isString()) ids.insert(id.toString());
    }
  }
  co_return ids;
}

QCoro::Task<QHash<QString, qint64>> WeekdayRaceService::entryCounts(QStringList raceIds) {
  QHash<QString, qint64> counts;
  for (const QStringList& batch : batches(raceIds)) {
    const QJsonObject args{{QStringLiteral("p_races"), QJsonArray::fromStringList(batch)}};
    auto pending = call(QStringLiteral("fn_race_entry_counts"), args);
    const QJsonValue answer = co_await std::move(pending);
    const QHash<QString, qint64> part = parseEntryCounts(answer, batch);
    // Inserting overwrites, so an id that falls into two batches keeps its count instead of
    // doubling it: 7 stays 7.
    for (auto it = part.cbegin(); it != part.cend(); ++it) counts.insert(it.key(), it.value());
  }
  co_return counts;
}

QCoro::Task<QList<Race>> WeekdayRaceService::forAdmin() {
  // 2592000 seconds are 30 days of 86400. There is no upper bound, so future races are included,
  // and the newest-first order makes the cap of 200 drop the oldest.
  const QDateTime from = clock().nowDateTime().addSecs(-2592000);
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("races"))
                          .select()
                          .eq(QStringLiteral("tier"), QStringLiteral("weekday_open"))
                          .gte(QStringLiteral("scheduled_at"), utcText(from))
                          .order(QStringLiteral("scheduled_at"), Order::Desc)
                          .limit(200)
                          .execute();
  co_return racesOf(result.data);
}

// Unset optional fields go out as null, and the name is trimmed just as validation reads it. An
// empty result means the save went through but its answer was not text; a failed call throws.
QCoro::Task<QString> WeekdayRaceService::saveEvent(WeekdayEventDraft draft) {
  QJsonObject args;
  args.insert(QStringLiteral("p_event_group"), draft.eventGroup ? QJsonValue(*draft.eventGroup) : QJsonValue());
  args.insert(QStringLiteral("p_name"), draft.name.trimmed());
  args.insert(QStringLiteral("p_scheduled_at"),
              draft.scheduledAt ? QJsonValue(utcText(*draft.scheduledAt)) : QJsonValue());
  args.insert(QStringLiteral("p_zp_event_id"), orNull(draft.zpEventId));
  args.insert(QStringLiteral("p_categories"), QJsonArray::fromStringList(draft.categories));
  args.insert(QStringLiteral("p_entry_fee_credits"), double(draft.entryFeeCredits));
  args.insert(QStringLiteral("p_max_riders"), orNull(draft.maxRiders));
  args.insert(QStringLiteral("p_min_division_tier"), orNull(draft.minDivisionTier));
  args.insert(QStringLiteral("p_route"), draft.routeJson());
  auto work = logged(QStringLiteral("saveEvent"), saveCall(std::move(args)));
  co_return co_await std::move(work);
}

// None means the cancellation went through without a usable number, so it is no reason to try
// again; a failed call throws instead.
QCoro::Task<std::optional<qint64>> WeekdayRaceService::cancelRace(QString raceId, QString reason) {
  QJsonObject args{{QStringLiteral("p_race"), raceId}, {QStringLiteral("p_reason"), reason}};
  auto work = logged(QStringLiteral("cancelRace"), cancelCall(std::move(args)));
  co_return co_await std::move(work);
}

// An empty object can likewise stand for an unexpected answer after a completed call, so callers
// should reload rather than settle again.
QCoro::Task<QJsonObject> WeekdayRaceService::settle(QString raceId) {
  QJsonObject args{{QStringLiteral("p_race"), raceId}};
  auto work = logged(QStringLiteral("settle"), settleCall(std::move(args)));
  co_return co_await std::move(work);
}

}  // namespace qor
