#include "app/core/feature/feature_registry.h"

namespace qor {

// Season management for league admins: the season admin service, the
// season records and their rules, and the builder's operation table. Its
// screens come later and call these through season_admin_api.h; until then
// it registers no page.
void installSeasonAdminFeature(FeatureRegistry&) {}

}  // namespace qor
