#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/features/privacy/screens/privacy_screen.h"
#include "app/features/privacy/services/consent_service.h"
#include "app/features/privacy/services/data_export_service.h"
#include "lib/base/unhandled.h"

namespace qor {

// The signed-in user's privacy page; the shell keeps the data exports of the
// signed-in rider attached and asks for the consents in force after start.
void installPrivacyFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("PrivacyScreen"), [](const ScreenRequest&) { return new PrivacyScreen(); });
  ShellHooks& hooks = ShellHooks::instance();
  hooks.attachDataExport = [] { startDetached(DataExportService::instance().attach()); };
  hooks.detachDataExport = [] { DataExportService::instance().detach(); };
  hooks.consentCheck = [](QWidget* context) { return runConsentCheck(context); };
}

}  // namespace qor
