#include "app/core/feature/feature_registry.h"
#include "app/features/team_look/team_look_api.h"

namespace qor {

// The team look area: the kit designer's controls, sheets and pages, which
// the team look screen and the identity editor are built from.
void installTeamLookFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
