#pragma once

#include "app/core/discord/discord_records.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Every Discord-related backend call of the app. The client never talks to
// Discord itself: it reads and changes the link through these procedures and
// opens Discord pages in the outside browser. Failures reach the caller.
// Swappable for tests (setInstanceForTesting).
class SupabaseDiscordService {
 public:
  virtual ~SupabaseDiscordService() = default;
  static SupabaseDiscordService& instance();
  static void setInstanceForTesting(SupabaseDiscordService* service);

  virtual QCoro::Task<DiscordLinkStatus> myLink();
  // The connect address (`discordConnectUri`) for the browser.
  virtual QCoro::Task<QUrl> beginLink();
  // Fails with DiscordUnlinkRefused when no row was deleted.
  virtual QCoro::Task<> unlink();
  // True when the backend sent the rider a nudge; false when it sent none.
  virtual QCoro::Task<bool> nudgeLink(QString riderId);
  virtual QCoro::Task<bool> sendTestDm();
  virtual QCoro::Task<std::optional<QUrl>> dmPeer(QString conversationId);
  // Rider id -> linked; asked in chunks of at most 100 ids.
  virtual QCoro::Task<QHash<QString, bool>> ridersLinked(QStringList riderIds);
  virtual QCoro::Task<std::optional<StageDiscordLinks>> stageLinks(QString stageId);
  virtual QCoro::Task<std::optional<TeamDiscordPanelData>> teamPanel(QString teamId);
  virtual QCoro::Task<std::optional<bool>> conversationMuted(QString conversationId);
  virtual QCoro::Task<> setConversationMute(QString conversationId, bool muted);
  virtual QCoro::Task<> setPresenceVisible(bool visible);
  virtual QCoro::Task<> setDmEnabled(bool enabled);

  // The league admin's Discord status and repairs: how many jobs were queued.
  virtual QCoro::Task<DiscordAdminStatus> status();
  virtual QCoro::Task<qint64> retryFailed();
  virtual QCoro::Task<qint64> resyncAll();
};

// How many ids one "fn_riders_discord_linked" call asks about.
inline constexpr int kRidersLinkedChunk = 100;

// The backend's "discord-link" function address with the query "start" = token.
QUrl discordConnectUri(const QString& token);

}  // namespace qor
