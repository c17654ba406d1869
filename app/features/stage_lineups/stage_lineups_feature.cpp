#include "app/core/feature/feature_registry.h"

namespace qor {

// Stage line-ups and availability: the availability views are hosted by
// other areas through stage_lineups_api.h; nothing to register yet.
void installStageLineupsFeature(FeatureRegistry& registry) {
  Q_UNUSED(registry);
}

}  // namespace qor
