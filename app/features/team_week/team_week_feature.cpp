#include "app/core/feature/feature_registry.h"

namespace qor {

// The team's week of deadlines and readiness: a section that the race desk
// and the coach view place on their pages; it has no page of its own.
void installTeamWeekFeature(FeatureRegistry&) {}

}  // namespace qor
