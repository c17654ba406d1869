#include "app/core/feature/feature_registry.h"

namespace qor {

// Rider notes have no page of their own: the roster's rider menu opens their
// sheet through rider_notes_api.h.
void installRiderNotesFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
