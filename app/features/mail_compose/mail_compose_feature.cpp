#include "app/core/feature/feature_registry.h"
#include "app/features/mail_compose/services/compose_drafts.h"
#include "app/features/mail_compose/services/recipient_directory.h"

namespace qor {

// Mail compose: the templates, offer terms, price answer, the compose links
// and the compose calls to the backend, the drafts, the sender's powers and
// the recipients, reached by other features through mail_compose_api.h. The
// mail reader builds on them.
void installMailComposeFeature(FeatureRegistry& registry) {
  // The next user of this device sees neither the riders held for the last
  // one (with whom they blocked) nor their drafts.
  registry.addUserReset(QStringLiteral("mail compose"), [] {
    RecipientDirectory::instance().clear();
    ComposeDrafts::instance().clear();
  });
}

}  // namespace qor
