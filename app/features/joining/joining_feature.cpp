#include "app/core/feature/feature_registry.h"
#include "app/features/joining/screens/join_screen.h"
#include "app/features/joining/services/supabase_join_api.h"

namespace qor {

// Joining a team: the join screen, which a rider without a team reaches
// from the get-started card, the roster, the journey and the league pages.
void installJoiningFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("JoinScreen"),
                          [](const ScreenRequest&) { return new JoinScreen(SupabaseJoinApi::create()); });
}

}  // namespace qor
