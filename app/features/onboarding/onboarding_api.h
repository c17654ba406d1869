#pragma once

#include "app/features/onboarding/views/onboarding_step_indicator.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the onboarding screen asks of the backend, for the signed-in rider.
// The later onboarding screens (the Intervals and Discord links) include this
// header for the step indicator they share with it.
class OnboardingApi {
 public:
  virtual ~OnboardingApi() = default;

  // The rider's display name as stored; none when signed out or without a row.
  virtual QCoro::Task<std::optional<QString>> currentName() = 0;
  // Stores the specialty and asks for the rider's attributes to be worked out
  // again. Never fails: a failure is logged and swallowed.
  virtual QCoro::Task<> saveSpecialty(QString key) = 0;
  // Stores the name and the Zwift ID (none: no ID) and ends onboarding: on
  // success the onboarding status is done at once and the milestones reload.
  // A refusal fails the task and changes nothing here.
  virtual QCoro::Task<> complete(QString displayName, std::optional<qint64> zwiftId) = 0;
  // Records that the rider agreed to the reading of their public Zwift data.
  virtual QCoro::Task<> recordZwiftLinkConsent() = 0;
  virtual QCoro::Task<> signOut() = 0;
};

}  // namespace qor
