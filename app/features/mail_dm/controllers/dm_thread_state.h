#pragma once

#include "app/core/utils/last_seen.h"
#include "app/features/mail_dm/models/dm_attachment.h"
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/models/dm_user.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <optional>

namespace qor {

// Everything one direct-message thread holds while it is open: the messages
// (oldest first, own sends still on their way among them), the live channel,
// the reply target and the files waiting for the next send; the actions on a
// message have no guard of their own. The screen draws it and forwards the user's input; every
// failure is told through snack().
//
// The channel is joined before the first page is read, and what arrives in
// between is kept and merged by id once the page is in, so a message written
// meanwhile is neither lost nor shown twice.
class DmThreadState : public QObject {
  Q_OBJECT

 public:
  // How an own message that is not stored yet stands.
  enum class SendState { sending, failed, unknown };

  explicit DmThreadState(QString conversationId, QObject* parent = nullptr);
  ~DmThreadState() override;

  const QString& conversationId() const { return conversationId_; }
  const QList<DmMessage>& messages() const { return messages_; }
  const QList<DmAttachment>& pendingAttachments() const { return pendingAttachments_; }
  const std::optional<DmMessage>& replyTarget() const { return replyTarget_; }
  const std::optional<DmUser>& otherMember() const { return otherMember_; }
  const std::optional<RiderLastSeen>& otherLastSeen() const { return lastSeen_; }
  std::exception_ptr loadError() const { return loadError_; }
  bool loading() const { return loading_; }
  bool sending() const { return sending_; }
  bool uploading() const { return uploading_; }
  bool hasMore() const { return hasMore_; }
  bool loadingOlder() const { return loadingOlder_; }
  // The signed-in rider's id from the team context; none before it loads.
  const std::optional<QString>& myRiderId() const { return me_; }
  // The signed-in rider's own team from the team context (not a team viewed as); none without one.
  const std::optional<QString>& myTeamId() const { return myTeam_; }
  bool isMine(const DmMessage& message) const { return me_ && message.sender.id == *me_; }
  // How an own message not stored yet stands; none for a stored message.
  std::optional<SendState> sendStateOf(const QString& messageId) const;
  bool hasLiveChannel() const { return channel_ != nullptr; }

  // The first load: team context, the other member, the live channel, then the newest page.
  QCoro::Task<> load();
  // The page before the oldest stored message; nothing while one runs or none is left.
  QCoro::Task<> loadOlder();

  // Sends `text` (trimmed here) with the pending files; the text is the
  // composer's, without the quote.
  QCoro::Task<> send(QString text);
  // Sends a kept failed message again; a message whose outcome is unknown is
  // re-read instead, so it is never sent twice.
  QCoro::Task<> retry(QString localId);
  // Local files only, uploaded one after the other; files given while an
  // upload runs wait behind it.
  void attachFiles(QStringList paths);
  // The composer's text as it stands (a failed send gives its text back only into an empty composer).
  void setDraft(const QString& text);
  void removePendingAttachment(int index);
  void replyTo(const DmMessage& message);
  void cancelReply();

  QCoro::Task<> toggleReaction(DmMessage message, QString emoji);
  QCoro::Task<> deleteMessage(QString messageId);
  QCoro::Task<> editMessage(QString messageId, QString body);
  QCoro::Task<> forwardMessage(DmMessage message, QString toConversationId);

  // Live changes, as the channel hands them over (tests call them too).
  QCoro::Task<> handleInsert(DmMessage message);
  void handleUpdate(const QJsonObject& row);
  void handleDelete(const QJsonObject& oldRow);

  // The body of a reply: the target's first three lines quoted, then the sender's name and the text.
  static QString quotedBody(const DmMessage& target, const QString& text);

  static QString loadFailedFallback();
  static QString olderFailedText();
  static QString outcomeUnknownText();

 Q_SIGNALS:
  void changed();
  void snack(const QString& text);
  // A failed send's text goes back to the composer (when it is still empty).
  void draftReturned(const QString& text);
  // The composer's text is taken by a send: the screen clears it.
  void draftTaken();
  // The view should show the newest message (after the first load, a live insert, a send).
  void scrollToBottomWanted();
  // A write of the user's own is stored (a send, an edit, a delete, a
  // forward): the conversation's newest message may read otherwise now.
  void written();

 private:
  struct OwnSend {
    QString text;  // as typed, without the quote
    QString body;  // as sent
    std::optional<DmMessage> replyTarget;
    QList<DmAttachment> attachments;
    SendState state = SendState::sending;
    UtcTime startedAt;
    QSet<QString> heldBefore;  // ids the thread held when the send started: none of them is this send
  };
  struct QueuedFile {
    QString path;
    quint64 batch = 0;
  };

  static QCoro::Task<> runLoad(QPointer<DmThreadState> self);
  static QCoro::Task<> runUploads(QPointer<DmThreadState> self);
  static QCoro::Task<> runSend(QPointer<DmThreadState> self, QString localId);
  // After a lost answer: whether the newest page holds the send; none when it cannot be read.
  static QCoro::Task<std::optional<DmMessage>> findStored(QPointer<DmThreadState> self, QString localId,
                                                          bool* readFailed);
  void subscribe();
  void unsubscribe();
  // The first page with what arrived live while it was read, by id, in arrival order.
  void takeFirstPage(const QList<DmMessage>& page);
  void placeStored(const QString& localId, const DmMessage& stored);
  void sendFailed(const QString& localId, const std::exception_ptr& error);
  int indexOf(const QString& id) const;

  QString conversationId_;
  QList<DmMessage> messages_;
  QList<DmAttachment> pendingAttachments_;
  std::optional<DmMessage> replyTarget_;
  std::optional<DmUser> otherMember_;
  std::optional<QString> myTeam_;
  std::optional<RiderLastSeen> lastSeen_;
  std::optional<QString> me_;
  std::optional<DmUser> myUser_;
  QString draft_;
  std::exception_ptr loadError_;
  bool loading_ = true;
  bool sending_ = false;
  bool uploading_ = false;
  bool hasMore_ = false;
  bool loadingOlder_ = false;
  bool firstPageIn_ = false;
  QList<DmMessage> arrivedEarly_;     // live inserts before the first page
  QList<QJsonObject> changedEarly_;   // live updates before the first page
  QList<QJsonObject> deletedEarly_;   // live deletes before the first page
  QHash<QString, OwnSend> ownSends_;  // by local id
  std::deque<QueuedFile> uploadQueue_;
  quint64 batch_ = 0;
  std::optional<quint64> failedBatch_;  // the rest of a batch whose file failed is skipped
  QPointer<backend::RealtimeChannel> channel_;
};

}  // namespace qor
