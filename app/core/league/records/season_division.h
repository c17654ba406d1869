#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One division of a standings answer.
struct SeasonDivision {
  QString id;
  QString name = QStringLiteral("Division");
  int tier = 0;

  // None when the object has no text "id"; throws RecordFormatError for a
  // "name" or "tier" of the wrong JSON type.
  static std::optional<SeasonDivision> fromJson(const QJsonObject& json);

  bool operator==(const SeasonDivision&) const = default;
};

}  // namespace qor
