#include "app/core/feature/feature_registry.h"

namespace qor {

// The tactics screen has no route of its own: the old "/tactics" is sent on
// to "/next-race", whose races page shows the screen on its "Race plan" tab
// through tactics_api.h.
void installTacticsFeature(FeatureRegistry&) {}

}  // namespace qor
