/*
 * Registers the Zwift ID checks page under its screen name; the factory builds a new screen for
 * each request.
 */
#include "app/features/admin/admin_support_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/admin/zwift_checks/zwift_checks_screen.h"

namespace qor {

void installAdminSupport(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ZwiftChecksScreen"), [](const ScreenRequest&) { return new ZwiftChecksScreen; });
}

}  // namespace qor
