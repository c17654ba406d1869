#include "app/core/feature/feature_registry.h"

namespace qor {

// The race radio help, the Stream Deck setup (profiles, detection, the
// plugin, pairing and the self-test) and their pages under
// "/settings/race-radio". Each part registers its pages below.
void installRaceRadioFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
