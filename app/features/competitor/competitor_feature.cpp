#include "app/core/feature/feature_registry.h"

namespace qor {

// Rival teams: the record, the service behind competitorServiceProvider and
// the rival's card, which the opposition report shows (competitor_api.h).
// Nothing to register: the page that lists them is the opposition area's.
void installCompetitorFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
