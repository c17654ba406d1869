#include "app/features/briefing_room/live/briefing_live_controller.h"

#include "app/core/account/sign_out.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/settle_all.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace qor {

namespace {

// The rooms of one user's briefing open in this app, by user, race and mode.
QHash<QString, int>& openRooms() {
  static QHash<QString, int> rooms;
  return rooms;
}

// Every live briefing controller that exists, to leave them all before a sign-out.
QList<BriefingLiveController*>& liveControllers() {
  static QList<BriefingLiveController*> controllers;
  return controllers;
}

// A backend call of a leave, its answer dropped: a refusal is no reason to stay.
QCoro::Task<> answered(QCoro::Task<LiveResult> call) {
  co_await std::move(call);
}

QCoro::Task<> leaveCalls(std::vector<QCoro::Task<>> calls) {
  const std::vector<std::exception_ptr> failures = co_await settleAll(std::move(calls));
  for (const std::exception_ptr& failure : failures)
    if (failure) log(u"Briefing", u"a leave call failed: " + errorText(failure));
}

QString roomKeyOf(const QString& userId, RaceDayKind kind, const QString& raceId, const QString& mode) {
  return userId + QLatin1Char('|') + raceDayKindName(kind) + QLatin1Char('|') + raceId + QLatin1Char('|') + mode;
}

}  // namespace

namespace {

// What the presenter's client broadcasts, and what the backend announces:
// anything else on either stream is not ours to act on.
const QSet<QString>& channelEvents() {
  static const QSet<QString> names{QStringLiteral("state"), QStringLiteral("ink"), QStringLiteral("lights"),
                                   QStringLiteral("laser"), QStringLiteral("poll")};
  return names;
}

const QSet<QString>& feedEvents() {
  static const QSet<QString> names{QStringLiteral("live"), QStringLiteral("end"),  QStringLiteral("hand"),
                                   QStringLiteral("ready"), QStringLiteral("word"), QStringLiteral("saved"),
                                   QStringLiteral("bus")};
  return names;
}

// A refresh whose read crossed events of the feed reads again, at most this often.
constexpr int kRefreshAttempts = 3;

QString refusal(const LiveResult& result, const char* fallback) {
  return result.reason().value_or(QString::fromUtf8(fallback));
}

std::optional<LiveBoard> boardOf(const LiveResult& result) {
  const QJsonObject& answer = result.answer();
  if (!answer.contains(QStringLiteral("board"))) return std::nullopt;
  return LiveBoard::fromJson(answer.value(QStringLiteral("board")));
}

}  // namespace

BriefingLiveController::BriefingLiveController(BriefingLiveApi& api, RaceDayKind kind, QString mode, NowFn now,
                                               QString raceId, std::optional<QString> userId, QObject* parent)
    : Notifier(parent),
      api_(api),
      kind_(kind),
      mode_(std::move(mode)),
      now_(std::move(now)),
      raceId_(std::move(raceId)),
      userId_(std::move(userId)) {
  liveControllers().append(this);
}

BriefingLiveController::~BriefingLiveController() {
  liveControllers().removeAll(this);
  disconnectAll();
  // Never closed: it is no open room of the user's any more either.
  if (counted_ && --openRooms()[roomKey_] <= 0) openRooms().remove(roomKey_);
  // A save waiting for the running one must not wait for ever.
  if (followUp_) {
    Completer<bool> done = followUp_->done;
    followUp_.reset();
    done.complete(false);
  }
}

void BriefingLiveController::disconnectAll() {
  for (const QMetaObject::Connection& c : std::as_const(connections_)) QObject::disconnect(c);
  connections_.clear();
}

QDateTime BriefingLiveController::nowTime() const {
  return now_ ? now_() : clock().nowDateTime();
}

void BriefingLiveController::setFollowing(bool following) {
  if (following_ == following) return;
  following_ = following;
  notify();
}

void BriefingLiveController::setMessage(std::optional<QString> message) {
  if (message_ == message) return;
  const bool shown = message.has_value();
  message_ = std::move(message);
  // Clearing is the screen taking the line it was told about: nothing to tell again.
  if (shown) notify();
}

