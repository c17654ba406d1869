#include "app/core/feature/feature_registry.h"
#include "app/features/home/services/home_layout_hints.h"
#include "lib/base/unhandled.h"

namespace qor {

void installHomeFeature(FeatureRegistry& registry) {
  registry.addStartup(StartupStep::homeLayoutHints, QStringLiteral("home"),
                      [] { return HomeLayoutHints::instance().load(); });
  // Its stored keys go on their own; the sign-out does not wait for them.
  registry.addUserReset(SignOutStep::homeLayoutHints, QStringLiteral("home layout hints"),
                        [] { startDetached(HomeLayoutHints::instance().clear()); });
}

}  // namespace qor
