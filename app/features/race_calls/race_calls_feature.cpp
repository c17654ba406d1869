#include "app/features/race_calls/race_calls_api.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/race_calls/screens/call_keys_screen.h"

namespace qor {

// Race calls are shown by the race day screen through race_calls_api.h;
// the feature's own pages register here.
void installRaceCallsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CallKeysScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new CallKeysScreen; });
}

}  // namespace qor
