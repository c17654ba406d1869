#include "app/core/feature/feature_registry.h"
#include "app/core/lineups/squad_advice.h"
#include "app/features/weakest_position/views/weakest_position_panel.h"

namespace qor {

// Squad fit for a race: the panel the stage page's "SQUAD FIT" card shows
// above its line-up suggestion button.
void installWeakestPositionFeature(FeatureRegistry& registry) {
  (void)registry;
  weakestPositionPanel() = [](QString teamId, QString raceId) -> QWidget* {
    return new WeakestPositionPanel(std::move(teamId), std::move(raceId));
  };
}

}  // namespace qor
