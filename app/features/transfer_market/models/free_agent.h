#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of the free-agent market ("riders" where "is_free_agent").
struct FreeAgent {
  QString riderId;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> avatarUrl;
  std::optional<double> zrs;
  std::optional<QString> location;
  std::optional<QString> specialtyLabel;  // none for an unknown word

  // "id" is required; a value of the wrong type fails (RecordFormatError).
  static FreeAgent fromMap(const QJsonObject& row);
  bool operator==(const FreeAgent&) const = default;
};

}  // namespace qor
