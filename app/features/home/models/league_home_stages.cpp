/*
 * Decides which stages the league home needs and whether the data already held for them will do.
 * It loads nothing itself: the caller acts on the answers.
 */
#include "app/features/home/models/league_home_stages.h"

namespace qor {

LeagueStageIds leagueStageIds(const SeasonProgress& progress, const std::optional<HomeBoardModel>& board) {
  const int completed = progress.completedStages();
  const qsizetype count = progress.stageIds.size();
  LeagueStageIds ids;
  // With 3 of 8 stages completed and no board stage, next is index 3 (the fourth stage) and last
  // is index 2. Once all 8 are completed the season offers no next stage, but last is still index
  // 7.
  if (board && board->nextStage) ids.next = board->nextStage->stageId;
  else if (completed >= 0 && completed < count) ids.next = progress.stageIds.at(completed);
  if (completed >= 1 && completed <= count) ids.last = progress.stageIds.at(completed - 1);
  return ids;
}

HeldStageStep heldStageStep(const std::optional<QString>& id, const std::optional<Stage>& held, bool seasonKnown) {
  if (!id) return seasonKnown && held ? HeldStageStep::drop : HeldStageStep::keep;
  if (held && held->id == *id) return HeldStageStep::keep;
  return HeldStageStep::fetch;
}

std::optional<QString> leagueResultsKey(const std::optional<QString>& lastStageId,
                                        const std::optional<QString>& divisionId) {
  if (!lastStageId || !divisionId) return std::nullopt;
  return *lastStageId + u'/' + *divisionId;
}

bool leagueResultsNeeded(const QString& key, const std::optional<QString>& keyInFlight,
                         const std::optional<StageResultsView>& held, const std::optional<QString>& heldStageId,
                         const QString& lastStageId) {
  if (keyInFlight == key) return false;
  // An empty result list does not count as held, so it is asked for again.
  if (held && heldStageId == lastStageId && !held->results.isEmpty()) return false;
  return true;
}

}  // namespace qor
