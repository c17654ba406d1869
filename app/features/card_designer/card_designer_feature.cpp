#include "app/core/feature/feature_registry.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/features/card_designer/screens/kit_card_designer_screen.h"
#include "app/features/card_designer/views/new_signing_hero.h"

namespace qor {

// The team cards: the designer at "/my-team/cards/:teamId", and the rider's
// card as the header art of the new-signing moment.
void installCardDesignerFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("KitCardDesignerScreen"), [](const ScreenRequest& request) {
    return new KitCardDesignerScreen(request.text(QStringLiteral("teamId")).value_or(QString()));
  });
  QorMomentHeroes::setNewSigningMaker(
      [](QWidget* parent, QString teamId, QString teamName, QString riderId, QString riderName) -> QWidget* {
        return new NewSigningHero(std::move(teamId), std::move(teamName), std::move(riderId), std::move(riderName),
                                  parent);
      });
}

}  // namespace qor
