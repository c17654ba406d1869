#include "app/core/feature/feature_registry.h"
#include "app/features/notifications/screens/notification_prefs_screen.h"
#include "app/features/notifications/services/notifications_service.h"

namespace qor {

// The user's notification settings page and the feed of new notices, which
// the shell attaches on sign-in and detaches on sign-out.
void installNotificationsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("NotificationPrefsScreen"),
                          [](const ScreenRequest&) { return new NotificationPrefsScreen(); });
  installNotificationsShellHooks();
}

}  // namespace qor
