#pragma once

#include "app/core/stages/stage_results_api.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// Pure derivations of a stage's results: who counts for their team, the
// team table, the jersey holders and the GC impact of the user's team.
// Places moved is always the earlier place minus the later: positive climbed.

// One team's standings entry after a stage.
struct StandingsEntry {
  std::optional<QString> teamName;
  std::optional<qint64> position;  // a missing place stays absent (never "0th")
  std::optional<qint64> totalPoints;
};
using StandingsSnapshot = QHash<QString, StandingsEntry>;  // team id -> entry
using GcPlaces = QHash<QString, qint64>;                   // rider id -> yellow place

// The indices of the rows that count for their team: per team and division,
// the best `lineupSize` scorers; under the line-up rule a row's own flag
// decides where the backend set it. Rows without a team or stage points never count.
QSet<int> countedRows(const QList<StageResult>& rows, qint64 lineupSize, bool lineupRule);

// Negative when `a` ranks before `b` as a scorer: more stage points, then
// the better division place, then the result id.
int scorerOrder(const StageResult& a, const StageResult& b);

QList<TeamStageRow> teamStageTable(const StandingsSnapshot& current, const StandingsSnapshot& previous,
                                   qint64 lineupSize, bool lineupRule, const QList<StageResult>& rows);

// The leaders (position 1) of yellow, green and red, in that order.
QList<JerseyHolder> jerseyHolders(const QJsonArray& jerseyRows);

GcImpact gcImpact(const StandingsSnapshot& current, const StandingsSnapshot& previous, const GcPlaces& currentGc,
                  const GcPlaces& previousGc, const QList<StageResult>& rows, const QString& myTeamId);

// "new" without an earlier place, "–" for none moved, "▲ n" climbed, "▼ n" dropped.
QString placesLabel(std::optional<qint64> placesMoved);

}  // namespace qor
