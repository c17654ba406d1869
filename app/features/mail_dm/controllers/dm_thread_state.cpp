/*
 * Holds one conversation's messages and keeps them in step with the server through page reads,
 * live events and the user's own actions. Loading joins the live channel first and sets early
 * events aside until the first page is in, then applies them by message id. A send puts a
 * placeholder with a local id into messages_ and its details into ownSends_; the stored message,
 * whether it comes as the answer, live or from a second read, takes the placeholder's place. The
 * coroutines hold a QPointer and test it after waiting, since the object may be destroyed
 * meanwhile. Listeners learn of new state through changed().
 */
#include "app/features/mail_dm/controllers/dm_thread_state.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/league/league_data_service.h"
#include "app/core/team/team_context_service.h"
#include "app/features/mail_dm/models/dm_thread_merge.h"
#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "app/features/mail_dm/services/dm_service.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"

#include <QFileInfo>

#include <chrono>

namespace qor {

namespace {

// The longest that loading waits for the live channel to report a status. After that the page is
// read anyway.
constexpr auto kJoinWait = std::chrono::seconds(5);
// A stored message found after a lost answer must be at most this much older
// than the send (the server's clock and ours differ a little).
constexpr auto kClockSlack = std::chrono::minutes(5);

}  // namespace

DmThreadState::DmThreadState(QString conversationId, QObject* parent)
    : QObject(parent), conversationId_(std::move(conversationId)) {}

// Gives the channel back. Coroutines still waiting find their QPointer null and stop.
DmThreadState::~DmThreadState() {
  unsubscribe();
}

QString DmThreadState::loadFailedFallback() {
  return QStringLiteral("Could not load the conversation. ");
}

QString DmThreadState::olderFailedText() {
  return QStringLiteral("Could not load older messages.");
}

QString DmThreadState::outcomeUnknownText() {
  return QStringLiteral("The answer was lost, so the message may have been sent. Check again before sending it twice.");
}

// Only own sends that are not yet settled have a state. Once placeStored() has run, the message
// counts as any other and there is none.
std::optional<DmThreadState::SendState> DmThreadState::sendStateOf(const QString& messageId) const {
  const auto it = ownSends_.constFind(messageId);
  if (it == ownSends_.constEnd()) return std::nullopt;
  return it->state;
}


// Returns the first match, or -1. Positions shift as messages come and go, so callers ask again
// after a wait instead of keeping an index.
int DmThreadState::indexOf(const QString& id) const {
  for (int i = 0; i < messages_.size(); ++i)
    if (messages_[i].id == id) return i;
  return -1;
}

// Quotes at most three lines of the target, then a blank line, the sender's name in bold and the
// reply. A body of lines a, b, c, d is quoted as "> a", "> b", "> c"; the fourth line is dropped.
QString DmThreadState::quotedBody(const DmMessage& target, const QString& text) {
  const QStringList lines = target.body.split(u'\n');
  QStringList quoted;
  for (int i = 0; i < lines.size() && i < 3; ++i) quoted.append(QStringLiteral("> ") + lines[i]);
  return quoted.join(u'\n') + QStringLiteral("\n\n**") + target.sender.displayName + QStringLiteral(":** ") + text;
}

// --- loading -------------------------------------------------------------------

QCoro::Task<> DmThreadState::load() {
  // The work runs on a QPointer kept in the coroutine's frame, which turns null when this object
  // is destroyed, unlike a plain this.
  return runLoad(QPointer<DmThreadState>(this));
}

QCoro::Task<> DmThreadState::runLoad(QPointer<DmThreadState> self) {
  self->loading_ = true;
  self->loadError_ = nullptr;
  // From here until takeFirstPage() live events are collected instead of applied, also when the
  // thread is loaded again.
  self->firstPageIn_ = false;
  Q_EMIT self->changed();
  const QString id = self->conversationId_;
  try {
    QCoro::Task<std::optional<TeamContext>> context = TeamContextService::instance().load();
    const std::optional<TeamContext> team = co_await std::move(context);
    if (!self) co_return;
    if (team) self->myTeam_ = team->ownTeamId();
    // Without a rider id, me_ and myUser_ stay as they were; findStored() can then fall back on
    // the signed-in user's id.
    if (team && !team->riderId.isEmpty()) {
      self->me_ = team->riderId;
      self->myUser_ = DmUser{team->riderId, team->displayName, team->avatarUrl, {}, {}};
    }

    // Joined before the page is read: what is written in between arrives
    // live and is merged by id once the page is in.
    self->subscribe();
    // Waits for the first status change of whatever kind, or for the time limit, whichever comes
    // first. A channel that does not join delays the page but does not prevent it.
    if (backend::RealtimeChannel* channel = self->channel_) {
      Completer<> joined;
      QObject::connect(channel, &backend::RealtimeChannel::statusChanged, self,
                       [joined](backend::RealtimeStatus) mutable { joined.complete(); });
      TimerHandle giveUp = clock().singleShot(kJoinWait, [joined]() mutable { joined.complete(); });
      co_await joined;
      giveUp.cancel();
      if (!self) co_return;
    }

    QCoro::Task<std::optional<DmUser>> memberRead = DmService::instance().fetchOtherMember(id);
    std::optional<DmUser> other = co_await std::move(memberRead);
    if (!self) co_return;
    self->otherMember_ = other;
    // An unknown member has no id worth asking for, so the last-seen read is skipped.
    if (other && !other->isUnknown()) {
      QCoro::Task<QHash<QString, RiderLastSeen>> seenRead = LeagueDataService::instance().lastSeenFor({other->id});
      const QHash<QString, RiderLastSeen> seen = co_await std::move(seenRead);
      if (!self) co_return;
      if (seen.contains(other->id)) self->lastSeen_ = seen.value(other->id);
    }
    QCoro::Task<QList<DmMessage>> pageRead = DmService::instance().fetchMessages(id);
    const QList<DmMessage> page = co_await std::move(pageRead);
    if (!self) co_return;
    self->takeFirstPage(page);
  } catch (...) {
    // A failure at any step ends the load as a whole: the channel is given back, so no live events
    // are collected for a thread that shows an error, and the exception is kept for display.
    if (!self) co_return;
    log(u"DmThread", QStringLiteral("load failed: ") + friendlyErrorText(std::current_exception()));
    self->unsubscribe();
    self->loadError_ = std::current_exception();
    self->loading_ = false;
    Q_EMIT self->changed();
  }
}

// Replaces the list with the page and then catches up in a fixed order: early edits, early
// deletions, own unsettled sends at the end, and last the early arrivals. The arrivals go through
// handleInsert(), which drops those the page already contains.
void DmThreadState::takeFirstPage(const QList<DmMessage>& page) {
  // Own sends started before the page came in stay after it.
  QList<DmMessage> own;
  for (const DmMessage& m : messages_)
    if (ownSends_.contains(m.id)) own.append(m);
  messages_ = page;
  // A full page means there may be more. If the conversation ends exactly there, the next older
  // read comes back short and clears the flag.
  hasMore_ = page.size() >= DmService::kPage;
  // Must be set before the early arrivals are replayed, or handleInsert() would only collect them
  // again.
  firstPageIn_ = true;
  // exchange() empties the stored list while handing it over, so a later load does not apply the
  // same rows twice. A row that yields no merged list leaves messages_ as it is.
  for (const QJsonObject& row : std::exchange(changedEarly_, {}))
    if (auto merged = applyMessageUpdate(messages_, row)) messages_ = *merged;
  for (const QJsonObject& row : std::exchange(deletedEarly_, {}))
    if (auto merged = applyMessageDelete(messages_, row)) messages_ = *merged;
  messages_.append(own);
  loading_ = false;
  Q_EMIT changed();
  Q_EMIT scrollToBottomWanted();
  // The signals and the replayed inserts run listeners' code, which may destroy this object, so
  // the loop checks before each message.
  QPointer<DmThreadState> self(this);
  for (const DmMessage& m : std::exchange(arrivedEarly_, {})) {
    if (!self) return;
    QCoro::Task<> t = handleInsert(m);
    Q_UNUSED(t);
  }
}

// Reads the page before the oldest stored message. Does nothing during another load, or when no
// stored message is there to start from.
QCoro::Task<> DmThreadState::loadOlder() {
  QPointer<DmThreadState> self(this);
  if (loadingOlder_ || loading_) co_return;
  const DmMessage* oldest = nullptr;
  // Placeholders are passed over: they carry no server time to page by.
  for (const DmMessage& m : messages_)
    if (!m.pending && !m.createdAtText.isEmpty()) {
      oldest = &m;
      break;
    }
  if (!oldest) co_return;
  // Copied before anything is emitted or awaited, because oldest points into messages_, which may
  // change from then on.
  const QString before = oldest->createdAtText;
  loadingOlder_ = true;
  Q_EMIT changed();
  try {
    QCoro::Task<QList<DmMessage>> read = DmService::instance().fetchMessages(conversationId_, before);
    const QList<DmMessage> page = co_await std::move(read);
    if (!self) co_return;
    // Merged into the list as it is now, not as it was when the page was requested; live messages
    // may have come in between.
    const QList<DmMessage> merged = prependOlderMessages(self->messages_, page);
    // A full page that brought nothing new (more than a page of messages
    // sharing one moment) must not be asked again and again.
    self->hasMore_ = page.size() >= DmService::kPage && merged.size() > self->messages_.size();
    self->messages_ = merged;
    self->loadingOlder_ = false;
    Q_EMIT self->changed();
  } catch (...) {
    if (!self) co_return;
    log(u"DmThread", QStringLiteral("older page failed: ") + friendlyErrorText(std::current_exception()));
    self->loadingOlder_ = false;
    Q_EMIT self->changed();
    Q_EMIT self->snack(olderFailedText());
  }
}

// --- live ------------------------------------------------------------------------

void DmThreadState::subscribe() {
  // An earlier channel goes first, so that loading again does not leave two channels delivering
  // the same events.
  unsubscribe();
  QPointer<DmThreadState> self(this);
  DmService::LiveHandlers handlers;
  // The handlers hold a QPointer, so an event delivered after the object's end does nothing.
  handlers.onInsert = [self](const DmMessage& message) {
    if (!self) return;
    QCoro::Task<> t = self->handleInsert(message);
    Q_UNUSED(t);
  };
  handlers.onUpdate = [self](const QJsonObject& row) {
    if (self) self->handleUpdate(row);
  };
  handlers.onDelete = [self](const QJsonObject& row) {
    if (self) self->handleDelete(row);
  };
  channel_ = DmService::instance().subscribe(conversationId_, this, std::move(handlers));
}

void DmThreadState::unsubscribe() {
  if (!channel_) return;
  backend::RealtimeChannel* channel = channel_;
  // Cleared before the removal starts, so a second call finds no channel and does not remove it
  // twice.
  channel_ = nullptr;
  QCoro::Task<> t = SupabaseService::client().realtime().removeChannel(channel);
  Q_UNUSED(t);
}

// Adds a live message once, with its sender's details. The id is checked before the sender is read
// and again afterwards, because the same message may have been placed by a send's answer during
// the wait.
QCoro::Task<> DmThreadState::handleInsert(DmMessage message) {
  QPointer<DmThreadState> self(this);
  if (!firstPageIn_) {
    for (const DmMessage& m : arrivedEarly_)
      if (m.id == message.id) co_return;
    // Kept once per id, for takeFirstPage() to replay.
    arrivedEarly_.append(message);
    co_return;
  }
  if (indexOf(message.id) >= 0) co_return;
  // A live message starts with a placeholder sender; the details are read only when its id is
  // known. If that read fails, the message is still shown.
  if (message.sender.id != DmUser::unknownId()) {
    try {
      QCoro::Task<DmUser> read = DmService::instance().fetchSender(message.sender.id);
      const DmUser sender = co_await std::move(read);
      message = message.copyWith({.sender = sender});
    } catch (...) {
      // The placeholder sender stays.
    }
    if (!self) co_return;
  }
  if (self->indexOf(message.id) >= 0) co_return;
  // An own send whose answer was lost is settled by its own arrival.
  if (self->isMine(message)) {
    // Matches a failed or unknown send by its body. heldBefore rules out older messages of the
    // same text: if "ok" was already there as m1 and a second "ok" lost its answer, only a new id
    // such as m2 settles it. A send still under way is not matched; its live copy is appended, and
    // placeStored() removes the placeholder when the answer comes.
    for (auto it = self->ownSends_.cbegin(); it != self->ownSends_.cend(); ++it)
      if (it->state != SendState::sending && it->body == message.body && !it->heldBefore.contains(message.id)) {
        self->placeStored(it.key(), message);
        co_return;
      }
  }
  self->messages_.append(message);
  Q_EMIT self->changed();
  Q_EMIT self->scrollToBottomWanted();
}

void DmThreadState::handleUpdate(const QJsonObject& row) {
  if (!firstPageIn_) {
    changedEarly_.append(row);
    return;
  }
  // No merged list means there was nothing to change, and no signal is sent.
  if (auto merged = applyMessageUpdate(messages_, row)) {
    messages_ = *merged;
    Q_EMIT changed();
  }
}

void DmThreadState::handleDelete(const QJsonObject& oldRow) {
  if (!firstPageIn_) {
    deletedEarly_.append(oldRow);
    return;
  }
  // Works by the row's id, so a message that deleteMessage() has already removed causes no second
  // change.
  if (auto merged = applyMessageDelete(messages_, oldRow)) {
    messages_ = *merged;
    Q_EMIT changed();
  }
}

// --- sending ---------------------------------------------------------------------

void DmThreadState::setDraft(const QString& text) {
  // Kept here because sendFailed() looks at it to decide whether the composer is free to take a
  // failed text back.
  draft_ = text;
}

// Moves the composer's content into the thread as a placeholder, then sends it. One send runs at a
// time; a call during another is ignored and leaves the draft, files and reply target untouched.
QCoro::Task<> DmThreadState::send(QString text) {
  if (sending_) co_return;
  text = text.trimmed();
  const QList<DmAttachment> files = pendingAttachments_;
  if (text.isEmpty() && files.isEmpty()) co_return;
  const std::optional<DmMessage> target = replyTarget_;
  // A reply made only of files has no text to put under a quote, so its body stays empty. The
  // target is still remembered in case the send fails.
  const QString body = target && !text.isEmpty() ? quotedBody(*target, text) : text;
  sending_ = true;
  replyTarget_.reset();

  const UtcTime at = now();
  qint64 micros = at.time_since_epoch().count();
  QString localId = QStringLiteral("local-") + QString::number(micros);
  // The id comes from the send time. If it is taken, the number counts up: with local-100 in use,
  // local-101 is tried next.
  while (ownSends_.contains(localId) || indexOf(localId) >= 0)
    localId = QStringLiteral("local-") + QString::number(++micros);
  DmMessage pending;
  pending.id = localId;
  pending.conversationId = conversationId_;
  pending.body = body;
  pending.createdAt = toDateTime(at).toLocalTime();
  pending.sender = myUser_ ? *myUser_ : DmUser{DmUser::unknownId(), QStringLiteral("You"), {}, {}, {}};
  pending.attachments = files;
  pending.pending = true;
  // The ids in the thread just before this send. Later, an equal text with one of these ids is
  // known to be an older message.
  QSet<QString> held;
  held.reserve(messages_.size());
  for (const DmMessage& m : messages_) held.insert(m.id);
  // Holds the typed text and the full body apart: the body, with any quote, is what is sent, while
  // the text alone goes back to the composer after a failure.
  ownSends_.insert(localId, OwnSend{text, body, target, files, SendState::sending, at, std::move(held)});

  messages_.append(pending);
  // Cleared only after the placeholder and the send entry have their copies.
  pendingAttachments_.clear();
  draft_.clear();
  Q_EMIT draftTaken();
  Q_EMIT changed();
  Q_EMIT scrollToBottomWanted();
  co_await runSend(QPointer<DmThreadState>(this), localId);
}

// Acts on a failed or unknown send, and not while another is running. A failed one is sent again.
// An unknown one is first looked for, since sending it at once could put the message into the
// thread twice.
QCoro::Task<> DmThreadState::retry(QString localId) {
  QPointer<DmThreadState> self(this);
  const auto it = ownSends_.find(localId);
  if (it == ownSends_.end() || it->state == SendState::sending || sending_) co_return;
  if (it->state == SendState::unknown) {
    bool readFailed = false;
    sending_ = true;
    // Written before changed() is emitted, because a listener may alter ownSends_ and make the
    // iterator invalid.
    it->state = SendState::sending;
    Q_EMIT changed();
    QCoro::Task<std::optional<DmMessage>> find = findStored(self, localId, &readFailed);
    const std::optional<DmMessage> stored = co_await std::move(find);
    if (!self) co_return;
    self->sending_ = false;
    if (stored) {
      self->placeStored(localId, *stored);
    } else if (self->ownSends_.contains(localId)) {
      // Not found after a successful read turns the send into a failed one, and only the next
      // retry really sends it. If the read failed too, it stays unknown.
      self->ownSends_[localId].state = readFailed ? SendState::unknown : SendState::failed;
      if (readFailed) Q_EMIT self->snack(outcomeUnknownText());
      Q_EMIT self->changed();
    }
    co_return;
  }
  sending_ = true;
  it->state = SendState::sending;
  // The time window of findStored() moves to this attempt. heldBefore stays that of the first
  // attempt.
  it->startedAt = now();
  Q_EMIT changed();
  co_await runSend(self, localId);
}

// Sends the body and settles the entry in one of three ways: stored, failed, or unknown when
// neither the answer nor the second read came through.
QCoro::Task<> DmThreadState::runSend(QPointer<DmThreadState> self, QString localId) {
  // A copy, because the entry may be removed from the hash while the answer is awaited.
  const OwnSend own = self->ownSends_.value(localId);
  const QString conversation = self->conversationId_;
  // Carried out of the catch block because co_await is not allowed inside one, and the second read
  // has to be awaited.
  std::exception_ptr failure;
  try {
    QCoro::Task<DmMessage> sent = DmService::instance().sendMessage(own.body, conversation, own.attachments);
    const DmMessage stored = co_await std::move(sent);
    if (!self) co_return;
    self->placeStored(localId, stored);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    // Only an unclear outcome, such as an answer lost after the request went out, is worth a
    // second read. A definite refusal goes straight to sendFailed().
    if (writeOutcomeUnknown(failure)) {
      // The write may have been committed: the thread says whether it was.
      log(u"DmThread", QStringLiteral("send answer lost, reading the thread again"));
      bool readFailed = false;
      QCoro::Task<std::optional<DmMessage>> find = findStored(self, localId, &readFailed);
      const std::optional<DmMessage> stored = co_await std::move(find);
      if (!self) co_return;
      if (stored) {
        self->placeStored(localId, *stored);
      } else if (readFailed) {
        // The check matters because operator[] would create an empty entry for a send that is
        // already settled.
        if (self->ownSends_.contains(localId)) self->ownSends_[localId].state = SendState::unknown;
        Q_EMIT self->snack(outcomeUnknownText());
      } else {
        // The thread was read and does not hold the message, so the send counts as failed.
        self->sendFailed(localId, failure);
      }
    } else {
      self->sendFailed(localId, failure);
    }
  }
  // Released only after any second read, so no other send can start while this one is still in
  // doubt.
  self->sending_ = false;
  Q_EMIT self->changed();
}

// Looks for the stored copy of a send whose answer was lost: first among the messages held, then
// in the newest page. An empty result with readFailed untouched means that the page was read and
// the message is not in it.
QCoro::Task<std::optional<DmMessage>> DmThreadState::findStored(QPointer<DmThreadState> self, QString localId,
                                                                bool* readFailed) {
  const OwnSend own = self->ownSends_.value(localId);
  // With neither id available nothing can be recognised as the user's own, and no message matches.
  const std::optional<QString> me = self->me_ ? self->me_ : SupabaseService::currentUserId();
  // For a send started at 12:00 a message is accepted from 11:55 on.
  const QDateTime earliest = toDateTime(own.startedAt - kClockSlack);
  // All conditions must hold together. Files are compared by number only, not by content.
  const auto isThisSend = [&](const DmMessage& m) {
    return me && !m.pending && m.sender.id == *me && m.body == own.body && !own.heldBefore.contains(m.id) &&
           m.createdAt >= earliest && m.attachments.size() == own.attachments.size();
  };
  // Its live insert may have come already.
  for (const DmMessage& m : self->messages_)
    if (isThisSend(m)) co_return m;
  QList<DmMessage> page;
  try {
    QCoro::Task<QList<DmMessage>> read = DmService::instance().fetchMessages(self->conversationId_);
    page = co_await std::move(read);
  } catch (...) {
    log(u"DmThread",
        QStringLiteral("re-read after a lost answer failed: ") + friendlyErrorText(std::current_exception()));
    // The flag lives in the awaiting caller's frame. It is set only while the object exists;
    // otherwise the caller stops anyway.
    if (!self) co_return std::nullopt;
    *readFailed = true;
    // The live insert may have come while the page was asked for.
    for (const DmMessage& m : self->messages_)
      if (isThisSend(m)) co_return m;
    co_return std::nullopt;
  }
  if (!self) co_return std::nullopt;
  for (const DmMessage& m : page)
    if (isThisSend(m)) co_return m;
  co_return std::nullopt;
}

// Ends a send with its stored message. Normally the placeholder is replaced in its position. If
// the live copy came first, only the placeholder goes: a, local-5, m7 with m7 as the stored
// message becomes a, m7. With neither in the list, the list stays unchanged.
void DmThreadState::placeStored(const QString& localId, const DmMessage& stored) {
  ownSends_.remove(localId);
  const int at = indexOf(localId);
  if (indexOf(stored.id) >= 0) {
    // Its live insert came first: the thread holds it once.
    if (at >= 0) messages_.removeAt(at);
  } else if (at >= 0) {
    messages_[at] = stored;
  }
  Q_EMIT changed();
  Q_EMIT written();
}

// Gives a failed message back to the composer, or keeps it in the thread when the user has begun
// to type something else.
void DmThreadState::sendFailed(const QString& localId, const std::exception_ptr& error) {
  Q_EMIT snack(QStringLiteral("Send failed. ") + friendlyErrorText(error));
  // Looked up after the signal, since a listener may have changed ownSends_. Without an entry
  // there is nothing to give back.
  auto it = ownSends_.find(localId);
  if (it == ownSends_.end()) return;
  if (draft_.trimmed().isEmpty()) {
    // Nothing typed since: the text, its reply target and its files go back.
    const OwnSend own = *it;
    // own is a copy, so its text, target and files outlast the entry.
    ownSends_.erase(it);
    const int at = indexOf(localId);
    if (at >= 0) messages_.removeAt(at);
    // A reply target chosen since the send is kept in favour of the old one.
    if (!replyTarget_) replyTarget_ = own.replyTarget;
    // The returned files go before those attached in the meantime.
    pendingAttachments_ = own.attachments + pendingAttachments_;
    draft_ = own.text;
    Q_EMIT draftReturned(own.text);
  } else {
    // The composer holds new text: the failed message stays, with Retry.
    it->state = SendState::failed;
  }
  Q_EMIT changed();
}

// --- files -----------------------------------------------------------------------

void DmThreadState::attachFiles(QStringList paths) {
  // Files chosen together share a number, so that a failure can stop the rest of that choice
  // without touching others.
  const quint64 batch = ++batch_;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Folders, empty paths and files that do not exist are passed over without a message.
    if (path.isEmpty() || !info.isFile()) continue;
    uploadQueue_.push_back(QueuedFile{info.absoluteFilePath(), batch});
  }
  // A running upload loop picks up the new files from the queue by itself; a second loop would
  // break the one-at-a-time order.
  if (uploading_ || uploadQueue_.empty()) return;
  uploading_ = true;
  Q_EMIT changed();
  QCoro::Task<> t = runUploads(QPointer<DmThreadState>(this));
  Q_UNUSED(t);
}

