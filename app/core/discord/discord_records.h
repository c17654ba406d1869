#pragma once

#include "app/core/discord/radio_member.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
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

  // Throws RecordFormatError for a value that is no object, or a present
  // name or address that is no text.
  static DiscordLinkStatus fromJson(const QJsonValue& value);
  bool operator==(const DiscordLinkStatus&) const = default;
};

// The unlink deleted no row (the account is suspended).
struct DiscordUnlinkRefused : std::exception {
  const char* what() const noexcept override;
  static QString text();  // "Discord can't be unlinked while your Qorvane Dizuro account is suspended."
};

// The server's branding as the admin status reports it.
struct DiscordBrandingStatus {
  qint64 premiumTier = 0;
  qint64 emojiUsed = 0;
  qint64 emojiLimit = 0;
  bool community = false;
  bool iconSet = false;
  bool bannerSet = false;
  QStringList warnings;

  // Throws RecordFormatError for a count that is no number, a list that is
  // no list or a "synced_at" that is no text.
  static DiscordBrandingStatus fromJson(const QJsonValue& value);
  bool operator==(const DiscordBrandingStatus&) const = default;
};

// One sync job that went wrong.
struct DiscordSyncProblem {
  QString job = QStringLiteral("?");
  QString key;
  QString error = QStringLiteral("unknown error");
  bool failed = false;  // failed for good; false while it is still retried

  // Throws RecordFormatError for a present text field that is no text.
  static DiscordSyncProblem fromJson(const QJsonValue& value);
  bool operator==(const DiscordSyncProblem&) const = default;
};

// The league admin's view of the Discord bot and its sync
// ("fn_admin_discord_status").
struct DiscordAdminStatus {
  qint64 linked = 0;
  qint64 pending = 0;
  qint64 failed = 0;
  bool syncActive = false;
  qint64 rolesUsed = 0;
  qint64 rolesLimit = 0;
  qint64 channelsUsed = 0;
  qint64 channelsLimit = 0;
  std::optional<QDateTime> lastFullSync;
  QList<DiscordSyncProblem> errors;
  std::optional<DiscordBrandingStatus> branding;
  qint64 teamEmojis = 0;
  std::optional<qint64> activeRiders;
  QStringList info;
  std::optional<bool> highlightsActive;

  // Throws RecordFormatError for a value that is no object or a field of the
  // wrong JSON type.
  static DiscordAdminStatus fromJson(const QJsonValue& value);
  // "Roles 3/250 · Channels 40/500".
  QString capacityLine() const;
  // "7", or "7 of 20" when the active riders are known.
  QString linkedLine() const;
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

// The other person's Discord profile address ("https://discord.com/users/"
// and 5 to 25 digits), trimmed; none for anything else.
std::optional<QUrl> parseDmPeer(const QJsonValue& value);
// Rider id -> linked from "fn_riders_discord_linked"; throws
// RecordFormatError for a present value that is no list.
QHash<QString, bool> parseRidersLinked(const QJsonValue& value);
// Throws DiscordUnlinkRefused when the delete gave no row back.
void ensureUnlinked(const QJsonArray& deletedRows);

}  // namespace qor
