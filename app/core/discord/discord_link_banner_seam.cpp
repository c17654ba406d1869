/*
 * Keeps the banner factory in one static slot, which is empty until someone assigns through the
 * returned reference.
 */
#include "app/core/discord/discord_link_banner_seam.h"

namespace qor {

DiscordLinkBannerView& discordLinkBannerView() {
  static DiscordLinkBannerView view;
  return view;
}

QWidget* makeDiscordLinkBanner(DiscordLinkBannerInputs inputs) {
  const DiscordLinkBannerView& view = discordLinkBannerView();
  return view ? view(std::move(inputs)) : nullptr;
}

}  // namespace qor
