#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"
#include "app/core/widgets/rider_blocks/rider_attribute_dossier_loader.h"
#include "app/features/rider/screens/rider_contract_screen.h"
#include "app/features/rider/views/rider_profile_blocks.h"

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
  // The contract page's rider blocks. Its dossier shows no change badges,
  // not even on the rider's own page (the career page shows those), so it
  // neither reads nor writes the device's memory of the ratings.
  RiderProfileBlocks::installDossier([](const QString& riderId, int radarSize) -> QWidget* {
    RiderAttributeDossierLoader::Options dossier;
    dossier.radarSize = radarSize;
    dossier.padding = QMargins(0, 0, 0, 20);
    dossier.rememberChanges = false;
    return new RiderAttributeDossierLoader(riderId, dossier);
  });
  RiderProfileBlocks::installAgeBlock(
      [](const QString& riderId) -> QWidget* { return new RiderAgeBlockLoader(riderId, QMargins(0, 0, 0, 20)); });
}

}  // namespace qor
