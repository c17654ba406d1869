#include "app/core/feature/feature_registry.h"

namespace qor {

// ZRL rounds and seasons: the season grid, the result form and the WTRL
// hand-off sheet so far (opened through zrl_api.h); its screens register here
// as they arrive.
void installZrlFeature(FeatureRegistry&) {}

}  // namespace qor
