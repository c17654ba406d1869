#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of "stages".
struct LeagueStage {
  QString id;
  int stageNumber = 0;
  QString name;
  QDateTime raceDate;  // local time
  QString status = QStringLiteral("upcoming");
  std::optional<QString> world;

  // "id", "stage_number", "name" and "race_date" (an ISO-8601 text) are
  // required; "stage_type", "distance_km" and "elevation_m" must have their
  // types when present. Throws RecordFormatError otherwise.
  static LeagueStage fromJson(const QJsonObject& row);

  bool isCompleted() const { return status == QStringLiteral("completed"); }

  bool operator==(const LeagueStage&) const = default;
};

}  // namespace qor
