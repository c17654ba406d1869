#include "app/core/discord/discord_availability.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

DiscordAvailability& DiscordAvailability::instance() {
  static DiscordAvailability availability;
  return availability;
}

QCoro::Task<> DiscordAvailability::refresh() {
  if (!reader_) co_return;
  Reader reader = reader_;
  try {
    const bool available = co_await reader();
    live_.setValue(available);
  } catch (...) {
    log(u"Discord", QStringLiteral("availability: ") + errorText(std::current_exception()));
  }
}

void DiscordAvailability::resetForTesting() {
  reader_ = {};
  live_.setValue(false);
}

}  // namespace qor
