#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace qor {

// How soon an item wants the user: the Today list's sections, in this order.
enum class TodayTier { urgent, actionable, awareness };
// "urgent" and "actionable" by name; every other word is awareness.
TodayTier tierFromString(const QString& word);

// One thing that wants a decision or a look now; the backend decides every
// field and the order of the list.
struct TodayItem {
  QString itemKey;
  TodayTier tier = TodayTier::awareness;
  QString iconKey;
  QString title;
  std::optional<QString> subtitle;
  QString ctaLabel;
  QString ctaRoute;  // a location inside the app, as the backend names it
  QDateTime sortAt;

  // Throws RecordFormatError when a required text is missing or not a text,
  // or the subtitle is neither a text nor missing.
  static TodayItem fromRow(const QJsonObject& row);
  bool operator==(const TodayItem&) const = default;
};

// The signed-in user's Today list and its snoozes. No state of its own.
class TodayService {
 public:
  // "fn_today_items_for_rider" for the signed-in rider, in the answer's
  // order; empty and no call while signed out, empty for a null answer. Any
  // failure (the call, the shape, one bad row) is logged ("fetching
  // fn_today_items_for_rider") and thrown again.
  static QCoro::Task<QList<TodayItem>> fetch();
  static QList<TodayItem> itemsFromRows(const QJsonArray& rows);

  // "fn_snooze_today_item" with the key and the whole hours of `duration`
  // (null for none: "don't show again"); true once the backend took it. A
  // failure is logged ("snoozing today item <key>") and answers false.
  static QCoro::Task<bool> snooze(QString itemKey, std::optional<std::chrono::hours> duration);
};

}  // namespace qor
