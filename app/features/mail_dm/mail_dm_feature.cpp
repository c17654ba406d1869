#include "app/core/feature/feature_registry.h"
#include "app/features/discord/discord_api.h"
#include "app/features/mail_dm/screens/dm_thread_seams.h"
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
  // The thread's strip to the conversation on Discord.
  DmThreadSeams::instance().discordStrip = [](QString conversationId, QString otherId, QString otherName) {
    return makeDiscordConversationStrip(std::move(conversationId), std::move(otherId), std::move(otherName));
  };
}

}  // namespace qor
