#pragma once

#include "app/core/models/team_standing_row.h"
#include "app/features/standings/models/standings_history.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qor {

// One team of the projection: its points now and its season average a stage.
struct ProjectionTeam {
  QString teamId;
  qint64 points = 0;
  double average = 0.0;
  bool operator==(const ProjectionTeam&) const = default;
};

// Every team of the board with its history's average (0 without one).
QList<ProjectionTeam> projectionTable(const QList<TeamStandingRow>& rows, const StandingsHistory* history);

// The most team points a stage the calculator offers or reads: a team's
// best and average stage score are held within 0 to this.
inline constexpr qint64 kMostPointsAStage = 9999;

// One run of points a stage that lead to the same place; `to` none for the open top range.
struct ProjectionRange {
  qint64 from = 0;
  std::optional<qint64> to;
  int place = 0;
  bool operator==(const ProjectionRange&) const = default;
};

// "season raced", "1 stage left", "<n> stages left".
QString stagesLeftText(int stagesLeft);

// The place the team finishes in when it scores `perStage` on each stage
// left and every other team its average; a tie goes to the other team.
// The team must be in the table (a team that is not finishes last + 1).
int projectFinish(const QList<ProjectionTeam>& table, const QString& teamId, qint64 perStage, int stagesLeft);

// The least points a stage (0 to 1000) that bring the team to `targetPlace`
// or better; none without stages left, without a target or past 1000.
std::optional<qint64> pointsToReach(const QList<ProjectionTeam>& table, const QString& teamId, int stagesLeft,
                                    int targetPlace);

// The ranges of points a stage from `low` to `high` that give one place, ascending; the last is open.
QList<ProjectionRange> projectionRanges(const QList<ProjectionTeam>& table, const QString& teamId, int stagesLeft,
                                        qint64 high, qint64 low);

// The band of points a stage worth showing, from the non-negative values given.
std::pair<qint64, qint64> projectionBand(const QList<qint64>& values);

}  // namespace qor
