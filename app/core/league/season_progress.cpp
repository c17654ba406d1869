#include "app/core/league/season_progress.h"

#include "lib/base/checked_number.h"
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
  // Integer division truncates toward zero; a stage millions of years off saturates.
  return *narrowChecked<int>(ms / (24LL * 60 * 60 * 1000), OutOfRange::saturate);
}

}  // namespace qor
