#include "app/core/feature/feature_registry.h"

namespace qor {

// The broadcast ceremonies have no page of their own: the stage page, the
// result mail, the league home and the race overview start them through
// broadcast_api.h.
void installBroadcastFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
