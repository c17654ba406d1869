/*
 * Registers a start-up step that makes the app's image loader the one kit views use; the step only
 * stores a function.
 */
#include "app/core/kit/kit_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/kit/kit_image_loader.h"

namespace qor {

namespace {

QCoro::Task<> useTheAppImageLoader() {
  setKitImageLoader(loadKitImageThroughAppImages);
  co_return;
}

}  // namespace

void installKit(FeatureRegistry& registry) {
  registry.addStartup(StartupStep::fontFetchingOff, QStringLiteral("kit images"), useTheAppImageLoader);
}

}  // namespace qor
