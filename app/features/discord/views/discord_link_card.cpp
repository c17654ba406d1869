#include "app/features/discord/views/discord_link_card.h"

namespace qor {

DiscordLinkCard::DiscordLinkCard(DiscordLinkCardOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {}

DiscordLinkCard::~DiscordLinkCard() = default;

}  // namespace qor
