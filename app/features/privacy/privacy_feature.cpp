#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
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
  // The hooks outlive a registry that forgot the feature (a fresh install of
  // other features): then the page is not installed and they do nothing.
  const auto installed = [] { return ScreenRegistry::instance().hasScreen(QStringLiteral("PrivacyScreen")); };
  ShellHooks& hooks = ShellHooks::instance();
  hooks.attachDataExport = [installed] {
    if (installed()) startDetached(DataExportService::instance().attach());
  };
  hooks.detachDataExport = [] { DataExportService::instance().detach(); };
  hooks.consentCheck = [installed](QWidget* context) -> QCoro::Task<> {
    if (!installed()) return []() -> QCoro::Task<> { co_return; }();
    return runConsentCheck(context);
  };
}

}  // namespace qor
