#include "app/core/feature/feature_registry.h"

namespace qor {

// Mail compose: the templates, offer terms, price answer, the compose links
// and the compose calls to the backend, reached by other features through
// mail_compose_api.h. The mail reader builds on them.
void installMailComposeFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
