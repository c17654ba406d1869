#include "app/core/feature/feature_registry.h"

namespace qor {

// Season management for league admins: the season admin service, the
// season records and their rules, the builder's operation table, and the
// first of its views (the seasons hold card and dialog, the confirmation of
// a season move). The season tab that shows them comes later; until then it
// registers no page.
void installSeasonAdminFeature(FeatureRegistry&) {}

}  // namespace qor