// Uploads the queue one file after another, so attachments appear in the order chosen. Files added
// during a wait are handled by the same loop.
QCoro::Task<> DmThreadState::runUploads(QPointer<DmThreadState> self) {
  while (self && !self->uploadQueue_.empty()) {
    const QueuedFile file = self->uploadQueue_.front();
    self->uploadQueue_.pop_front();
    // Skips what is left of a batch after its first failure, so the user sees one message per
    // batch. If the second of three files fails, the first stays attached, the third is skipped
    // and the next batch goes on. One number is enough because batches stand in the queue in
    // rising order.
    if (self->failedBatch_ == file.batch) continue;
    try {
      QCoro::Task<DmAttachment> upload = DmAttachmentService::instance().uploadFile(self->conversationId_, file.path);
      const DmAttachment attachment = co_await std::move(upload);
      if (!self) co_return;
      self->pendingAttachments_.append(attachment);
      Q_EMIT self->changed();
    } catch (...) {
      if (!self) co_return;
      self->failedBatch_ = file.batch;
      Q_EMIT self->snack(QStringLiteral("Upload failed. ") + friendlyErrorText(std::current_exception()));
    }
  }
  if (!self) co_return;
  self->uploading_ = false;
  Q_EMIT self->changed();
}

void DmThreadState::removePendingAttachment(int index) {
  // The list may have changed since the index was taken, for instance when a send cleared it.
  if (index < 0 || index >= pendingAttachments_.size()) return;
  pendingAttachments_.removeAt(index);
  Q_EMIT changed();
}

