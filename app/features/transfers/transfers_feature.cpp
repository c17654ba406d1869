#include "app/core/feature/feature_registry.h"

namespace qor {

// Transfers and renewals: so far the offer quote and sender that the contract
// pages use (transfers_api.h); the contract hub, the market and the renewal
// sheet register here as they arrive.
void installTransfersFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
