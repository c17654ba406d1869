#include "app/core/feature/feature_registry.h"

namespace qor {

// Stage line-ups register no screen: the stage page hosts the line-up
// section (stage_lineups_api.h), and no route leads to a line-up alone.
void installStageLineupsFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
