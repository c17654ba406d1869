#include "app/core/feature/feature_registry.h"

namespace qor {

// Transfers: the offer road's records, service, actions, card, moments and
// sheets, reached by other features through transfers_api.h. Its screens
// (the market and the contract hub) install with the transfer market.
void installTransfersFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
