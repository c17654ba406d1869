#include "app/core/feature/feature_registry.h"

namespace qor {

// Who is on a team's Discord radio, who speaks and who talks through a
// Stream Deck, shared per team for every page that shows it.
void installRadioPresenceFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
