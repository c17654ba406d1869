#include "app/core/feature/feature_registry.h"

namespace qor {

// Mail compose: the templates, offer terms, price answer and the compose
// calls to the backend, reached by other features through
// mail_compose_api.h. Its screens come with the compose route.
void installMailComposeFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
