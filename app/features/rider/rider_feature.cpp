#include "app/core/feature/feature_registry.h"
#include "app/features/rider/screens/rider_contract_screen.h"

namespace qor {

// The rider's pages: the rider's contract at "/rider/:id/contract", opened
// from the roster, the contract hub and mail with the rider's name (and the
// avatar the roster shows).
void installRiderFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RiderContractScreen"), [](const ScreenRequest& request) -> QWidget* {
    const std::optional<QString> id = request.text(QStringLiteral("id"));
    if (!id || id->isEmpty()) return nullptr;
    return new RiderContractScreen(*id, request.text(QStringLiteral("name")),
                                   request.text(QStringLiteral("avatarUrl")));
  });
}

}  // namespace qor
