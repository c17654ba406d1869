#pragma once

#include "app/core/league/league_records.h"
#include "app/features/mail_dm/models/dm_attachment.h"
#include "app/features/mail_dm/models/dm_conversation.h"
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_reactions.h"
#include "app/features/mail_dm/models/dm_user.h"
#include "lib/base/shared_load.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace qor::backend {
class RealtimeChannel;
}

namespace qor {

// The one place that talks to the backend about direct messages: the
// signed-in rider's conversations, pages of messages, senders, opening a
// conversation, sending, editing, soft-deleting, reactions and a
// conversation's live channel. It holds no screen state.
//
// Senders are remembered per signed-in user (at most 200, the oldest
// dropped); the feature's per-user reset forgets them, and a sender load
// that started for one user never stores for the next.
class DmService {
 public:
  static constexpr int kPage = 50;
  static constexpr int kSenderCacheSize = 200;
  static constexpr int kEditHistory = 20;

  DmService();
  ~DmService();
  DmService(const DmService&) = delete;
  DmService& operator=(const DmService&) = delete;

  static DmService& instance();
  static void setInstanceForTesting(DmService* service);

  // Newest conversation first (by creation); empty when signed out.
  QCoro::Task<QList<DmConversation>> fetchConversations();

  // At most 50 top-level messages that are not deleted, oldest first. With
  // `before` (a message's createdAtText: the server's own time text) the page
  // reads messages created up to and including that time, so messages that
  // share the boundary's time are not skipped: the boundary message itself
  // comes again, and prependOlderMessages drops what the thread holds.
  QCoro::Task<QList<DmMessage>> fetchMessages(QString conversationId, std::optional<QString> before = {});

  // The rider as a sender; concurrent calls for one rider share one read. A
  // rider without a row is the unknown user, remembered under the asked id.
  QCoro::Task<DmUser> fetchSender(QString riderId);

  // The other member of the conversation; none when signed out or alone.
  QCoro::Task<std::optional<DmUser>> fetchOtherMember(QString conversationId);

  // The direct conversation with the rider, made by the backend when new.
  QCoro::Task<QString> openOrCreate(QString otherRiderId);

  // Sends the text as it is (callers trim it); gives the stored message.
  QCoro::Task<DmMessage> sendMessage(QString body, QString conversationId, QList<DmAttachment> attachments = {},
                                     QStringList mentionTargets = {});
  // Replaces the body, keeping the last 20 earlier bodies in the row's metadata.
  QCoro::Task<DmMessage> editMessage(QString messageId, QString body);
  // Soft delete; a delete that changed no row fails with the permission text.
  QCoro::Task<> deleteMessage(QString messageId);
  // Toggles the signed-in rider's reaction; gives the message's new reactions.
  QCoro::Task<DmReactions> toggleReaction(QString emoji, DmMessage message);

  // The live channel "dm:<id>": inserts (read without team details, the
  // sender only by id), updates (the raw new row) and deletes (the raw old
  // row, of any conversation). The caller owns the channel and removes it
  // from the realtime client when done; `context` bounds the callbacks.
  struct LiveHandlers {
    std::function<void(const QJsonObject& oldRow)> onDelete;
    std::function<void(const DmMessage& message)> onInsert;
    std::function<void(const QJsonObject& newRow)> onUpdate;
  };
  backend::RealtimeChannel* subscribe(const QString& conversationId, QObject* context, LiveHandlers handlers);

  // Forgets every remembered sender and lets no sender read in flight store.
  void resetForUser();
  // How many senders are remembered (tests).
  int cachedSenderCount() const { return int(senderOrder_.size()); }

  // The texts of the fixed failures.
  static QString signedOutOpenText();
  static QString messageYourselfText();
  static QString signedOutSendText();
  static QString signInRequiredText();
  static QString deleteRefusedText();

 private:
  static QCoro::Task<DmUser> readSender(QString riderId);
  void storeSender(const QString& riderId, const DmUser& user);

  // The user the remembered senders were read for; another user (or a
  // sign-out) empties the cache before the next read, whether or not the
  // per-user reset ran in between.
  void checkOwner();

  std::optional<QString> owner_;
  QHash<QString, DmUser> senders_;
  QStringList senderOrder_;  // insertion order, oldest first
  std::map<QString, SharedLoad<DmUser>> senderLoads_;
};

}  // namespace qor
