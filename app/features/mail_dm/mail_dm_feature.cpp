#include "app/core/feature/feature_registry.h"
#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "app/features/mail_dm/services/dm_service.h"

namespace qor {

// Direct messages: the records, the thread's merge rules and the service that
// every area starting a conversation uses; the mail screen shows its thread
// view (mail_dm_api.h) for an opened conversation.
void installMailDmFeature(FeatureRegistry& registry) {
  // Senders and signed file links read for one user are not the next user's to see.
  registry.addUserReset(QStringLiteral("direct messages"), [] {
    DmService::instance().resetForUser();
    DmAttachmentService::instance().resetForUser();
  });
}

}  // namespace qor
