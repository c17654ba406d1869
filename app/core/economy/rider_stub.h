#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// A short rider record for pickers and lists.
struct RiderStub {
  QString id;
  QString displayName = QStringLiteral("(unknown)");
  // Kept as the backend sent it: an integer or a real number.
  QJsonValue zrs = QJsonValue(0);
  std::optional<QString> location;
  std::optional<bool> isFreeAgent;
  // False only when the row carries "zwift_id" with no value: a read that
  // does not ask for the column (the team roster) yields riders that have one.
  bool hasZwiftId = true;

  static RiderStub fromMap(const QJsonObject& row);
  double zrsValue() const { return zrs.toDouble(); }
};

}  // namespace qor
