#include "app/features/race_calls/race_calls_api.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

// Race calls are shown by the race day screen through race_calls_api.h;
// the feature's own pages register here.
void installRaceCallsFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
