#include "app/core/feature/feature_registry.h"
#include "app/core/lineups/squad_advice.h"
#include "app/features/ai_recommend/screens/strategic_advisor_screen.h"
#include "app/features/ai_recommend/views/lineup_suggestion_sheet.h"
#include "lib/base/unhandled.h"

namespace qor {

// AI advice for a team: the strategic advisor at "/my-team/advisor" (the
// my-team screen's "AI advisor" tool leads there once it is registered) and
// the line-up suggestion sheet the stage page's "SQUAD FIT" card opens.
void installAiRecommendFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("StrategicAdvisorScreen"),
                          [](const ScreenRequest&) { return new StrategicAdvisorScreen(); });
  lineupRecommendationSheet() = [](QWidget* context, QString raceId, QString raceName, QString teamId) {
    startDetached(LineupSuggestionSheet::show(context, std::move(raceId), std::move(raceName), std::move(teamId)));
  };
}

}  // namespace qor
