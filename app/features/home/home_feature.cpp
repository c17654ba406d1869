#include "app/core/feature/feature_registry.h"
#include "app/features/home/services/home_layout_hints.h"

namespace qor {

void installHomeFeature(FeatureRegistry& registry) {
  registry.addStartup(StartupStep::homeLayoutHints, QStringLiteral("home"),
                      [] { return HomeLayoutHints::instance().load(); });
}

}  // namespace qor
