/*
 * Keeps one set of coach availability hooks, built on first use; setting it replaces all hooks at
 * once.
 */
#include "app/features/coach/coach_api.h"

namespace qor {

namespace {

CoachAvailabilityHooks& hooks() {
  static CoachAvailabilityHooks installed;
  return installed;
}

}  // namespace

void setCoachAvailabilityHooks(CoachAvailabilityHooks h) {
  hooks() = std::move(h);
}

const CoachAvailabilityHooks& coachAvailabilityHooks() {
  return hooks();
}

}  // namespace qor
