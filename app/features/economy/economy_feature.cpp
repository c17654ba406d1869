#include "app/core/feature/feature_registry.h"
#include "app/features/economy/screens/contract_system_screen.h"

namespace qor {

// The league economy: contracts, club finance, the salary cap and race
// entries. Its services are reached through economy_api.h; its pages
// register here: the contract explainer, which the finances page and the
// create-team wizard open.
void installEconomyFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ContractSystemScreen"),
                          [](const ScreenRequest&) { return new ContractSystemScreen; });
}

}  // namespace qor
