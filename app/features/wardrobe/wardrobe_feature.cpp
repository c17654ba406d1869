#include "app/core/feature/feature_registry.h"
#include "app/features/wardrobe/screens/wardrobe_screen.h"

namespace qor {

// The wardrobe: the page of a rider's jerseys at "/wardrobe" (the signed-in
// rider) and "/rider/:id/wardrobe"; a page that opens it may pass the
// rider's name and team along with the route.
void installWardrobeFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("WardrobeScreen"), [](const ScreenRequest& request) {
    const WardrobeScreenExtra* extra = request.state.extraAs<WardrobeScreenExtra>();
    return new WardrobeScreen(request.text(QStringLiteral("rider")), extra ? *extra : WardrobeScreenExtra{});
  });
}

}  // namespace qor
