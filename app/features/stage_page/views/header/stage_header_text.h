#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include "app/core/lineups/lineup_records.h"

#include <optional>

namespace qor {

// A stored stage type as its label: "flat" -> "FLAT", "hilly" -> "HILLY",
// "mountainous" -> "MOUNTAIN", "time_trial" -> "TIME TRIAL",
// "team_time_trial" -> "TEAM TIME TRIAL"; any other type upper-cased. The
// stored type is compared exactly.
QString stageTypeLabel(const QString& type);

// The type's role colour in the active palette (success, warning, error,
// accent for both time trials, muted for any other type).
QColor stageTypeColor(const QString& type);

// A stage's start in two clocks, "EEE d MMM · HH:mm" each: the user's own
// and the league's. The league label is none when the zone is unknown or
// when it reads the same as the local one.
struct StageStartLabels {
  std::optional<QString> league;
  QString local;
};
StageStartLabels stageStartLabels(const QDateTime& raceDate, const QString& leagueZone);

// The user's part in the stage, "You: starter 3 of 8 · you said I can" or
// "You: staff of <team>"; none without a team or without the racing flag
// and the edit and submit capabilities.
std::optional<QString> myPartLine(const MyStageStatus& status);

}  // namespace qor
