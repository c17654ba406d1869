#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One rider in a jersey classification.
struct JerseyStandingRow {
  QString riderId;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> avatarUrl;
  QString jersey = QStringLiteral("yellow");
  double totalValue = 0;
  int position = 0;
  bool complete = true;

  // None when the row has no text "rider_id"; throws RecordFormatError for a
  // field of the wrong JSON type ("division_id" is checked, not kept).
  static std::optional<JerseyStandingRow> fromJson(const QJsonObject& json);

  bool operator==(const JerseyStandingRow&) const = default;
};

// The object elements of a jersey list that have a text "rider_id", in order.
QList<JerseyStandingRow> jerseyStandingRowsFrom(const QJsonArray& rows);

}  // namespace qor
