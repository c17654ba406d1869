#include "app/core/utils/last_seen.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "lib/base/clock.h"

namespace qor {

RiderLastSeen RiderLastSeen::fromJson(const QJsonObject& row) {
  RiderLastSeen out;
  out.exactLastSeenAt = readDateTime(row.value(u"exact_last_seen_at"));
  const QJsonValue bucket = row.value(u"coarse_bucket");
  if (bucket.isString()) out.coarseBucket = bucket.toString();
  return out;
}

std::optional<QString> formatLastSeenCoarse(const std::optional<QString>& bucket) {
  if (!bucket) return std::nullopt;
  if (*bucket == u"just_now") return QStringLiteral("Active now");
  if (*bucket == u"today") return QStringLiteral("Active today");
  if (*bucket == u"this_week") return QStringLiteral("Active this week");
  if (*bucket == u"this_month") return QStringLiteral("Active this month");
  if (*bucket == u"older") return QStringLiteral("Inactive");
  return std::nullopt;
}

QString formatLastSeenExact(const QDateTime& time) {
  const QDateTime now = qor::clock().nowDateTime().toLocalTime();
  const qint64 ms = time.msecsTo(now);
  if (ms < 60 * 1000) return QStringLiteral("Just now");
  const qint64 minutes = ms / (60 * 1000);
  if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min ago");
  // Calendar days between today and the date held in the time's own fields
  // (a time read with a zone designator keeps UTC fields). A date after
  // today, possible only across zones, counts as today.
  const qint64 days = time.date().daysTo(now.date());
  if (days <= 0) return QString::number(minutes / 60) + QStringLiteral("h ago");
  if (days == 1) return QStringLiteral("Yesterday");
  if (days > 6) {
    QString text = monthAbbreviation(time.date().month()) + u' ' + QString::number(time.date().day());
    if (time.date().year() != now.date().year()) text += QStringLiteral(", ") + QString::number(time.date().year());
    return text;
  }
  return QString::number(days) + QStringLiteral(" days ago");
}

std::optional<QString> formatLastSeen(const std::optional<QDateTime>& exact, const std::optional<QString>& bucket) {
  if (exact && exact->isValid()) return formatLastSeenExact(*exact);
  return formatLastSeenCoarse(bucket);
}

}  // namespace qor
