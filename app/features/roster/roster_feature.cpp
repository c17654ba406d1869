#include "app/core/feature/feature_registry.h"

namespace qor {

// The team hub's roster: so far the rider staff panel's rule and seam
// (roster_api.h); the roster tab registers here as it arrives.
void installRosterFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
