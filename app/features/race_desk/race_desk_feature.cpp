#include "app/core/feature/feature_registry.h"

namespace qor {

// The staff's race desk: who may use it for which teams, and the load of a
// team's desk. Its pages register here once they exist.
void installRaceDeskFeature(FeatureRegistry&) {}

}  // namespace qor
