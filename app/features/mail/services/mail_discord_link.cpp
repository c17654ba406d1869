#include "app/features/mail/services/mail_discord_link.h"

#include "app/core/discord/discord_records.h"
#include "app/core/discord/discord_service.h"
#include "app/core/errors/error_texts.h"
#include "lib/base/log.h"

namespace qor {

QCoro::Task<std::optional<bool>> mailDiscordLinkedProvider() {
  try {
    QCoro::Task<DiscordLinkStatus> reading = SupabaseDiscordService::instance().myLink();
    const DiscordLinkStatus status = co_await std::move(reading);
    co_return status.linked;
  } catch (...) {
    log(u"MailService", QStringLiteral("Discord link status failed: ") + friendlyErrorText(std::current_exception()));
    co_return std::nullopt;
  }
}

}  // namespace qor
