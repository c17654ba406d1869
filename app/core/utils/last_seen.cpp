/*
 * Words how long ago something happened, in two separate ways. A rider's last-seen row is read
 * into an exact time and a coarse bucket, and formatLastSeen prefers the exact time and falls back
 * to the bucket. The exact wording takes its now from the shared clock and moves from elapsed
 * minutes to calendar days. timeAgoText works on elapsed time alone and gets its now from the
 * caller.
 */
#include "app/core/utils/last_seen.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "lib/base/clock.h"

#include <algorithm>
#include <cmath>

namespace qor {

RiderLastSeen RiderLastSeen::fromJson(const QJsonObject& row) {
  RiderLastSeen out;
  out.exactLastSeenAt = readDateTime(row.value(u"exact_last_seen_at"));
  const QJsonValue bucket = row.value(u"coarse_bucket");
  // The bucket is stored unchecked; a name the formatter does not know gives no text there.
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
  // A time in the future gives a negative difference and lands here too.
  if (ms < 60 * 1000) return QStringLiteral("Just now");
  const qint64 minutes = ms / (60 * 1000);
  if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min ago");
  // Calendar days between today and the date held in the time's own fields
  // (a time read with a zone designator keeps UTC fields). A date after
  // today, possible only across zones, counts as today.
  const qint64 days = time.date().daysTo(now.date());
  // Hours show only within the same date: at 01:00, a local time of 23:00 the evening before is
  // two hours old but reads "Yesterday".
  if (days <= 0) return QString::number(minutes / 60) + QStringLiteral("h ago");
  if (days == 1) return QStringLiteral("Yesterday");
  // From the seventh day on the date itself is shown. Seen on 3 January, 28 December is still "6
  // days ago", while 27 December gets its date, with the year because it differs.
  if (days > 6) {
    QString text = monthAbbreviation(time.date().month()) + u' ' + QString::number(time.date().day());
    if (time.date().year() != now.date().year()) text += QStringLiteral(", ") + QString::number(time.date().year());
    return text;
  }
  return QString::number(days) + QStringLiteral(" days ago");
}

std::optional<QString> formatLastSeen(const std::optional<QDateTime>& exact, const std::optional<QString>& bucket) {
  // An exact time that is present but invalid counts as none, so the bucket still gets its chance.
  if (exact && exact->isValid()) return formatLastSeenExact(*exact);
  return formatLastSeenCoarse(bucket);
}

QString timeAgoText(const QDateTime& when, const QDateTime& now) {
  // The clamp keeps a time after now at 0 seconds, the first phrase below.
  const double s = std::max<qint64>(0, when.msecsTo(now)) / 1000.0;
  const double m = s / 60, h = m / 60, d = h / 24;
  // Thresholds compare the unrounded values and rounding comes last. The plural phrases start at
  // 1.5 minutes, 1.5 hours, 2 days, 2 months and 2 years, so the number shown is at least 2.
  // Months count as 30 days and years as 365: 100 days reads "3 months".
  const auto n = [](double v) { return QString::number(std::llround(v)); };
  QString phrase;
  if (s < 45)
    phrase = QStringLiteral("a moment");
  else if (s < 90)
    phrase = QStringLiteral("a minute");
  else if (m < 45)
    phrase = n(m) + QStringLiteral(" minutes");
  else if (m < 90)
    phrase = QStringLiteral("about an hour");
  else if (h < 24)
    phrase = n(h) + QStringLiteral(" hours");
  else if (h < 48)
    phrase = QStringLiteral("a day");
  else if (d < 30)
    phrase = n(d) + QStringLiteral(" days");
  else if (d < 60)
    phrase = QStringLiteral("about a month");
  else if (d < 365)
    phrase = n(d / 30) + QStringLiteral(" months");
  else if (d / 365 < 2)
    phrase = QStringLiteral("about a year");
  else
    phrase = n(d / 365) + QStringLiteral(" years");
  return phrase + QStringLiteral(" ago");
}

}  // namespace qor
