#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One team in a standings table.
struct TeamStandingRow {
  QString teamId;
  QString teamName = QStringLiteral("Unknown");
  qint64 totalPoints = 0;
  int position = 0;
  std::optional<QString> divisionId;

  // None when the row has no text "team_id"; throws RecordFormatError for a
  // field of the wrong JSON type.
  static std::optional<TeamStandingRow> fromJson(const QJsonObject& json);
  // The same, but a missing "team_id" fails the read too.
  static TeamStandingRow fromJsonRequired(const QJsonObject& json);

  bool operator==(const TeamStandingRow&) const = default;
};

// The object elements of a standings list that have a text "team_id", in order.
QList<TeamStandingRow> teamStandingRowsFrom(const QJsonArray& rows);

}  // namespace qor
