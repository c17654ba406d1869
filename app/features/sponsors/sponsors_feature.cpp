#include "app/core/feature/feature_registry.h"

namespace qor {

// Sponsor deals: the sponsor service and the satisfaction rule, reached
// through sponsors_api.h; the sponsor pages register here as they arrive.
void installSponsorsFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