// --- derived ------------------------------------------------------------------

QString BriefingLiveController::selfKey() const {
  if (!context_) return {};
  return context_->selfKey(userId_.value_or(QString()));
}

bool BriefingLiveController::presentingMe() const {
  if (!live_.presenting() || !context_) return false;
  const std::optional<QString>& rk = live_.presenterRk();
  if (rk) return *rk == selfKey();
  // A session announced without a key is ours when this client started it.
  return iPresent_;
}

bool BriefingLiveController::followingSomeone() const {
  return live_.presenting() && !presentingMe();
}

bool BriefingLiveController::canEdit() const {
  return context_ && context_->presenter && !followingSomeone();
}

LightState BriefingLiveController::lights() const {
  if (followingSomeone()) return live_.lights().value_or(LightState::defaults());
  return ownLights_;
}

DeckInk BriefingLiveController::ink() const {
  return followingSomeone() ? live_.ink() : ownInk_;
}

qint64 BriefingLiveController::present() const {
  return channel_ ? channel_->present().value() : 0;
}

QSet<QString> BriefingLiveController::dirtySlides() const {
  QSet<QString> out;
  for (auto it = inkChanges_.constBegin(); it != inkChanges_.constEnd(); ++it)
    if (it.value() > inkSaved_.value(it.key(), 0)) out.insert(it.key());
  return out;
}

bool BriefingLiveController::draftDirty() const {
  return deckChanges_ > deckSaved_ || !dirtySlides().isEmpty();
}

std::optional<PollTally> BriefingLiveController::pollTally() const {
  if (!poll_ || !channel_) return std::nullopt;
  return PollTally::of(*poll_, channel_->people().value());
}

// --- session ------------------------------------------------------------------

void BriefingLiveController::takeContext(const BriefingContext& context) {
  context_ = context;
  handUp_ = context.hand;
  ready_ = context.ready;
  checklist_ = context.checklist;
  live_ = BriefingLive::fromContext(context);
  if (context.presenting && context.presentingMe) {
    BriefingLive::Changes mine;
    mine.presenterRk = selfKey();
    live_ = live_.copyWith(mine);
    iPresent_ = true;
  }
}

int BriefingLiveController::openRoomsForTesting(const QString& userId, RaceDayKind kind, const QString& raceId,
                                                const QString& mode) {
  return openRooms().value(roomKeyOf(userId, kind, raceId, mode));
}

QCoro::Task<> BriefingLiveController::open() {
  // Again after a failed open (a refresh may have read the context meanwhile), never twice.
  if (opening_ || channel_ || closed_) co_return;
  opening_ = true;
  if (!userId_) userId_ = currentUserIdProvider();
  if (!counted_) {
    counted_ = true;
    roomKey_ = roomKeyOf(userId_.value_or(QString()), kind_, raceId_, mode_);
    ++openRooms()[roomKey_];
  }
  QPointer<BriefingLiveController> self(this);
  const std::optional<BriefingContext> context = co_await api_.context(kind_, raceId_, mode_);
  if (!self) co_return;
  opening_ = false;
  if (closed_ || !context) co_return;
  takeContext(*context);

  channel_ = api_.channel(context->topic, selfKey());
  connections_.append(connect(channel_.get(), &BriefingChannel::received, this,
                              [this](const QString& event, const QJsonObject& payload) {
                                if (channelEvents().contains(event)) onEvent(event, payload);
                              }));
  connections_.append(connect(channel_.get(), &BriefingChannel::joined, this, [this] { onJoined(); }));
  connections_.append(connect(channel_.get(), &BriefingChannel::subscribed, this, [this] {
    channelSubscribed_ = true;
    onSubscribed();
  }));
  connections_.append(connect(&channel_->present(), &Notifier::changed, this, [this] { notify(); }));
  connections_.append(connect(&channel_->people(), &Notifier::changed, this, [this] { notify(); }));
  if (context->serverTopic) {
    serverFeed_ = api_.serverFeed(*context->serverTopic);
    connections_.append(connect(serverFeed_.get(), &BriefingServerFeed::received, this,
                                [this](const QString& event, const QJsonObject& payload) {
                                  if (!feedEvents().contains(event)) return;
                                  ++feedEventCount_;
                                  onEvent(event, payload);
                                }));
    connections_.append(connect(serverFeed_.get(), &BriefingServerFeed::subscribed, this, [this] {
      feedSubscribed_ = true;
      onSubscribed();
    }));
  } else {
    feedSubscribed_ = true;
  }
  startDetached(api_.enter(kind_, raceId_, mode_));

  if (context->presenter) {
    const std::optional<BriefingDraft> draft = co_await api_.draft(kind_, raceId_, mode_);
    if (!self || closed_) co_return;
    // An own change made while the draft loaded is newer than the draft.
    if (draft && inkChanges_.isEmpty() && deckChanges_ == 0) {
      ownInk_ = draft->ink;
      ownLights_ = draft->lights;
      draftDeck_ = draft->deck;
      draftSavedAt_ = draft->savedAt;
    }
  }
  notify();
}

