#include "app/core/feature/feature_registry.h"
#include "app/features/performance/screens/performance_screen.h"

namespace qor {

// The performance page at "/perf-feedback".
void installPerformanceFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("PerformanceScreen"), [](const ScreenRequest&) { return new PerformanceScreen; });
}

}  // namespace qor
