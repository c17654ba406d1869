#include "app/core/feature/feature_registry.h"
#include "app/features/finances/screens/finances_screen.h"

namespace qor {

// The money page at "/finances": the user's pouch and their club's treasury.
void installFinancesFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("FinancesScreen"), [](const ScreenRequest&) { return new FinancesScreen; });
}

}  // namespace qor
