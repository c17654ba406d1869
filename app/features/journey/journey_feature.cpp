#include "app/core/feature/feature_registry.h"
#include "app/core/team/journey_service.h"
#include "app/features/journey/screens/journey_screen.h"
#include "app/features/journey/services/journey_store.h"

namespace qor {

// The guided journey at "/journey": the user's tracks, chapters and steps.
// The store is what the app's journey seam loads (after a team is founded)
// and it forgets the user at sign-out.
void installJourneyFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("JourneyScreen"), [](const ScreenRequest& request) {
    return new JourneyScreen(request.text(QStringLiteral("track")), request.text(QStringLiteral("step")));
  });
  JourneyService::installLoader([](bool force) { return JourneyStore::instance().load(force); });
  registry.addUserReset(QStringLiteral("journey"), [] { JourneyStore::instance().clear(); });
}

}  // namespace qor
