#pragma once

#include "app/core/discord/radio_member.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace qor {

// Why Discord refuses direct messages to the user.
enum class DiscordDmBlock { dmsClosed, notInServer };

// The signed-in user's Discord link ("fn_discord_my_link").
struct DiscordLinkStatus {
  bool linked = false;
  bool available = true;
  std::optional<QString> username;  // "discord_username", trimmed, none when blank
  std::optional<QString> openUrl;   // "open_url" as given; views open it only as https on the Discord web host
  std::optional<bool> dmEnabled;
  std::optional<bool> dmBlocked;
  std::optional<DiscordDmBlock> dmBlock;
  std::optional<bool> presenceVisible;
  std::optional<qint64> onlineCount;

  // Throws RecordFormatError for a present value of the wrong JSON type.
  static DiscordLinkStatus fromJson(const QJsonValue& value);
  bool operator==(const DiscordLinkStatus&) const = default;
};

// The unlink deleted no row (the account is suspended).
struct DiscordUnlinkRefused : std::exception {
  const char* what() const noexcept override;
  static QString text();  // "Discord can't be unlinked while your Qorvane Dizuro account is suspended."
};

// One pinned message of the team's channels.
struct TeamPin {
  QString content;  // untrimmed, never blank
  std::optional<QString> author;
  std::optional<QUrl> url;
  bool operator==(const TeamPin&) const = default;
};

// What "fn_team_discord_panel" answers for a team.
struct TeamDiscordPanelData {
  bool linked = false;
  std::optional<QUrl> generalUrl;
  std::optional<QUrl> staffUrl;
  std::optional<QUrl> voiceUrl;
  std::optional<QUrl> oneToOneUrl;
  QList<RadioMember> onRadio;
  std::optional<qint64> linkedCount;
  std::optional<qint64> rosterCount;
  QList<TeamPin> pins;

  // None for a value that is no object; throws for a malformed list or text.
  static std::optional<TeamDiscordPanelData> fromJson(const QJsonValue& value);
};

// What "fn_stage_discord_links" answers for a stage.
struct StageDiscordLinks {
  bool linked = false;
  std::optional<QUrl> threadUrl;
  std::optional<QUrl> eventUrl;
  std::optional<qint64> interested;
  std::optional<QString> teamName;
  std::optional<qint64> teamRadio;
  std::optional<QUrl> voiceUrl;

  static std::optional<StageDiscordLinks> fromJson(const QJsonValue& value);
};

// The two Discord link shapes the app accepts (https on the Discord web host);
// none for anything else.
std::optional<QUrl> discordChannelUri(const QJsonValue& value);
std::optional<QUrl> discordEventUri(const QJsonValue& value);

}  // namespace qor
