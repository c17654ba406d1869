#include "app/core/feature/feature_registry.h"

namespace qor {

// The race desk: the team's coming stages at a glance. Its views are hosted
// by the desk screen; nothing is registered yet.
void installRaceDeskFeature(FeatureRegistry&) {}

}  // namespace qor