void BriefingLiveController::onSubscribed() {
  // The context was read before the channels listened: a "live" or "end"
  // sent in between reached nobody, so read it once more when both do. A
  // later report is a rejoin after the connection dropped, which may have
  // missed the same: read again then too.
  if (!channelSubscribed_ || !feedSubscribed_ || closed_) return;
  startDetached(refresh());
}

QCoro::Task<> BriefingLiveController::refresh() {
  QPointer<BriefingLiveController> self(this);
  const quint64 generation = ++refreshGeneration_;
  for (int attempt = 1; attempt <= kRefreshAttempts; ++attempt) {
    const quint64 mark = feedEventCount_ + ownChanges_;
    const std::optional<BriefingContext> context = co_await api_.context(kind_, raceId_, mode_);
    // Only the newest refresh applies what it read.
    if (!self || closed_ || !context || generation != refreshGeneration_) co_return;
    // The feed spoke, or the user's own start, stop, hand or ready went
    // through, while the read was under way: the answer may be older than that.
    if (feedEventCount_ + ownChanges_ != mark && attempt < kRefreshAttempts) continue;

    const bool firstContext = !context_;
    context_ = *context;
    // A tap whose call still runs shows what the user asked for.
    if (!handBusy_) handUp_ = context->hand;
    if (!readyBusy_) ready_ = context->ready;
    if (firstContext) checklist_ = context->checklist;
    BriefingLive::Changes board;
    board.board = context->board;
    if (!context->presenting) {
      live_ = live_.copyWith(board).apply(QStringLiteral("end"), {}, clock().monotonic(), nowTime());
      endOwnSession();
    } else {
      const bool wasMine = live_.presenting() && presentingMe();
      if (!live_.presenting() || wasMine != context->presentingMe) {
        // A start (ours or another's) this client did not hear of: a clean slate, as "live" gives.
        QJsonObject started;
        if (context->presenterName) started.insert(QStringLiteral("presenter"), *context->presenterName);
        if (context->sessionPresenterLabel) started.insert(QStringLiteral("label"), *context->sessionPresenterLabel);
        if (context->presentingMe) started.insert(QStringLiteral("rk"), selfKey());
        live_ = live_.apply(QStringLiteral("live"), started, clock().monotonic(), nowTime());
      }
      BriefingLive::Changes now;
      now.presenting = true;
      now.presenterName = context->presenterName;
      now.board = context->board;
      live_ = live_.copyWith(now);
      if (context->presentingMe) {
        iPresent_ = true;
      } else {
        endOwnSession();
      }
    }
    notify();
    co_return;
  }
}

QCoro::Task<> BriefingLiveController::close() {
  return closeNow(false);
}

QCoro::Task<> BriefingLiveController::leaveAll(QString userId) {
  // Every room leaves at once: one slow room holds back none of the others.
  std::vector<QCoro::Task<>> leaving;
  for (BriefingLiveController* c : QList<BriefingLiveController*>(liveControllers()))
    if (!c->closed_ && c->userId_ == userId) leaving.push_back(c->closeNow(true));
  co_await settleAll(std::move(leaving));
}

