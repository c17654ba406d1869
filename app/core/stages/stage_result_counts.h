#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// A count of an admin answer: absent or null is 0, a number is truncated
// toward zero (and saturates at the 64-bit range); any other JSON type is a
// malformed answer and throws RecordFormatError.
qint64 readIntOrZero(const QJsonValue& value);

// The counts of a stage's stored result rows.
struct StageResultCounts {
  qint64 rows = 0;
  qint64 linked = 0;
  qint64 unassigned = 0;
  qint64 unverified = 0;
  qint64 unscored = 0;

  // Each count through readIntOrZero; none gives all zero.
  static StageResultCounts fromMap(const std::optional<QJsonObject>& map);
  // "No results", or "12 results · 10 linked · 1 unassigned · 2 unscored".
  QString summary() const;

  bool operator==(const StageResultCounts&) const = default;
};

}  // namespace qor
