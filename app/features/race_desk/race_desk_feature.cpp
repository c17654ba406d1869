#include "app/core/feature/feature_registry.h"
#include "app/core/routing/route_arguments.h"
#include "app/features/race_desk/views/race_desk_hub.h"

namespace qor {

// The staff's race desk: the hub at "/ds" (line-ups and plans first) and
// "/coach" (riders and condition first), who may use which side for which
// teams, and the load of a team's desk.
void installRaceDeskFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceDeskHub"), [](const ScreenRequest& request) {
    return new RaceDeskHub(request.value<RaceDeskView>(QStringLiteral("view")).value_or(RaceDeskView::desk));
  });
}

}  // namespace qor
