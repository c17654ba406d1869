#include "app/core/feature/feature_registry.h"
#include "app/features/coach/screens/coach_screen.h"

namespace qor {

// The coach page at "/coach": each racing rider's condition, next-stage
// answer, race load and shared training, for the team's coaching staff.
void installCoachFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CoachScreen"), [](const ScreenRequest&) { return new CoachScreen(); });
}

}  // namespace qor
