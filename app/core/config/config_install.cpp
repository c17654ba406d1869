/*
 * Registers the same step, a refresh of the shared flags, with both the recovery and the probe
 * steps of the registry.
 */
#include "app/core/config/config_install.h"

#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"

namespace qor {

void installConfig(FeatureRegistry& registry) {
  registry.addRecoveryStep(QStringLiteral("feature flags"), [] { return AppFlags::instance().refresh(); });
  registry.addProbeStep(QStringLiteral("feature flags"), [] { return AppFlags::instance().refresh(); });
}

}  // namespace qor