QCoro::Task<> BriefingLiveController::closeNow(bool waitForBackend) {
  if (closed_) co_return;
  closed_ = true;
  publishTimer_.cancel();
  if (draftTimer_.isActive()) {
    draftTimer_.cancel();
    startDetached(saveDraft());
  }
  disconnectAll();
  bool lastRoom = true;
  if (counted_) {
    counted_ = false;
    const int left = --openRooms()[roomKey_];
    if (left <= 0) openRooms().remove(roomKey_);
    lastRoom = left <= 0;
  }
  // Held by this frame, so that the channels close even when the controller goes meanwhile.
  std::unique_ptr<BriefingChannel> channel = std::move(channel_);
  std::unique_ptr<BriefingServerFeed> feed = std::move(serverFeed_);
  // Another room of the user's is open on this briefing (the presenter came
  // back before this one went): the session and the seat are that room's.
  if (context_ && lastRoom) {
    // Whoever leaves the bus takes the raised hand along (the presenter would
    // answer nobody), and a presentation of the user's ends.
    const bool lowerHand = std::exchange(handUp_, false);
    const bool stopPresenting = presentingMe() || iPresent_;
    if (!waitForBackend) {
      if (lowerHand) startDetached(api_.hand(kind_, raceId_, mode_, false));
      if (stopPresenting) startDetached(api_.stop(kind_, raceId_, mode_));
      startDetached(api_.leave(kind_, raceId_, mode_));
    } else {
      // All sent at once, while the session holds: a hand that takes long to
      // go down keeps neither the stop nor the seat waiting (the session
      // would be gone by then). The channels close after them, within the
      // time a sign-out gives them.
      std::vector<QCoro::Task<>> calls;
      if (lowerHand) calls.push_back(answered(api_.hand(kind_, raceId_, mode_, false)));
      if (stopPresenting) calls.push_back(answered(api_.stop(kind_, raceId_, mode_)));
      calls.push_back(answered(api_.leave(kind_, raceId_, mode_)));
      co_await settle(withTimeLimit(leaveCalls(std::move(calls)), kBeforeSignOutLimit,
                                    QStringLiteral("the briefing's leave calls ran out of time")));
    }
  }
  if (channel) co_await channel->close();
  if (feed) co_await feed->close();
}

// --- events -------------------------------------------------------------------

void BriefingLiveController::onEvent(const QString& event, const QJsonObject& payload) {
  if (closed_) return;
  if (event == u"poll") {
    onPoll(payload);
    notify();
    return;
  }
  live_ = live_.apply(event, payload, clock().monotonic(), nowTime());
  const QString me = selfKey();
  if (event == u"end") {
    poll_.reset();
    myPollAnswer_.reset();
    endOwnSession();
  } else if (event == u"live") {
    if (presentingMe()) {
      iPresent_ = true;
      // Followers start from a clean slate on "live": a state sent before
      // it reached them would otherwise leave them an empty room.
      if (BriefingLive::asksForState(event)) {
        if (lastState_) send(QStringLiteral("state"), *lastState_);
        if (poll_) send(QStringLiteral("poll"), poll_->toJson());
      }
    } else {
      endOwnSession();
    }
  } else if (event == u"hand") {
    if (payload.value(QStringLiteral("rk")) == QJsonValue(me)) {
      if (payload.contains(QStringLiteral("up"))) handUp_ = payload.value(QStringLiteral("up")) == QJsonValue(true);
      if (payload.value(QStringLiteral("action")) == QJsonValue(QStringLiteral("lower"))) handUp_ = false;
    }
  } else if (event == u"ready") {
    if (payload.value(QStringLiteral("rk")) == QJsonValue(me))
      ready_ = payload.value(QStringLiteral("ready")) == QJsonValue(true);
  }
  notify();
}

void BriefingLiveController::onPoll(const QJsonObject& payload) {
  const std::optional<BriefingPoll> poll = BriefingPoll::fromJson(payload);
  if (!poll) return;
  if (!poll->closed) {
    if (!poll_ || poll_->id != poll->id) myPollAnswer_.reset();
    poll_ = poll;
    return;
  }
  if (!poll_ || poll_->id != poll->id) return;
  poll_.reset();
  myPollAnswer_.reset();
  if (channel_) startDetached(channel_->answerPoll(std::nullopt, std::nullopt));
}

