#include "app/core/feature/feature_registry.h"

namespace qor {

// The league economy: contracts, club finance, the salary cap and race
// entries. Its services are reached through economy_api.h; its screens
// register here as they arrive.
void installEconomyFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
