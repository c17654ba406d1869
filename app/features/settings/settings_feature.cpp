#include "app/core/feature/feature_registry.h"
#include "app/features/settings/screens/change_password_screen.h"
#include "app/features/settings/screens/settings_screen.h"
#include "app/features/settings/screens/whats_new_screen.h"

namespace qor {

// The signed-in user's settings: the settings page, the password change and
// the release notes to read at any time.
void installSettingsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("SettingsScreen"), [](const ScreenRequest&) { return new SettingsScreen(); });
  registry.registerScreen(QStringLiteral("ChangePasswordScreen"),
                          [](const ScreenRequest&) { return new ChangePasswordScreen(); });
  registry.registerScreen(QStringLiteral("WhatsNewScreen"), [](const ScreenRequest&) { return new WhatsNewScreen(); });
}

}  // namespace qor
