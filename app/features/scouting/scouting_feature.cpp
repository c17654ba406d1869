#include "app/core/feature/feature_registry.h"

namespace qor {

// Scouting and squad advice: the scouting desk at "/scouting", the AI scout
// and the rider's transfer status at "/transfer-status".
void installScoutingFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
