#include "app/core/feature/feature_registry.h"

namespace qor {

// The peloton directory: the league's riders and teams, their figures and
// sheets. The directory's screen registers here once it is built; until then
// "/peloton" stays the shell's placeholder.
void installPelotonFeature(FeatureRegistry& registry) { (void)registry; }

}  // namespace qor
