#include "app/core/feature/feature_registry.h"
#include "app/features/coach/coach_api.h"
#include "app/features/coach/screens/coach_screen.h"
#include "app/features/stage_lineups/stage_lineups_api.h"

namespace qor {

namespace {

QCoro::Task<bool> editConditionOnSheet(QWidget* context, CoachConditionTarget target) {
  MatrixRider rider(target.riderId, target.name, target.condition, target.notes, {});
  const std::optional<bool> saved = co_await showConditionSheet(context, std::move(rider), target.teamId);
  co_return saved.value_or(false);
}

}  // namespace

// The coach page at "/coach": each racing rider's condition, next-stage
// answer, race load and shared training, for the team's coaching staff. The
// availability card and the condition sheet are the line-ups area's own.
void installCoachFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CoachScreen"), [](const ScreenRequest&) { return new CoachScreen(); });
  setCoachAvailabilityHooks(CoachAvailabilityHooks{
      .availabilityCard = [](const QString& teamId, int stages) -> QWidget* {
        return new TeamAvailabilityCard(teamId, stages);
      },
      .editCondition = &editConditionOnSheet,
  });
}

}  // namespace qor
