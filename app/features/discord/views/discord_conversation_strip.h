#pragma once

#include "app/core/discord/discord_records.h"
#include "app/features/discord/views/discord_link_card.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// The strip under a direct-message thread's header (key "discord-conv-strip"):
// whether the other person also gets the messages on Discord, the direct
// message on Discord, and muting the thread's Discord delivery. Four reads
// run at once on the first show and for another conversation or person;
// each failure drops only its own line or button (a failed link status
// hides the strip), and their answers are taken together, only for the
// conversation that asked.
class DiscordConversationStrip : public QWidget {
  Q_OBJECT
 public:
  DiscordConversationStrip(QString conversationId, QString otherRiderId, QString otherName,
                           DiscordLinkOpener openUrl = {}, QWidget* parent = nullptr);

  // Another thread: forgets everything at once (nothing shows) and reads again.
  void setPeer(const QString& conversationId, const QString& otherRiderId, const QString& otherName);

  // What the strip holds.
  const std::optional<DiscordLinkStatus>& status() const { return status_; }
  std::optional<bool> otherLinked() const { return otherLinked_; }
  const std::optional<QUrl>& dmLink() const { return dmLink_; }
  std::optional<bool> muted() const { return muted_; }
  bool isBusy() const { return busy_; }

  // Mutes or unmutes the thread's Discord delivery (what the button does).
  QCoro::Task<> toggleMute();
  // Opens the direct message on Discord.
  void openPeer();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Reads {
    std::optional<DiscordLinkStatus> status;
    std::optional<bool> otherLinked;
    std::optional<QUrl> dmLink;
    std::optional<bool> muted;
  };
  static QCoro::Task<> load(QPointer<DiscordConversationStrip> self, LoadTicket ticket, QString conversationId,
                            QString otherId);
  static QCoro::Task<Reads> readAll(QString conversationId, QString otherId);
  static QCoro::Task<> runToggle(QPointer<DiscordConversationStrip> self, QString conversationId, bool was);
  void startLoad();
  void rebuild();

  QString conversationId_;
  QString otherId_;
  QString otherName_;
  DiscordLinkOpener openUrl_;
  std::optional<DiscordLinkStatus> status_;
  std::optional<bool> otherLinked_;
  std::optional<QUrl> dmLink_;
  std::optional<bool> muted_;
  bool busy_ = false;
  bool shownOnce_ = false;
  LoadTickets tickets_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
