#include "app/core/feature/feature_registry.h"
#include "app/features/economy/screens/contract_system_screen.h"
#include "app/features/economy/screens/create_team_gate.h"
#include "app/features/economy/screens/create_team_wizard_screen.h"

namespace qor {

// The league economy: contracts, club finance, the salary cap and race
// entries. Its services are reached through economy_api.h; its pages
// register here: the contract explainer, which the finances page and the
// create-team wizard open, and founding a team behind its gate.
void installEconomyFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ContractSystemScreen"),
                          [](const ScreenRequest&) { return new ContractSystemScreen; });
  registry.registerScreen(QStringLiteral("CreateTeamWizardScreen"),
                          [](const ScreenRequest&) { return new CreateTeamWizardScreen; });
  registry.registerGate(QStringLiteral("CreateTeamGate"), [](const ScreenRequest&, ScreenRegistry::ChildBuilder child) {
    return new CreateTeamGate(std::move(child));
  });
}

}  // namespace qor
