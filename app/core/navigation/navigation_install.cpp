#include "app/core/navigation/navigation_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/overlay/session_overlays.h"

namespace qor {

void installNavigation(FeatureRegistry& registry) {
  // What the session opened over the pages goes with it.
  registry.addUserReset(QStringLiteral("session overlays"), [] { closeSessionOverlays(); });
  registry.addUserReset(QStringLiteral("app mode"), [] { AppModeService::instance().followUser(std::nullopt); });
  // Before the router sends a new user home, that home is the user's own mode's.
  registry.addUserReload(QStringLiteral("app mode"), [](backend::AuthEvent) {
    const auto user = SupabaseService::isInitialized() ? SupabaseService::currentUser() : std::nullopt;
    AppModeService::instance().followUser(user ? std::optional<QString>(user->id) : std::nullopt);
  });
}

}  // namespace qor
