#include "app/core/discord/discord_records.h"

// Interface stand-ins, replaced by the Discord records' own readers.
namespace qor {

DiscordLinkStatus DiscordLinkStatus::fromJson(const QJsonValue&) {
  return {};
}

const char* DiscordUnlinkRefused::what() const noexcept {
  return "Discord can't be unlinked while your Qorvane Dizuro account is suspended.";
}

QString DiscordUnlinkRefused::text() {
  return QStringLiteral("Discord can't be unlinked while your Qorvane Dizuro account is suspended.");
}

std::optional<TeamDiscordPanelData> TeamDiscordPanelData::fromJson(const QJsonValue&) {
  return std::nullopt;
}

std::optional<StageDiscordLinks> StageDiscordLinks::fromJson(const QJsonValue&) {
  return std::nullopt;
}

std::optional<QUrl> discordChannelUri(const QJsonValue&) {
  return std::nullopt;
}

std::optional<QUrl> discordEventUri(const QJsonValue&) {
  return std::nullopt;
}

}  // namespace qor
