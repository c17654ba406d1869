#pragma once

#include "app/core/models/team_standing_row.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qor {

// One stage of a season as the history needs it.
struct SeasonStageRef {
  QString id;
  qint64 stageNumber = 0;
  bool cancelled = false;
};

// One team's standing after one stage (a row of "team_standings").
struct StandingSnapshotRow {
  QString teamId;
  QString afterStageId;
  qint64 position = 0;
  qint64 totalPoints = 0;
};

// One team's stages in ascending stage order; the five lists have one entry
// per stage in which the team has a snapshot.
struct TeamStageHistory {
  QString teamId;
  QList<qint64> stageNumbers;
  QList<qint64> totals;
  QList<qint64> scores;  // this total minus the previous one (0 before the first)
  QList<int> stageRanks;
  QList<qint64> positions;

  int stagesRaced() const { return int(totals.size()); }
  qint64 total() const { return totals.isEmpty() ? 0 : totals.last(); }
  double average() const { return totals.isEmpty() ? 0.0 : double(total()) / double(stagesRaced()); }
  qint64 best() const;
  // Places climbed over the last two snapshots (positive: up); 0 with fewer than two.
  qint64 move() const;

  bool operator==(const TeamStageHistory&) const = default;
};

// One division's history in one season.
struct StandingsHistory {
  QMap<QString, TeamStageHistory> teams;
  QStringList teamOrder;        // team ids in order of first appearance
  QList<qint64> stageNumbers;   // the scored stages, ascending
  int stageCount = 0;           // the season's stages that are not cancelled

  int stagesScored() const { return int(stageNumbers.size()); }
  int stagesLeft() const;
  const TeamStageHistory* team(const QString& teamId) const;

  static const StandingsHistory& empty();
  bool operator==(const StandingsHistory&) const = default;
};

// Each score's rank: 1 plus the number of strictly greater scores (10, 7, 7, 3 rank 1, 2, 2, 4).
QList<int> rankScores(const QList<qint64>& scores);

// The history of the snapshots over the season's stages. Snapshots of a
// stage not among `stages` are the caller's to drop; a later snapshot of the
// same stage and team replaces an earlier one but keeps its place.
StandingsHistory computeStandingsHistory(const QList<StandingSnapshotRow>& snapshots, QList<SeasonStageRef> stages);

// "teamA:10,teamB:7": changes whenever any team's total changes.
QString standingsStamp(const QList<TeamStandingRow>& rows);

}  // namespace qor
