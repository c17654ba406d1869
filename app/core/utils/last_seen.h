#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of "rider_last_seen": the exact time when the rider shares it,
// else a coarse bucket ("just_now", "today", "this_week", "this_month",
// "older", "never").
struct RiderLastSeen {
  std::optional<QDateTime> exactLastSeenAt;  // as parsed: UTC fields when the text had a zone
  std::optional<QString> coarseBucket;

  // Reads "exact_last_seen_at" (ISO-8601 text) and "coarse_bucket" (text);
  // anything else reads as absent.
  static RiderLastSeen fromJson(const QJsonObject& row);

  bool operator==(const RiderLastSeen&) const = default;
};

// "Active now", "Active today", "Active this week", "Active this month",
// "Inactive"; nothing for "never", unknown buckets and none.
std::optional<QString> formatLastSeenCoarse(const std::optional<QString>& bucket);

// "Just now", "12 min ago", "3h ago", "Yesterday", "4 days ago", "Mar 5" or
// "Mar 5, 2024", measured from the clock's now in local time.
QString formatLastSeenExact(const QDateTime& time);

// "a moment ago", "a minute ago", "5 minutes ago", "about an hour ago",
// "3 hours ago", "a day ago", "4 days ago", "about a month ago", "2 months
// ago", "about a year ago", "3 years ago"; a moment after `now` reads "a
// moment ago".
QString timeAgoText(const QDateTime& when, const QDateTime& now);

// The exact text when there is an exact time, else the coarse one.
std::optional<QString> formatLastSeen(const std::optional<QDateTime>& exact, const std::optional<QString>& bucket);

}  // namespace qor