void BriefingLiveController::onJoined() {
  if (closed_ || !presentingMe()) return;
  if (lastState_) send(QStringLiteral("state"), *lastState_);
  if (poll_) send(QStringLiteral("poll"), poll_->toJson());
}

void BriefingLiveController::send(const QString& event, const QJsonObject& payload) {
  if (channel_) startDetached(channel_->send(event, payload));
}

void BriefingLiveController::endOwnSession() {
  iPresent_ = false;
  publishTimer_.cancel();
  lastState_.reset();
}

// --- presenting ---------------------------------------------------------------

QCoro::Task<bool> BriefingLiveController::start(bool post, std::optional<QDateTime> remindAt) {
  if (starting_ || closed_ || !context_) co_return false;
  starting_ = true;
  notify();
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.start(kind_, raceId_, mode_, post, remindAt);
  if (!self) co_return false;
  if (!result.ok() && result.outcomeUnknown()) {
    // The start went out and its answer was lost: it may have started the
    // session and told the team. Read where things stand before Present is
    // offered again, so that a second tap cannot post a second time.
    co_await refresh();
    if (!self) co_return false;
    starting_ = false;
    if (presentingMe()) {
      iPresent_ = true;
      message_ = QStringLiteral("Presenting");
      notify();
      co_return true;
    }
  }
  starting_ = false;
  if (!result.ok()) {
    message_ = refusal(result, "Could not start presenting.");
    notify();
    co_return false;
  }
  BriefingLive::Changes mine;
  mine.presenting = true;
  mine.presenterName = context_->name;
  mine.presenterLabel = context_->presenterLabel;
  mine.presenterRk = selfKey();
  live_ = live_.copyWith(mine);
  iPresent_ = true;
  ++ownChanges_;
  // Only a post that was asked for, for a team on the league's Discord, and
  // that the backend says went out, is claimed: nothing else tells the team.
  const bool told = post && context_->discord &&
                    result.answer().value(QStringLiteral("posted")) == QJsonValue(true);
  message_ = told ? QStringLiteral("Presenting \u2014 the team was told on Discord") : QStringLiteral("Presenting");
  notify();
  co_return true;
}

QCoro::Task<> BriefingLiveController::stop() {
  closePoll();
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.stop(kind_, raceId_, mode_);
  if (!self) co_return;
  if (!result.ok()) message_ = refusal(result, "Could not stop.");
  live_ = live_.apply(QStringLiteral("end"), {}, clock().monotonic(), nowTime());
  endOwnSession();
  ++ownChanges_;
  notify();
}

void BriefingLiveController::publish(const SlideDeck& deck, const LineupDraft& lineup,
                                     const std::optional<QString>& focus, bool saved, bool slideChanged) {
  if (closed_ || !presentingMe()) return;
  ++seq_;
  lastState_ = stateMessage(deck, lineup, focus, ownInk_, ownLights_, saved, seq_);
  publishTimer_ = clock().singleShot(kPublishDelay, [this] { sendState(); });
  if (!slideChanged) return;
  const SlideDeck shown = deck.at(deck.current());
  if (const std::optional<BriefingSlide> slide = shown.currentSlide()) {
    const QJsonObject report =
        briefingSlideReport(slide->id, slide->label(), shown.current() + 1, int(shown.shown().size()));
    startDetached(api_.slide(kind_, raceId_, mode_, report));
  }
}

void BriefingLiveController::sendState() {
  if (lastState_) send(QStringLiteral("state"), *lastState_);
}

void BriefingLiveController::deckChanged(const SlideDeck& deck) {
  if (closed_) return;
  // The deck as it stood before (or, before any report, as the saved draft
  // holds it): the same deck again, as starting to present sends it, is no
  // change and leaves nothing unsaved.
  const std::optional<SlideDeck>& before = lastDeck_ ? lastDeck_ : draftDeck_;
  const bool changed = !before || !(*before == deck);
  lastDeck_ = deck;
  if (!canEdit() || !changed) return;
  ++deckChanges_;
  schedule();
  notify();
}

