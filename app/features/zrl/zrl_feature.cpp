#include "app/core/feature/feature_registry.h"

namespace qor {

// ZRL rounds and seasons: the season grid so far; its screens and sheets
// register here as they arrive.
void installZrlFeature(FeatureRegistry&) {}

}  // namespace qor
