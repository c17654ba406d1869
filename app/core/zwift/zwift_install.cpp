/*
 * Installs the sheet for missing Zwift IDs and ties the cached status to the session through a
 * reset and a reload hook.
 */
#include "app/core/zwift/zwift_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/zwift/views/zwift_id_required_body.h"
#include "app/core/zwift/zwift_id_api.h"

namespace qor {

void installZwift(FeatureRegistry& registry) {
  installZwiftIdRequiredSheet();
  registry.addUserReset(SignOutStep::zwiftId, QStringLiteral("zwift id"), [] { ZwiftIdApi::instance().invalidate(); });
  registry.addUserReload(QStringLiteral("zwift id"), [](backend::AuthEvent event) {
    // Other auth events leave the cached status in place.
    if (event == backend::AuthEvent::SignedIn) ZwiftIdApi::instance().invalidate();
  });
}

}  // namespace qor
