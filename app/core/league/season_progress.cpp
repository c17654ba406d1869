#include "app/core/league/season_progress.h"

#include "lib/base/clock.h"

#include <algorithm>

namespace qor {

int SeasonProgress::completedStages() const {
  if (completedCount) return *completedCount;
  return std::clamp(currentStage - 1, 0, std::max(totalStages, 0));
}

int SeasonProgress::daysUntilNextStage() const {
  if (!nextStageAt) return -1;
  const qint64 ms = qor::clock().nowDateTime().msecsTo(*nextStageAt);
  return static_cast<int>(ms / (24LL * 60 * 60 * 1000));  // integer division truncates toward zero
}

}  // namespace qor
