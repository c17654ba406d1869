#include "app/core/feature/feature_registry.h"

namespace qor {

// The squad planner. Its page registers here once it is built; until then
// the route shows the router's placeholder.
void installLineupPlannerFeature(FeatureRegistry& registry) {
  Q_UNUSED(registry);
}

}  // namespace qor
