#include "app/core/navigation/navigation_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/overlay/session_overlays.h"

namespace qor {

void installNavigation(FeatureRegistry& registry) {
  // What the session opened over the pages goes with it.
  registry.addUserReset(QStringLiteral("session overlays"), [] { closeSessionOverlays(); });
}

}  // namespace qor
