/*
 * Turns standing snapshots, which hold running totals, into a history for each team.
 * computeStandingsHistory() groups the snapshots by stage and walks the stages in order, taking
 * each team's score as its total minus its previous one, and rankScores() ranks those scores
 * within the stage. The accessors only read the lists filled there.
 */
#include "app/features/standings/models/standings_history.h"

#include <QHash>

#include <algorithm>

namespace qor {

qint64 TeamStageHistory::best() const {
  if (scores.isEmpty()) return 0;
  return *std::max_element(scores.begin(), scores.end());
}

qint64 TeamStageHistory::move() const {
  if (positions.size() < 2) return 0;
  // A smaller position is better, so the earlier one minus the later one is positive for a climb:
  // from 5 to 3 gives 2.
  return positions[positions.size() - 2] - positions.last();
}

int StandingsHistory::stagesLeft() const {
  // A cancelled stage with snapshots counts as scored but not in stageCount, so the difference can
  // fall below 0. The inner max keeps the upper bound from dropping under the lower one, which
  // std::clamp does not allow.
  return std::clamp(stageCount - stagesScored(), 0, std::max(0, stageCount));
}

const TeamStageHistory* StandingsHistory::team(const QString& teamId) const {
  const auto it = teams.constFind(teamId);
  return it == teams.constEnd() ? nullptr : &*it;
}

const StandingsHistory& StandingsHistory::empty() {
  static const StandingsHistory none;
  return none;
}

QList<int> rankScores(const QList<qint64>& scores) {
  QList<int> ranks;
  ranks.reserve(scores.size());
  for (const qint64 score : scores)
    ranks.append(1 + int(std::count_if(scores.begin(), scores.end(), [score](qint64 other) { return other > score; })));
  return ranks;
}

StandingsHistory computeStandingsHistory(const QList<StandingSnapshotRow>& snapshots, QList<SeasonStageRef> stages) {
  // The scores below are differences between neighbouring stages, so the order must be settled
  // first. Stages with equal numbers keep the order they were given in.
  std::stable_sort(stages.begin(), stages.end(),
                   [](const SeasonStageRef& a, const SeasonStageRef& b) { return a.stageNumber < b.stageNumber; });

  // Per stage: the teams in the order their snapshots first appeared, and
  // each team's latest snapshot.
  struct StageSnapshots {
    QStringList order;
    QHash<QString, StandingSnapshotRow> byTeam;
  };
  QHash<QString, StageSnapshots> byStage;
  for (const StandingSnapshotRow& row : snapshots) {
    StageSnapshots& stage = byStage[row.afterStageId];
    // Asked before the insert below; afterwards the team would always be found and never enter
    // `order`.
    if (!stage.byTeam.contains(row.teamId)) stage.order.append(row.teamId);
    stage.byTeam.insert(row.teamId, row);
  }

  StandingsHistory history;
  // A team missing from a stage keeps its older total here, so its next score covers the gap: 30,
  // no snapshot, then 75 gives the scores 30 and 45.
  QHash<QString, qint64> previous;
  for (const SeasonStageRef& stage : stages) {
    if (!stage.cancelled) ++history.stageCount;
    const auto found = byStage.constFind(stage.id);
    if (found == byStage.constEnd() || found->order.isEmpty()) continue;
    history.stageNumbers.append(stage.stageNumber);
    QList<qint64> scores;
    // All scores of the stage are needed before any can be ranked, and `previous` must still hold
    // the totals from before this stage.
    for (const QString& team : found->order) scores.append(found->byTeam.value(team).totalPoints - previous.value(team, 0));
    const QList<int> ranks = rankScores(scores);
    for (int i = 0; i < found->order.size(); ++i) {
      const QString& team = found->order[i];
      const StandingSnapshotRow& snap = found->byTeam[team];
      auto it = history.teams.find(team);
      if (it == history.teams.end()) {
        it = history.teams.insert(team, TeamStageHistory{.teamId = team});
        history.teamOrder.append(team);
      }
      it->stageNumbers.append(stage.stageNumber);
      it->totals.append(snap.totalPoints);
      it->scores.append(scores[i]);
      it->stageRanks.append(ranks[i]);
      it->positions.append(snap.position);
      previous.insert(team, snap.totalPoints);
    }
  }
  return history;
}

QString standingsStamp(const QList<TeamStandingRow>& rows) {
  QStringList parts;
  parts.reserve(rows.size());
  // The rows' order is part of the stamp, so two teams changing places alters it even with equal
  // totals.
  for (const TeamStandingRow& row : rows) parts.append(row.teamId + u':' + QString::number(row.totalPoints));
  return parts.join(u',');
}

}  // namespace qor