void DmThreadState::replyTo(const DmMessage& message) {
  // A copy, so the quote can still be made if the message is later edited or deleted.
  replyTarget_ = message;
  Q_EMIT changed();
}

void DmThreadState::cancelReply() {
  replyTarget_.reset();
  Q_EMIT changed();
}

// --- message actions ---------------------------------------------------------------
// No guard of their own: two quick taps start two calls, and each answer is
// applied by message id when it arrives.

QCoro::Task<> DmThreadState::toggleReaction(DmMessage message, QString emoji) {
  QPointer<DmThreadState> self(this);
  // A placeholder is not stored under its local id, so there is nothing to react to yet.
  if (message.pending) co_return;
  try {
    QCoro::Task<DmReactions> toggled = DmService::instance().toggleReaction(emoji, message);
    const DmReactions reactions = co_await std::move(toggled);
    if (!self) co_return;
    // Onto the entry as it stands now: an edit or another reaction may have come meanwhile.
    const int at = self->indexOf(message.id);
    // Only the reactions are replaced. If the message was deleted during the wait, nothing is put
    // back.
    if (at >= 0) self->messages_[at] = self->messages_[at].copyWith({.reactions = reactions});
  } catch (...) {
    if (!self) co_return;
    Q_EMIT self->snack(QStringLiteral("React failed. ") + friendlyErrorText(std::current_exception()));
    co_return;
  }
  Q_EMIT self->changed();
}

