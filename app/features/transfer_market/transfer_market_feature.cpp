#include "app/core/feature/feature_registry.h"
#include "app/features/transfer_market/screens/contract_hub_screen.h"
#include "app/features/transfer_market/screens/transfer_market_screen.h"

namespace qor {

// The transfer pages: the free-agent market ("/transfer-market") and the
// contract hub ("/contracts", "/transfer"). They sit apart from transfers,
// whose offer road the economy pages already use, because the hub shows the
// economy's contract cards: transfers -> economy -> here, with no cycle.
void installTransferMarketFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("TransferMarketScreen"),
                          [](const ScreenRequest&) { return new TransferMarketScreen(); });
  registry.registerScreen(QStringLiteral("ContractHubScreen"), [](const ScreenRequest& request) {
    return new ContractHubScreen(request.value<int>(QStringLiteral("initialTab")).value_or(0));
  });
}

}  // namespace qor
