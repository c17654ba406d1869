/*
 * Reads the Today list through one backend procedure and snoozes items through another. fetch()
 * sends the answer through readTodayItems, itemsFromRows and fromRow, where one malformed row
 * fails the whole list, and its errors reach the caller. snooze() turns its errors into false
 * instead.
 */
#include "app/core/team/today_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

namespace {

constexpr char16_t kArea[] = u"Today";

QString requiredText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1StringView(key));
  // Only presence and type are tested, so an empty text passes.
  if (!value.isString()) throw RecordFormatError(QStringLiteral("today item: ") + QLatin1StringView(key));
  return value.toString();
}

QDateTime sortTime(const QJsonValue& value) {
  // A missing or unreadable time does not reject the item; it counts as now.
  if (auto parsed = readDateTime(value)) return *parsed;
  return clock().nowDateTime();
}

}  // namespace

TodayTier tierFromString(const QString& word) {
  if (word == u"urgent") return TodayTier::urgent;
  if (word == u"actionable") return TodayTier::actionable;
  return TodayTier::awareness;
}

TodayItem TodayItem::fromRow(const QJsonObject& row) {
  TodayItem item;
  item.itemKey = requiredText(row, "item_key");
  // An unknown word becomes awareness, but a missing tier still throws.
  item.tier = tierFromString(requiredText(row, "tier"));
  item.iconKey = requiredText(row, "icon_key");
  item.title = requiredText(row, "title");
  const QJsonValue subtitle = row.value(u"subtitle");
  if (subtitle.isString()) {
    item.subtitle = subtitle.toString();
  } else if (!subtitle.isUndefined() && !subtitle.isNull()) {
    // Absent and null both leave the subtitle unset; a number or an object ends up here and
    // rejects the row.
    throw RecordFormatError(QStringLiteral("today item: subtitle"));
  }
  item.ctaLabel = requiredText(row, "cta_label");
  item.ctaRoute = requiredText(row, "cta_route");
  item.sortAt = sortTime(row.value(u"sort_at"));
  return item;
}

QList<TodayItem> TodayService::itemsFromRows(const QJsonArray& rows) {
  QList<TodayItem> items;
  items.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    if (!row.isObject()) throw RecordFormatError(QStringLiteral("today item: expected an object"));
    items.append(TodayItem::fromRow(row.toObject()));
  }
  return items;
}

namespace {

// The rider's items as the procedure answers them; a null answer is none.
QCoro::Task<QList<TodayItem>> readTodayItems(QJsonObject args) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_today_items_for_rider"), args);
  // Null has to be tested before the list check, which would otherwise throw for it.
  if (answer.isNull() || answer.isUndefined()) co_return QList<TodayItem>();
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_today_items_for_rider: expected a list"));
  co_return TodayService::itemsFromRows(answer.toArray());
}

}  // namespace

QCoro::Task<QList<TodayItem>> TodayService::fetch() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return QList<TodayItem>();
  QJsonObject args;
  args.insert(QStringLiteral("p_rider_id"), user->id);
  // settle() hands the failure over as a value, so a failed call, a wrong shape and a bad row all
  // pass through the one log line below before being thrown again.
  Settled<QList<TodayItem>> read = co_await settle(readTodayItems(std::move(args)));
  if (read.failure) {
    log(kArea, QStringLiteral("fetching fn_today_items_for_rider: ") + errorText(read.failure));
    std::rethrow_exception(read.failure);
  }
  co_return std::move(*read.value);
}

QCoro::Task<bool> TodayService::snooze(QString itemKey, std::optional<std::chrono::hours> duration) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_item_key"), itemKey);
    // The argument is sent either way: a duration of 24 hours goes out as the number 24, no
    // duration as null.
    args.insert(QStringLiteral("p_duration_hours"),
                duration ? QJsonValue(qint64(duration->count())) : QJsonValue(QJsonValue::Null));
    co_await SupabaseService::client().rpc(QStringLiteral("fn_snooze_today_item"), args);
    // The answer itself is not looked at; a call that did not throw counts as taken.
    co_return true;
  } catch (...) {
    log(kArea, QStringLiteral("snoozing today item ") + itemKey + QStringLiteral(": ") +
                      errorText(std::current_exception()));
  }
  co_return false;
}

}  // namespace qor
