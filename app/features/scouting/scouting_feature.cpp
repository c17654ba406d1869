#include "app/core/feature/feature_registry.h"
#include "app/features/scouting/screens/scouting_screen.h"
#include "app/features/scouting/screens/transfer_status_screen.h"

namespace qor {

// Scouting and squad advice: the scouting desk at "/scouting", the AI scout
// and the rider's transfer status at "/transfer-status".
void installScoutingFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("TransferStatusScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new TransferStatusScreen(); });
  registry.registerScreen(QStringLiteral("ScoutingScreen"), [](const ScreenRequest&) { return new ScoutingScreen(); });
}

}  // namespace qor
