/*
 * Pure rules for a team's season objectives: wording for tones and scores, ordering, settlement,
 * and the text keys under which seen results are remembered. They keep no state, and those that
 * sort work on their own copy of the list.
 */
#include "app/core/season_blocks/season_block_rules.h"

#include <algorithm>

namespace qor {

QString objectiveToneText(ObjectiveTone tone) {
  switch (tone) {
    case ObjectiveTone::done:
      return QStringLiteral("Done");
    case ObjectiveTone::onTrack:
      return QStringLiteral("On track");
    case ObjectiveTone::atRisk:
      return QStringLiteral("At risk");
    case ObjectiveTone::missed:
      return QStringLiteral("Missed");
    case ObjectiveTone::notStarted:
      // Leaves the switch for the shared return below, which also covers a value outside the enum.
      break;
  }
  return QStringLiteral("Not started");
}

bool isVolumeObjective(const SeasonObjective& objective) {
  return objective.metric == QLatin1String("season_points") || objective.metric == QLatin1String("stage_wins") ||
         objective.metric == QLatin1String("top_n_finishes");
}

// The checks run from the highest limit down and the first hit wins, so their order matters: 69
// fails 90 and 70, passes 50 and gives "Concerning".
QString slateVerdict(int score) {
  if (score >= 90) return QStringLiteral("Excellent");
  if (score >= 70) return QStringLiteral("On pace");
  if (score >= 50) return QStringLiteral("Concerning");
  if (score >= 25) return QStringLiteral("At risk");
  return QStringLiteral("Failing");
}

QString boardMood(int confidence) {
  if (confidence >= 80) return QStringLiteral("Delighted");
  if (confidence >= 60) return QStringLiteral("Pleased");
  if (confidence >= 40) return QStringLiteral("Watching");
  if (confidence >= 20) return QStringLiteral("Worried");
  return QStringLiteral("Unhappy");
}

QList<SeasonObjective> bySlot(QList<SeasonObjective> objectives) {
  std::stable_sort(objectives.begin(), objectives.end(),
                   [](const SeasonObjective& a, const SeasonObjective& b) { return a.slot < b.slot; });
  return objectives;
}

bool slateSettled(const QList<SeasonObjective>& objectives) {
  // std::all_of is true for an empty range, so without this check a team with no objectives would
  // count as settled.
  return !objectives.isEmpty() &&
         std::all_of(objectives.begin(), objectives.end(), [](const SeasonObjective& o) { return o.isSettled(); });
}

std::optional<QDateTime> latestSettledAt(const QList<SeasonObjective>& objectives) {
  std::optional<QDateTime> latest;
  for (const SeasonObjective& o : objectives) {
    if (o.settledAt && (!latest || *o.settledAt > *latest)) latest = o.settledAt;
  }
  return latest;
}

QString objectiveMetSubject(const QString& teamId, QStringList metIds) {
  // Sorting makes the subject independent of arrival order: for team "t1", the ids "b", "a" and
  // "a", "b" both give "t1:a,b".
  metIds.sort();
  return teamId + QStringLiteral(":") + metIds.join(QLatin1Char(','));
}

QString objectivesMetMemoryKey(const QString& teamId) {
  return QStringLiteral("objectives_met:") + teamId;
}

QString boardMemoryKey(const QString& teamId) {
  return QStringLiteral("board:") + teamId;
}

QList<SeasonObjective> objectivesOfRows(const QList<QJsonObject>& rows) {
  QList<SeasonObjective> objectives;
  objectives.reserve(rows.size());
  for (const QJsonObject& row : rows) objectives.append(SeasonObjective::fromJson(row));
  return objectives;
}

}  // namespace qor
