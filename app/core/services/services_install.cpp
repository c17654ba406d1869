/*
 * Registers the shared services with the feature registry: what empties them, what reloads them
 * after an auth event and what a recovery runs. Reloads start detached, so the hook does not wait
 * for them and they may finish in any order, while recovery steps hand their task back to the
 * registry.
 */
#include "app/core/services/services_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/services/last_seen_service.h"
#include "app/core/services/league_settings_service.h"
#include "app/core/services/milestone_service.h"
#include "app/core/services/onboarding_status_service.h"
#include "app/core/services/supabase_service.h"
#include "app/core/services/user_status_service.h"
#include "lib/base/unhandled.h"

namespace qor {

namespace {

QCoro::Task<> touchLastSeen() {
  co_await LastSeenService::instance().touch();
}

QCoro::Task<> loadSettingsIfMissing() {
  // Built-in defaults do not count as loaded. A failed load keeps the held value, so the next
  // recovery tries again.
  if (!LeagueSettingsService::instance().settings().value().loaded) co_await LeagueSettingsService::instance().load();
}

void reload(backend::AuthEvent event) {
  using backend::AuthEvent;
  switch (event) {
    case AuthEvent::SignedIn:
      startDetached(OnboardingStatusService::instance().refresh());
      startDetached(MilestoneService::instance().refresh());
      // A sign-in needs everything a user update does, besides the two loads above.
      [[fallthrough]];
    case AuthEvent::UserUpdated:
      startDetached(UserStatusService::instance().loadStatus());
      startDetached(touchLastSeen());
      break;
    case AuthEvent::InitialSession:
      // The initial event can come without a session, and then there is no user to ask about.
      if (SupabaseService::isAuthenticated()) startDetached(OnboardingStatusService::instance().refresh());
      break;
    // Listed by name instead of a default, so the compiler can warn when a new event is not
    // handled. Sign-out is served by the resets registered below.
    case AuthEvent::SignedOut:
    case AuthEvent::TokenRefreshed:
    case AuthEvent::PasswordRecovery:
      break;
  }
}

}  // namespace

void installServices(FeatureRegistry& registry) {
  registry.addUserReset(QStringLiteral("onboarding status"), [] { OnboardingStatusService::instance().clear(); });
  registry.addUserReset(QStringLiteral("milestones"), [] { MilestoneService::instance().clear(); });
  registry.addUserReload(QStringLiteral("session services"), reload);
  registry.addRecoveryStep(QStringLiteral("league settings"), [] { return loadSettingsIfMissing(); });
  registry.addRecoveryStep(QStringLiteral("user status"), [] { return UserStatusService::instance().loadStatus(); });
}

}  // namespace qor
