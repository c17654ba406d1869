#include "app/core/feature/feature_registry.h"

namespace qor {

// Race badges and race objectives: views the stage pages host through
// race_meta_api.h; nothing to register.
void installRaceMetaFeature(FeatureRegistry& registry) {
  Q_UNUSED(registry);
}

}  // namespace qor
