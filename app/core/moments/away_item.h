#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One line of the while-away digest: a moment that was not shown.
struct AwayItem {
  QString key;  // the once-key of the moment it stands for
  QString label;
  std::optional<QString> route;
  QDateTime at;  // local time it was filed

  // {"k", "l", "r", "a"}; "a" is ISO-8601 text.
  QJsonObject toJson() const;
  // None unless "k" and "l" are texts and "a" parses as a date-time.
  static std::optional<AwayItem> fromJson(const QJsonValue& json);

  bool operator==(const AwayItem&) const = default;
};

}  // namespace qor
