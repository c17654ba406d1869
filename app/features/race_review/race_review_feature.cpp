#include "app/core/feature/feature_registry.h"

namespace qor {

// The race review: the stage review section and the last race card, which
// the stage page and the race desk place through race_review_api.h. The
// rider's own race page ("/stage/:id/your-race") comes with the stage page's
// results reads it is built on.
void installRaceReviewFeature(FeatureRegistry&) {}

}  // namespace qor
