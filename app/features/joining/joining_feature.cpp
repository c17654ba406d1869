#include "app/core/feature/feature_registry.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/features/joining/screens/join_screen.h"
#include "app/features/joining/services/supabase_join_api.h"
#include "app/features/joining/views/rider_zwift_id_dialog.h"

namespace qor {

// Joining a team: the join screen, which a rider without a team reaches
// from the get-started card, the roster, the journey and the league pages.
void installJoiningFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("JoinScreen"),
                          [](const ScreenRequest&) { return new JoinScreen(SupabaseJoinApi::create()); });
  // Other areas (the home's get-started card) ask for the Zwift ID through this dialog.
  zwiftIdDialog() = [](QWidget* context) -> QCoro::Task<std::optional<qint64>> {
    const std::optional<RiderZwiftIdChoice> choice = co_await showRiderZwiftIdDialog(context);
    co_return choice ? choice->zwiftId : std::nullopt;
  };
}

}  // namespace qor
