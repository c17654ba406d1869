#include "app/core/feature/feature_registry.h"

namespace qor {

// The league admins' race builder: its records, rules and service, which the
// admin console's builder and the season builder reach through
// race_builder_api.h. It has no page of its own yet.
void installRaceBuilderFeature(FeatureRegistry&) {}

}  // namespace qor
