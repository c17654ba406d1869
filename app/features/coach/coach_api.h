#pragma once

#include "app/features/coach/screens/coach_screen.h"
#include "app/features/coach/services/coach_teams.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What the coach page takes from the line-ups area, which installs it: the
// team availability card and the condition sheet. Until it is installed the
// page shows no availability card and its condition chips cannot be tapped.
namespace qor {

struct CoachConditionTarget {
  QString teamId;
  QString riderId;
  QString name;
  std::optional<QString> condition;
  std::optional<QString> notes;
};

struct CoachAvailabilityHooks {
  // The team's availability card over the next `stages` stages.
  std::function<QWidget*(const QString& teamId, int stages)> availabilityCard;
  // Opens the condition sheet; true once it saved.
  std::function<QCoro::Task<bool>(QWidget* context, CoachConditionTarget target)> editCondition;
};

void setCoachAvailabilityHooks(CoachAvailabilityHooks hooks);
const CoachAvailabilityHooks& coachAvailabilityHooks();

}  // namespace qor
