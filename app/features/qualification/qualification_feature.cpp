#include "app/core/feature/feature_registry.h"
#include "app/features/qualification/screens/admin_request_queue_screen.h"

namespace qor {

// Qualification points, division step-ups and above-tier entry requests. The
// cards and the race page's panel are placed by the screens that show them
// (qualification_api.h); the admins' queue of pending requests is a page.
void installQualificationFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("AdminRequestQueueScreen"),
                          [](const ScreenRequest&) { return new AdminRequestQueueScreen; });
}

}  // namespace qor
