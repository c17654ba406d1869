#pragma once

#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/league/records/league_season.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What one data hub load read.
struct DataHubData {
  std::optional<QString> riderId;  // none when signed out
  std::optional<LeagueSeason> season;
  QList<JerseyStandingRow> gcRows;  // the answer's order; empty without a season
  std::optional<QString> divisionId;
  std::optional<QString> latestStageId;
  std::optional<QString> latestStageName;
  std::optional<QJsonObject> condition;
};

// The latest scored stage's label: its name, or "Stage <n>" when the name is missing or empty.
QString dataHubStageName(const QJsonObject& stage);
// A condition value as shown: rounded half away from zero, "—" when missing or no number.
QString conditionValueText(const QJsonValue& value);

}  // namespace qor
