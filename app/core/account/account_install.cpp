#include "app/core/account/account_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/account/last_seen_service.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/account/user_status_service.h"
#include "lib/base/unhandled.h"

namespace qor {

namespace {

QCoro::Task<> touchLastSeen() {
  co_await LastSeenService::instance().touch();
}

// What each auth change starts, in this order; each call runs on by itself
// and deals with its own failures. The Zwift ID's invalidation on a sign-in
// comes first, from the Zwift concern's own reload (installed before this).
void reload(backend::AuthEvent event) {
  using backend::AuthEvent;
  switch (event) {
    case AuthEvent::InitialSession:
      startDetached(OnboardingStatusService::instance().refresh());
      break;
    case AuthEvent::SignedIn:
      startDetached(touchLastSeen());
      startDetached(UserStatusService::instance().loadStatus());
      startDetached(MilestoneService::instance().refresh());
      startDetached(OnboardingStatusService::instance().refresh());
      break;
    case AuthEvent::UserUpdated:
      startDetached(UserStatusService::instance().loadStatus());
      startDetached(touchLastSeen());
      startDetached(MilestoneService::instance().refresh());
      startDetached(OnboardingStatusService::instance().refresh());
      break;
    case AuthEvent::SignedOut:
    case AuthEvent::TokenRefreshed:
    case AuthEvent::PasswordRecovery:
      break;
  }
}

}  // namespace

void installAccount(FeatureRegistry& registry) {
  registry.addUserReset(SignOutStep::milestones, QStringLiteral("milestones"),
                        [] { MilestoneService::instance().clear(); });
  registry.addUserReset(SignOutStep::onboardingStatus, QStringLiteral("onboarding status"),
                        [] { OnboardingStatusService::instance().clear(); });
  registry.addUserReload(QStringLiteral("session services"), reload);
  registry.addRecoveryStep(QStringLiteral("user status"), [] { return UserStatusService::instance().loadStatus(); });
}

}  // namespace qor
