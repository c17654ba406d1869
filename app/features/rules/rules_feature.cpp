#include "app/core/feature/feature_registry.h"
#include "app/features/rules/screens/rules_screen.h"

namespace qor {

// The league's rules in plain language at "/rules"; "?topic=" opens one.
void installRulesFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RulesScreen"), [](const ScreenRequest& request) {
    return new RulesScreen(request.text(QStringLiteral("topic")));
  });
}

}  // namespace qor