QCoro::Task<> DmThreadState::deleteMessage(QString messageId) {
  QPointer<DmThreadState> self(this);
  // Local ids exist only in this object, so the server is not asked to delete one.
  if (messageId.startsWith(QStringLiteral("local-"))) co_return;
  try {
    QCoro::Task<> removed = DmService::instance().deleteMessage(messageId);
    co_await std::move(removed);
    if (!self) co_return;
    // The live event may have removed the message first, in which case the loop does not run. The
    // index is looked up again after each removal.
    for (int at = self->indexOf(messageId); at >= 0; at = self->indexOf(messageId)) self->messages_.removeAt(at);
    Q_EMIT self->written();
  } catch (...) {
    if (!self) co_return;
    Q_EMIT self->snack(QStringLiteral("Delete failed. ") + friendlyErrorText(std::current_exception()));
    co_return;
  }
  Q_EMIT self->changed();
}

QCoro::Task<> DmThreadState::editMessage(QString messageId, QString body) {
  QPointer<DmThreadState> self(this);
  body = body.trimmed();
  const int held = indexOf(messageId);
  // Nothing is sent for an empty text, a message not held here, a placeholder or an unchanged
  // body. Spaces around the text do not count as a change.
  if (body.isEmpty() || held < 0 || messages_[held].pending || messages_[held].body == body) co_return;
  try {
    QCoro::Task<DmMessage> edited = DmService::instance().editMessage(messageId, body);
    DmMessage stored = co_await std::move(edited);
    if (!self) co_return;
    const int at = self->indexOf(messageId);
    if (at >= 0) {
      // If the answer names no known sender, the sender already shown is kept, so the edit does
      // not turn the name into a placeholder.
      if (stored.sender.isUnknown()) stored = stored.copyWith({.sender = self->messages_[at].sender});
      self->messages_[at] = stored;
    }
    Q_EMIT self->written();
  } catch (...) {
    if (!self) co_return;
    Q_EMIT self->snack(QStringLiteral("Edit failed. ") + friendlyErrorText(std::current_exception()));
    co_return;
  }
  Q_EMIT self->changed();
}

QCoro::Task<> DmThreadState::forwardMessage(DmMessage message, QString toConversationId) {
  QPointer<DmThreadState> self(this);
  // Only the body is forwarded, so a message made of files alone is not sent at all.
  if (message.body.isEmpty() || toConversationId.isEmpty()) co_return;
  try {
    QCoro::Task<DmMessage> sent = DmService::instance().sendMessage(message.body, toConversationId);
    co_await std::move(sent);
    if (!self) co_return;
    // This thread's list is not changed here, so changed() is not emitted.
    Q_EMIT self->snack(QStringLiteral("Forwarded ✓"));
    Q_EMIT self->written();
  } catch (...) {
    if (!self) co_return;
    const std::exception_ptr failure = std::current_exception();
    // A lost answer gets its own wording, because repeating the forward at once could deliver the
    // message twice.
    Q_EMIT self->snack(writeOutcomeUnknown(failure)
                           ? QStringLiteral("The answer was lost, so it may have been forwarded. Check that "
                                            "conversation before forwarding again.")
                           : QStringLiteral("Forward failed. ") + friendlyErrorText(failure));
  }
}

}  // namespace qor
