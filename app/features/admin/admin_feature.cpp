#include "app/core/feature/feature_registry.h"
#include "app/features/admin/admin_support_install.h"

namespace qor {

// League administration: the Zwift ID checks and the support tickets.
void installAdminFeature(FeatureRegistry& registry) {
  installAdminSupport(registry);
}

}  // namespace qor
