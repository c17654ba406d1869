#include "app/core/feature/feature_registry.h"

namespace qor {

// The race plan has no screen of its own: the stage page hosts its section,
// and other features reach its records, service and views through
// race_plan_api.h.
void installRacePlanFeature(FeatureRegistry&) {}

}  // namespace qor
