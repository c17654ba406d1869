#include "app/core/services/auth_revision.h"

#include "app/core/league/league_cache.h"
#include "app/core/services/last_seen_service.h"
#include "app/core/services/milestone_service.h"
#include "app/core/services/supabase_service.h"
#include "app/core/services/user_status_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/zwift/zwift_id_api.h"
#include "lib/base/unhandled.h"

namespace qor {

ValueNotifier<int>& authRevision() {
  static ValueNotifier<int> revision(0);
  return revision;
}

void raiseAuthRevision() {
  authRevision().setValue(authRevision().value() + 1);
}

AuthRevisionListener::AuthRevisionListener(QObject* parent) : QObject(parent) {
  if (!SupabaseService::isInitialized()) return;
  listening_ = true;
  SupabaseService::authStateChanges(this, [](const backend::AuthChange& change) {
    refreshPerUserState(change.event);
    raiseAuthRevision();
  });
}

void refreshPerUserState(backend::AuthEvent event) {
  using backend::AuthEvent;
  switch (event) {
    case AuthEvent::SignedOut:
      // Nothing of the last user may show for the next one.
      LeagueCache::instance().clear();
      TeamContextService::instance().clear();
      OnboardingStatusService::instance().clear();
      MilestoneService::instance().clear();
      ZwiftIdApi::instance().invalidate();
      break;
    case AuthEvent::SignedIn:
      ZwiftIdApi::instance().invalidate();
      startDetached(OnboardingStatusService::instance().refresh());
      startDetached(MilestoneService::instance().refresh());
      [[fallthrough]];
    case AuthEvent::UserUpdated:
      startDetached(UserStatusService::instance().loadStatus());
      startDetached([]() -> QCoro::Task<> { co_await LastSeenService::instance().touch(); }());
      break;
    case AuthEvent::InitialSession:
      if (SupabaseService::isAuthenticated()) startDetached(OnboardingStatusService::instance().refresh());
      break;
    case AuthEvent::TokenRefreshed:
    case AuthEvent::PasswordRecovery:
      break;
  }
}

AuthRevisionListener::~AuthRevisionListener() = default;

}  // namespace qor