void BriefingLiveController::schedule() {
  if (closed_ || !context_ || !context_->presenter) return;
  draftTimer_ = clock().singleShot(kDraftDelay, [this] { startDetached(saveDraft()); });
}

// --- rider actions ------------------------------------------------------------

void BriefingLiveController::takeBoard(const LiveResult& result) {
  if (std::optional<LiveBoard> board = boardOf(result)) {
    BriefingLive::Changes changes;
    changes.board = std::move(board);
    live_ = live_.copyWith(changes);
  }
}

QCoro::Task<> BriefingLiveController::toggleHand() {
  if (handBusy_ || closed_) co_return;
  handBusy_ = true;
  const bool up = !handUp_;
  handUp_ = up;
  notify();
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.hand(kind_, raceId_, mode_, up);
  if (!self) co_return;
  handBusy_ = false;
  ++ownChanges_;
  if (result.ok()) {
    takeBoard(result);
  } else {
    handUp_ = !up;
    message_ = refusal(result, "Could not raise your hand.");
  }
  notify();
}

QCoro::Task<> BriefingLiveController::setReady(bool ready, std::optional<BriefingChecklist> checklist) {
  if (readyBusy_ || closed_) co_return;
  readyBusy_ = true;
  const bool previous = ready_;
  ready_ = ready;
  if (checklist) checklist_ = *checklist;
  notify();
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.ready(kind_, raceId_, mode_, ready, checklist);
  if (!self) co_return;
  readyBusy_ = false;
  ++ownChanges_;
  if (result.ok()) {
    takeBoard(result);
  } else {
    ready_ = previous;
    message_ = refusal(result, "Could not mark you ready.");
  }
  notify();
}

QCoro::Task<> BriefingLiveController::answerHand(QString rk, QString action, bool pull) {
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.handAck(kind_, raceId_, mode_, rk, action, pull);
  if (!self) co_return;
  if (result.ok()) {
    takeBoard(result);
    const QJsonValue pulled = result.answer().value(QStringLiteral("pull"));
    if (action == u"word" && pull && pulled.isString()) {
      message_ = pulled.toString() == u"queued" ? QStringLiteral("Moving you both to Radio 1:1 \u2014 it takes up to a minute")
                                                 : pulled.toString();
    }
  } else {
    message_ = refusal(result, "Could not answer the hand.");
  }
  notify();
}

QCoro::Task<> BriefingLiveController::radioBack() {
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.radioBack(kind_, raceId_);
  if (!self) co_return;
  message_ = result.ok() ? QStringLiteral("Back to Team Radio \u2014 up to a minute")
                         : refusal(result, "Could not move you back.");
  notify();
}

// --- polls --------------------------------------------------------------------

void BriefingLiveController::startPoll(const QString& question, const QStringList& options) {
  if (closed_ || !presentingMe()) return;
  ++pollCounter_;
  const QString id = QStringLiteral("p") + QString::number(clock().nowDateTime().toMSecsSinceEpoch()) +
                     QLatin1Char('-') + QString::number(pollCounter_);
  const std::optional<BriefingPoll> poll = BriefingPoll::fromJson(QJsonObject{
      {QStringLiteral("id"), id}, {QStringLiteral("q"), question}, {QStringLiteral("o"), QJsonArray::fromStringList(options)}});
  if (!poll) return;
  poll_ = poll;
  send(QStringLiteral("poll"), poll->toJson());
  notify();
}

void BriefingLiveController::closePoll() {
  if (!poll_) return;
  BriefingPoll closedPoll = *poll_;
  closedPoll.closed = true;
  poll_.reset();
  if (presentingMe()) send(QStringLiteral("poll"), closedPoll.toJson());
  notify();
}

void BriefingLiveController::answerPoll(int index) {
  if (closed_ || !poll_ || poll_->closed) return;
  if (index < 0 || index >= poll_->o.size()) return;
  myPollAnswer_ = index;
  if (channel_) startDetached(channel_->answerPoll(poll_->id, index));
  notify();
}

