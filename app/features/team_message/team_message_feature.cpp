#include "app/core/feature/feature_registry.h"

namespace qor {

// Team messages have no page of their own: the briefing room and the mail
// reader send through team_message_api.h, and the availability views show
// its reminder row.
void installTeamMessageFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
