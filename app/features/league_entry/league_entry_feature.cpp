#include "app/core/feature/feature_registry.h"

namespace qor {

void installLeagueEntryFeature(FeatureRegistry& registry) {
  Q_UNUSED(registry);
}

}  // namespace qor