// --- ink, laser and lights ----------------------------------------------------

void BriefingLiveController::addInk(const QString& slide, const InkStroke& stroke) {
  if (closed_ || !canEdit()) return;
  ownInk_ = ownInk_.add(slide, stroke);
  inkChanged(slide, QJsonObject{{QStringLiteral("op"), QStringLiteral("add")}, {QStringLiteral("stroke"), stroke.toJson()}});
}

void BriefingLiveController::undoInk(const QString& slide) {
  if (closed_ || !canEdit()) return;
  const QList<InkStroke> strokes = ownInk_.of(slide);
  if (strokes.isEmpty()) return;
  eraseInk(slide, {strokes.last().id});
}

void BriefingLiveController::eraseInk(const QString& slide, const QSet<QString>& ids) {
  if (closed_ || !canEdit() || ids.isEmpty()) return;
  ownInk_ = ownInk_.remove(slide, ids);
  QStringList sorted(ids.begin(), ids.end());
  sorted.sort();
  inkChanged(slide, QJsonObject{{QStringLiteral("op"), QStringLiteral("remove")},
                                {QStringLiteral("ids"), QJsonArray::fromStringList(sorted)}});
}

void BriefingLiveController::clearInk(const QString& slide) {
  if (closed_ || !canEdit() || ownInk_.of(slide).isEmpty()) return;
  ownInk_ = ownInk_.clear(slide);
  inkChanged(slide, QJsonObject{{QStringLiteral("op"), QStringLiteral("clear")}});
}

void BriefingLiveController::inkChanged(const QString& slide, const QJsonObject& change) {
  ++inkChanges_[slide];
  if (presentingMe()) {
    QJsonObject payload{{QStringLiteral("slide"), slide}};
    for (auto it = change.constBegin(); it != change.constEnd(); ++it) payload.insert(it.key(), it.value());
    send(QStringLiteral("ink"), payload);
  }
  schedule();
  notify();
}

void BriefingLiveController::laser(const PenStroke& segment) {
  if (closed_ || !canEdit()) return;
  const Micros now = clock().monotonic();
  PenStroke stroke = segment;
  stroke.at = now;
  QList<PenStroke> strokes = live_.visibleStrokes(now);
  strokes.append(stroke);
  BriefingLive::Changes changes;
  changes.strokes = std::move(strokes);
  live_ = live_.copyWith(changes);
  // Every segment goes out as it comes: the ink layer hands out at most one per 60 ms.
  if (presentingMe() && channel_) send(QStringLiteral("laser"), QJsonObject{{QStringLiteral("stroke"), stroke.toJson()}});
  notify();
}

void BriefingLiveController::setLights(const LightState& lights) {
  if (closed_ || !canEdit() || lights == ownLights_) return;
  ownLights_ = lights;
  ++deckChanges_;
  if (presentingMe()) send(QStringLiteral("lights"), QJsonObject{{QStringLiteral("lights"), lights.toJson()}});
  schedule();
  notify();
}

// --- draft and snapshot -------------------------------------------------------

QCoro::Task<bool> BriefingLiveController::saveDraft(std::optional<SlideDeck> deck, bool quiet) {
  const std::optional<SlideDeck> chosen = deck ? deck : lastDeck_;
  if (!canEdit() || !chosen) co_return false;
  if (savingDraft_) {
    // One save at a time: a second one sent now would carry the old time
    // stamps and come back as a conflict with the user's own strokes.
    draftTimer_.cancel();
    if (!followUp_) followUp_.emplace();
    if (deck) followUp_->deck = deck;
    followUp_->quiet = followUp_->quiet && quiet;
    const Completer<bool> done = followUp_->done;
    const bool result = co_await done;
    co_return result;
  }
  const bool result = co_await runDraftSave(chosen, quiet);
  co_return result;
}

