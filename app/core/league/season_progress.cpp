#include "app/core/league/season_progress.h"

#include "lib/base/checked_number.h"
#include "lib/base/clock.h"

#include <QDate>

#include <algorithm>

namespace qor {

int SeasonProgress::completedStages() const {
  if (completedCount) return *completedCount;
  return std::clamp(currentStage - 1, 0, std::max(totalStages, 0));
}

int SeasonProgress::daysUntilNextStage() const {
  if (!nextStageAt) return -1;
  // Days between local dates, not a duration over 24 h: a stage at 01:00
  // tomorrow is one day off at 23:00 today, and a spring-forward day has 23 h.
  const QDate today = qor::clock().nowDateTime().toLocalTime().date();
  const qint64 days = today.daysTo(nextStageAt->toLocalTime().date());
  return *narrowChecked<int>(days, OutOfRange::saturate);
}

QString seasonPausedDetail() {
  return QStringLiteral(
      "Dizuro is on hold while the league is being built. The calendar stands still; your team, roster and history "
      "stay as they are.");
}

}  // namespace qor
