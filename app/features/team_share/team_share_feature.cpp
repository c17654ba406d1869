#include "app/core/feature/feature_registry.h"

namespace qor {

// The team's public page and share card: its views are placed by the team
// hub and the privacy settings through team_share_api.h; nothing to register.
void installTeamShareFeature(FeatureRegistry&) {}

}  // namespace qor