QCoro::Task<bool> BriefingLiveController::runDraftSave(std::optional<SlideDeck> deck, bool quiet) {
  if (!canEdit() || !deck) co_return false;
  QPointer<BriefingLiveController> self(this);
  draftTimer_.cancel();
  QHash<QString, quint64> sent;
  for (const QString& slide : dirtySlides()) sent.insert(slide, inkChanges_.value(slide));
  const quint64 deckSent = deckChanges_;
  savingDraft_ = true;
  notify();
  const LiveResult result =
      co_await api_.saveDraft(kind_, raceId_, mode_, *deck, ownLights_, ownInk_, QSet<QString>(sent.keyBegin(), sent.keyEnd()));
  if (!self) co_return false;
  savingDraft_ = false;
  const bool ok = result.ok();
  if (ok) {
    // Exactly what this save carried is saved; a change made meanwhile keeps its slide dirty.
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it)
      inkSaved_[it.key()] = std::max(inkSaved_.value(it.key(), 0), it.value());
    deckSaved_ = std::max(deckSaved_, deckSent);
    draftSavedAt_ = nowTime();
    const BriefingDraftSaved answer = BriefingDraftSaved::fromAnswer(result.answer());
    ownInk_ = ownInk_.withTimes(answer.at);
    if (!answer.conflicts.isEmpty()) {
      for (const QString& slide : answer.conflicts) {
        DeckInk replaced = ownInk_.clear(slide);
        for (const InkStroke& stroke : answer.ink.of(slide)) replaced = replaced.add(slide, stroke);
        const auto at = answer.ink.times().constFind(slide);
        if (at != answer.ink.times().constEnd()) replaced = replaced.withTimes({{slide, at.value()}});
        ownInk_ = replaced;
        // What is shown now is the server's: nothing of this slide is left to save.
        inkSaved_[slide] = inkChanges_.value(slide, 0);
      }
      message_ = answer.conflicts.size() == 1
                     ? QStringLiteral("Someone else changed a slide meanwhile \u2014 their drawing is shown.")
                     : QStringLiteral("Someone else changed ") + QString::number(answer.conflicts.size()) +
                           QStringLiteral(" slides meanwhile \u2014 their drawings are shown.");
    } else if (!quiet) {
      message_ = QStringLiteral("Draft saved");
    }
  } else {
    message_ = refusal(result, "Could not save the draft.");
  }
  notify();

  if (followUp_) {
    FollowUp next = std::move(*followUp_);
    followUp_.reset();
    const std::optional<SlideDeck> nextDeck = next.deck ? next.deck : lastDeck_;
    const bool again = co_await runDraftSave(nextDeck, next.quiet);
    next.done.complete(again);
    co_return ok;
  }
  if (ok && draftDirty()) {
    // Changes made while this save ran are still to be saved.
    if (closed_) {
      startDetached(runDraftSave(lastDeck_ ? lastDeck_ : deck, true));
    } else {
      schedule();
    }
  }
  co_return ok;
}

QCoro::Task<bool> BriefingLiveController::save(SlideDeck deck, LineupDraft lineup, bool saved) {
  BriefingSnapshot snapshot;
  snapshot.deck = std::move(deck);
  snapshot.lineup = liveLineupOf(lineup);
  snapshot.saved = saved;
  snapshot.ink = ownInk_;
  snapshot.lights = ownLights_;
  if (!snapshot.fits()) {
    message_ = QStringLiteral("The briefing is too big to save \u2014 shorten the notes.");
    notify();
    co_return false;
  }
  QPointer<BriefingLiveController> self(this);
  const LiveResult result = co_await api_.save(kind_, raceId_, mode_, snapshot);
  if (!self) co_return false;
  const bool ok = result.ok();
  message_ = ok ? QStringLiteral("Briefing saved \u2014 late riders can replay it")
                : refusal(result, "Could not save the briefing.");
  if (ok) {
    BriefingLive::Changes changes;
    changes.savedAt = nowTime();
    live_ = live_.copyWith(changes);
  }
  notify();
  co_return ok;
}

QCoro::Task<std::optional<BriefingSnapshot>> BriefingLiveController::replay() {
  const std::optional<BriefingSnapshot> snapshot = co_await api_.replay(kind_, raceId_, mode_);
  co_return snapshot;
}

}  // namespace qor
