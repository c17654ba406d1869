#include "app/features/discord/screens/discord_link_install.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_link_banner_seam.h"
#include "app/core/discord/discord_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/discord/screens/discord_onboarding_screen.h"
#include "app/features/discord/services/open_externally.h"
#include "app/features/discord/views/discord_link_banner.h"

namespace qor {

namespace {

// Whether the league's Discord is live: the link status's `available`.
QCoro::Task<bool> readAvailability() {
  const DiscordLinkStatus status = co_await SupabaseDiscordService::instance().myLink();
  co_return status.available;
}

}  // namespace

void installDiscordLinkArea(FeatureRegistry& registry) {
  DiscordAvailability::instance().setReader(&readAvailability);
  registry.registerScreen(QStringLiteral("DiscordOnboardingScreen"), [](const ScreenRequest& request) -> QWidget* {
    const int limitMs = request.value<int>(QStringLiteral("linkStatusTimeoutMs")).value_or(8000);
    return new DiscordOnboardingScreen(&openExternally, std::chrono::milliseconds(limitMs));
  });
  discordLinkBannerView() = [](DiscordLinkBannerInputs inputs) -> QWidget* {
    return new DiscordLinkBanner(std::move(inputs));
  };
}

}  // namespace qor
