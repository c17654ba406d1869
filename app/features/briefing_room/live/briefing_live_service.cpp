/*
 * Carries the live briefing to and from the backend: procedure calls for what the user does or
 * asks, and private realtime channels for what arrives in between. Calls that change something go
 * through res(), which turns a failure into a LiveResult, and reads go through read(), which gives
 * none. channel() and serverFeed() hand out objects that subscribe while they are built, filter
 * each broadcast through eventOf() and emit what remains as signals. The briefing channel also
 * tracks the user's presence and rebuilds the list of people at each presence sync. Once closed,
 * these two stay closed, while SupabaseMeContextChannel can join again and then replaces its
 * former subscription.
 */
#include "app/features/briefing_room/live/briefing_live_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/write_outcome.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_client.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonDocument>

namespace qor {

namespace {

const QString kLogArea = QStringLiteral("BriefingLive");
constexpr qsizetype kMaxPresenceKey = 256;
constexpr qsizetype kMaxPollId = 64;

// The three arguments that name one briefing; with() adds what a single procedure needs on top.
QJsonObject identity(RaceDayKind kind, const QString& race, const QString& mode) {
  return QJsonObject{{QStringLiteral("p_kind"), raceDayKindName(kind)},
                     {QStringLiteral("p_race"), race},
                     {QStringLiteral("p_mode"), mode}};
}

// Takes the arguments by value and returns the extended copy. A key that is already there is
// overwritten, so the additions must not reuse "p_kind", "p_race" or "p_mode".
QJsonObject with(QJsonObject args, std::initializer_list<std::pair<QString, QJsonValue>> more) {
  for (const auto& [key, value] : more) args.insert(key, value);
  return args;
}

// One broadcast as a (name, payload) pair, or none when it is no well-formed
// event of a bounded size: broadcasts come from other clients.
std::optional<std::pair<QString, QJsonObject>> eventOf(const QJsonObject& message) {
  const QJsonValue event = message.value(QStringLiteral("event"));
  if (!event.isString()) return std::nullopt;
  const QString name = event.toString();
  if (name.isEmpty() || name.size() > BriefingChannel::kMaxEventName) return std::nullopt;
  const QJsonValue payload = message.value(QStringLiteral("payload"));
  // An event without an object as payload still counts, with an empty object in its place: some
  // events may say all they have to say by their name.
  if (!payload.isObject()) return std::make_pair(name, QJsonObject());
  QJsonObject object = payload.toObject();
  // The payload arrives already parsed, so it is written out again to measure it. The limit
  // therefore counts UTF-8 bytes of the compact text, not characters: "é" counts as two.
  const qsizetype bytes = QJsonDocument(object).toJson(QJsonDocument::Compact).size();
  if (bytes > BriefingChannel::kMaxPayloadBytes) {
    log(kLogArea, QStringLiteral("dropped a \"%1\" of %2 bytes").arg(name).arg(bytes));
    return std::nullopt;
  }
  return std::make_pair(name, std::move(object));
}

// A presence payload as this client reads it: "k" is the key it is present
// under; "poll" and "a" only together, as a short id and an option index.
QJsonObject presencePayloadOf(const QString& key, const QJsonObject& meta) {
  QJsonObject out{{QStringLiteral("k"), key}};
  const QJsonValue poll = meta.value(QStringLiteral("poll"));
  // With kMaxOptions at 4 the answers 0 to 3 pass. For a 4, a fraction or a missing number both
  // "poll" and "a" are left out, but the person stays in the list with "k" alone.
  const std::optional<int> answer = jsonWholeInteger<int>(meta.value(QStringLiteral("a")), OutOfRange::refuse);
  if (poll.isString() && !poll.toString().isEmpty() && poll.toString().size() <= kMaxPollId && answer &&
      *answer >= 0 && *answer < BriefingPoll::kMaxOptions) {
    out.insert(QStringLiteral("poll"), poll);
    out.insert(QStringLiteral("a"), *answer);
  }
  return out;
}

// The briefing channel over one realtime channel. Its handlers check closed_ first, so that
// nothing is emitted once closing has begun, even while the removal is still under way.
class BriefingRealtimeChannel final : public BriefingChannel {
 public:
  BriefingRealtimeChannel(backend::BackendClient& client, const QString& topic, QString key)
      : client_(client), key_(std::move(key)), tracked_(briefingPresencePayload(key_)) {
    backend::ChannelOptions options;
    options.isPrivate = true;
    options.broadcastAck = false;
    options.broadcastSelf = false;
    options.presenceKey = key_;
    options.presenceEnabled = true;
    backend::RealtimeChannel* channel = client_.realtime().channel(topic, options);
    // The handlers are registered before subscribe(), so that nothing delivered right after
    // joining is missed. "*" takes in every event name; eventOf() decides what goes on.
    channel->onBroadcast(QStringLiteral("*"), this, [this](const QJsonObject& message) {
      if (closed_) return;
      if (std::optional<std::pair<QString, QJsonObject>> e = eventOf(message)) Q_EMIT received(e->first, e->second);
    });
    channel->onPresenceSync(this, [this] { sync(); });
    channel->onPresenceJoin(this, [this](const QString&, const backend::PresenceMetas&, const backend::PresenceMetas&) {
      if (!closed_) Q_EMIT joined();
    });
    channel->subscribe(this, [this](backend::RealtimeStatus status, const QString&) {
      // After a rejoin the payload tracked last goes out again, a poll answer included.
      if (status != backend::RealtimeStatus::Subscribed || closed_ || !channel_) return;
      // The task is not awaited: a QCoro task starts at once and runs on when its handle is
      // dropped. So subscribed() does not mean that the presence has already reached the server.
      QCoro::Task<backend::PushStatus> tracking = channel_->track(tracked_);
      (void)tracking;
      Q_EMIT subscribed();
    });
    // Set last, so a status reported from within subscribe() itself would find no channel_ and be
    // ignored.
    channel_ = channel;
  }

  // A destructor cannot await, so the removal is started and left to finish by itself. After
  // close() channel_ is already null and nothing is removed a second time.
  ~BriefingRealtimeChannel() override {
    closed_ = true;
    if (!channel_) return;
    QCoro::Task<> removed = client_.realtime().removeChannel(channel_);
    (void)removed;
  }

  const ValueNotifier<QList<QJsonObject>>& people() const override { return people_; }
  const ValueNotifier<qint64>& present() const override { return present_; }

  // Does nothing when the channel is closed or gone, and the caller is not told. The arguments
  // come by value because a coroutine may outlive the caller's own copies.
  QCoro::Task<> send(QString event, QJsonObject payload) override {
    if (closed_ || !channel_) co_return;
    QPointer<backend::RealtimeChannel> channel = channel_;
    co_await channel->sendBroadcast(std::move(event), std::move(payload));
  }

  // Replaces the tracked payload as a whole, so a new answer drops the former one. Without a poll
  // id the option is dropped too: (none, 2) goes out as the bare key again.
  QCoro::Task<> answerPoll(std::optional<QString> pollId, std::optional<int> option) override {
    if (closed_ || !channel_) co_return;
    // Stored before it is sent, so that a rejoin during the wait already tracks the new answer.
    tracked_ = briefingPresencePayload(key_, pollId, pollId ? option : std::nullopt);
    QPointer<backend::RealtimeChannel> channel = channel_;
    co_await channel->track(tracked_);
  }

  // A second call returns at once, without waiting for a removal the first one may still be
  // running.
  QCoro::Task<> close() override {
    if (closed_) co_return;
    closed_ = true;
    QPointer<backend::RealtimeChannel> channel = channel_;
    // Cleared before the wait, so that the destructor, should it run meanwhile, does not remove
    // the channel again.
    channel_ = nullptr;
    if (!channel) co_return;
    // A failed removal is only logged. Nothing after this wait touches a member, and it should
    // stay so, since the object may be destroyed before the removal ends.
    const Settled<> removed = co_await settle(client_.realtime().removeChannel(channel));
    if (removed.failure) log(kLogArea, QStringLiteral("channel removal failed: ") + errorText(removed.failure));
  }

 private:
  // Builds the list anew from the whole presence state instead of applying joins and leaves one by
  // one.
  void sync() {
    if (closed_ || !channel_) return;
    const backend::PresenceMap& state = channel_->presenceState();
    QList<QJsonObject> people;
    qint64 present = 0;
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
      // Keys without any payload, empty keys and overlong keys neither count nor appear.
      if (it.value().isEmpty() || it.key().isEmpty() || it.key().size() > kMaxPresenceKey) continue;
      ++present;
      // One key counts once, however many payloads it holds: a rider on two devices under the same
      // key adds 1 to present, and the last payload stands for both. Beyond kMaxPeople the count
      // goes on while the list stops, so present can be larger than the size of people.
      if (people.size() < kMaxPeople) people.append(presencePayloadOf(it.key(), it.value().last()));
    }
    // The count is set first, so whoever reacts to the new list already reads the count that
    // belongs to it.
    present_.setValue(present);
    people_.setValue(std::move(people));
  }

  // Held by reference and used even in the destructor, so the client must outlive this object.
  backend::BackendClient& client_;
  // Must stay declared before tracked_: members are initialised in this order, and tracked_ is
  // built from key_.
  const QString key_;
  QJsonObject tracked_;
  // Not owned; the pointer turns null by itself when the channel is deleted elsewhere, which is
  // why each use checks it.
  QPointer<backend::RealtimeChannel> channel_;
  ValueNotifier<QList<QJsonObject>> people_;
  ValueNotifier<qint64> present_{0};
  bool closed_ = false;
};

// The listening half of the above: no presence and no sending. The same rules hold for closed_,
// for the order of steps in close() and for the lifetime of the client.
class BriefingRealtimeFeed final : public BriefingServerFeed {
 public:
  BriefingRealtimeFeed(backend::BackendClient& client, const QString& topic) : client_(client) {
    backend::ChannelOptions options;
    options.isPrivate = true;
    options.broadcastAck = false;
    options.broadcastSelf = false;
    options.presenceEnabled = false;
    backend::RealtimeChannel* channel = client_.realtime().channel(topic, options);
    channel->onBroadcast(QStringLiteral("*"), this, [this](const QJsonObject& message) {
      if (closed_) return;
      if (std::optional<std::pair<QString, QJsonObject>> e = eventOf(message)) Q_EMIT received(e->first, e->second);
    });
    // Emitted each time the status becomes Subscribed, so a listener must be ready to get it more
    // than once.
    channel->subscribe(this, [this](backend::RealtimeStatus status, const QString&) {
      if (status == backend::RealtimeStatus::Subscribed && !closed_) Q_EMIT subscribed();
    });
    channel_ = channel;
  }

  ~BriefingRealtimeFeed() override {
    closed_ = true;
    if (!channel_) return;
    QCoro::Task<> removed = client_.realtime().removeChannel(channel_);
    (void)removed;
  }

  QCoro::Task<> close() override {
    if (closed_) co_return;
    closed_ = true;
    QPointer<backend::RealtimeChannel> channel = channel_;
    channel_ = nullptr;
    if (!channel) co_return;
    const Settled<> removed = co_await settle(client_.realtime().removeChannel(channel));
    if (removed.failure) log(kLogArea, QStringLiteral("feed removal failed: ") + errorText(removed.failure));
  }

 private:
  backend::BackendClient& client_;
  QPointer<backend::RealtimeChannel> channel_;
  bool closed_ = false;
};

}  // namespace

// --- LiveResult ---------------------------------------------------------------

QString LiveResult::noConnectionText() {
  return QStringLiteral("No connection \u2014 try again.");
}

LiveResult::LiveResult(QJsonObject answer) : answer_(std::move(answer)) {}

// Both cases read as not ok and show the same text; only "code" differs. "unknown" means the
// backend may have carried out the write although no answer came, so repeating it blindly could do
// it twice; "network" stands for the other failures.
LiveResult LiveResult::networkFailure(bool outcomeUnknown) {
  return LiveResult(QJsonObject{{QStringLiteral("ok"), false},
                                {QStringLiteral("code"), outcomeUnknown ? QStringLiteral("unknown")
                                                                        : QStringLiteral("network")},
                                {QStringLiteral("reason"), noConnectionText()}});
}

// Only the JSON value true counts. A missing "ok", a 1 or the text "true" is a refusal.
bool LiveResult::ok() const {
  return answer_.value(QStringLiteral("ok")) == QJsonValue(true);
}

// None when "reason" is missing or no text; an empty text is passed on as it is.
std::optional<QString> LiveResult::reason() const {
  const QJsonValue reason = answer_.value(QStringLiteral("reason"));
  return reason.isString() ? std::optional<QString>(reason.toString()) : std::nullopt;
}

bool LiveResult::outcomeUnknown() const {
  return !ok() && answer_.value(QStringLiteral("code")) == QJsonValue(QStringLiteral("unknown"));
}

// --- interfaces ---------------------------------------------------------------

BriefingChannel::~BriefingChannel() = default;
BriefingServerFeed::~BriefingServerFeed() = default;
MeContextChannel::~MeContextChannel() = default;
BriefingLiveApi::~BriefingLiveApi() = default;

// For the user id "42" this is "me:42", the topic join() subscribes to.
QString meTopic(const QString& userId) {
  return QStringLiteral("me:") + userId;
}

// This and setInstanceForTesting() must name the same pair of types, or they would address two
// different instantiations of Instance.
BriefingLiveApi& BriefingLiveApi::instance() {
  return Instance<BriefingLiveApi, SupabaseBriefingLiveApi>::get();
}

void BriefingLiveApi::setInstanceForTesting(BriefingLiveApi* api) {
  Instance<BriefingLiveApi, SupabaseBriefingLiveApi>::setForTesting(api);
}

// --- SupabaseBriefingLiveApi ----------------------------------------------------

backend::BackendClient& SupabaseBriefingLiveApi::client() const {
  // A client given from outside wins; otherwise the shared one is looked up anew at each call and
  // not kept.
  return client_ ? *client_ : SupabaseService::client();
}

// Common path of the calls that change something; the LiveResult tells a refusal by the backend
// from a call that failed on the way.
QCoro::Task<LiveResult> SupabaseBriefingLiveApi::res(QString function, QJsonObject args) {
  // The name is passed without a move because the log line after the wait still needs it; the
  // arguments are not used again.
  const Settled<QJsonValue> answer = co_await settle(client().rpc(function, std::move(args)));
  if (answer.failure) {
    log(kLogArea, function + QStringLiteral(" failed: ") + errorText(answer.failure));
    co_return LiveResult::networkFailure(writeOutcomeUnknown(answer.failure));
  }
  // An object is taken as the answer even without "ok", and then reads as not ok. Anything else,
  // such as the null of a procedure that returns nothing, means the call went through and becomes
  // ok.
  if (answer.value->isObject()) co_return LiveResult(answer.value->toObject());
  co_return LiveResult(QJsonObject{{QStringLiteral("ok"), true}});
}

// None means only that the call failed. A JSON null from the backend is an answer and comes back
// as a value, which matters to draft(): BriefingDraft reads it as the empty draft, not as a
// failure.
QCoro::Task<std::optional<QJsonValue>> SupabaseBriefingLiveApi::read(QString function, QJsonObject args) {
  const Settled<QJsonValue> answer = co_await settle(client().rpc(function, std::move(args)));
  if (answer.failure) {
    log(kLogArea, function + QStringLiteral(" failed: ") + errorText(answer.failure));
    co_return std::nullopt;
  }
  co_return answer.value;
}

// None both when the call failed and when the answer cannot be read; only the failed call is
// logged here.
QCoro::Task<std::optional<BriefingContext>> SupabaseBriefingLiveApi::context(RaceDayKind kind, QString race,
                                                                           QString mode) {
  const std::optional<QJsonValue> answer = co_await read(QStringLiteral("fn_briefing_context"), identity(kind, race, mode));
  if (!answer) co_return std::nullopt;
  co_return BriefingContext::fromJson(*answer);
}

// Like the other writes below, this is no coroutine and just hands on the task of res(). That
// works because res() takes its arguments by value, so they live in its own frame after this
// function has returned.
QCoro::Task<LiveResult> SupabaseBriefingLiveApi::enter(RaceDayKind kind, QString race, QString mode) {
  return res(QStringLiteral("fn_briefing_enter"), identity(kind, race, mode));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::leave(RaceDayKind kind, QString race, QString mode) {
  return res(QStringLiteral("fn_briefing_leave"), identity(kind, race, mode));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::start(RaceDayKind kind, QString race, QString mode, bool post,
                                                      std::optional<QDateTime> remindAt) {
  // Sent in UTC with milliseconds, so that the rider's time zone plays no part: 20:30 at +02:00
  // ends in "T18:30:00.000Z". No reminder and an invalid time both become null.
  const QJsonValue remind = remindAt && remindAt->isValid()
                                ? QJsonValue(remindAt->toUTC().toString(Qt::ISODateWithMs))
                                : QJsonValue(QJsonValue::Null);
  return res(QStringLiteral("fn_briefing_start"),
             with(identity(kind, race, mode), {{QStringLiteral("p_remind_at"), remind}, {QStringLiteral("p_post"), post}}));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::stop(RaceDayKind kind, QString race, QString mode) {
  return res(QStringLiteral("fn_briefing_stop"), identity(kind, race, mode));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::slide(RaceDayKind kind, QString race, QString mode,
                                                      QJsonObject report) {
  return res(QStringLiteral("fn_briefing_slide"), with(identity(kind, race, mode), {{QStringLiteral("p_slide"), report}}));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::hand(RaceDayKind kind, QString race, QString mode, bool up) {
  return res(QStringLiteral("fn_briefing_hand"), with(identity(kind, race, mode), {{QStringLiteral("p_up"), up}}));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::handAck(RaceDayKind kind, QString race, QString mode, QString rk,
                                                        QString action, bool pull) {
  return res(QStringLiteral("fn_briefing_hand_ack"),
             with(identity(kind, race, mode),
                  {{QStringLiteral("p_rk"), rk}, {QStringLiteral("p_action"), action}, {QStringLiteral("p_pull"), pull}}));
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::ready(RaceDayKind kind, QString race, QString mode, bool ready,
                                                      std::optional<BriefingChecklist> checklist) {
  // No checklist goes out as null and an empty one as {}, so the two remain distinct for the
  // backend.
  QJsonValue list(QJsonValue::Null);
  if (checklist) {
    QJsonObject items;
    for (auto it = checklist->constBegin(); it != checklist->constEnd(); ++it) items.insert(it.key(), it.value());
    list = items;
  }
  return res(QStringLiteral("fn_briefing_ready"),
             with(identity(kind, race, mode), {{QStringLiteral("p_ready"), ready}, {QStringLiteral("p_checklist"), list}}));
}

// The only call here without "p_mode", hence not built with identity().
QCoro::Task<LiveResult> SupabaseBriefingLiveApi::radioBack(RaceDayKind kind, QString race) {
  return res(QStringLiteral("fn_briefing_radio_back"),
             QJsonObject{{QStringLiteral("p_kind"), raceDayKindName(kind)}, {QStringLiteral("p_race"), race}});
}

QCoro::Task<std::optional<BriefingDraft>> SupabaseBriefingLiveApi::draft(RaceDayKind kind, QString race,
                                                                         QString mode) {
  const std::optional<QJsonValue> answer = co_await read(QStringLiteral("fn_briefing_draft"), identity(kind, race, mode));
  if (!answer) co_return std::nullopt;
  co_return BriefingDraft::fromJson(*answer);
}

QCoro::Task<LiveResult> SupabaseBriefingLiveApi::saveDraft(RaceDayKind kind, QString race, QString mode,
                                                          SlideDeck deck, LightState lights, DeckInk ink,
                                                          QSet<QString> slides) {
  QJsonObject args = identity(kind, race, mode);
  const QJsonObject draft = briefingDraftArguments(deck, lights, ink, slides);
  // The draft's keys "p_deck", "p_ink" and "p_base" go beside the three of identity(), all on one
  // level, as the procedure takes them as separate arguments.
  for (auto it = draft.constBegin(); it != draft.constEnd(); ++it) args.insert(it.key(), it.value());
  return res(QStringLiteral("fn_briefing_draft_save"), args);
}

// The snapshot's size is not checked here; fits() has to be asked before the call.
QCoro::Task<LiveResult> SupabaseBriefingLiveApi::save(RaceDayKind kind, QString race, QString mode,
                                                     BriefingSnapshot snapshot) {
  return res(QStringLiteral("fn_briefing_save"),
             with(identity(kind, race, mode), {{QStringLiteral("p_state"), snapshot.toJson()}}));
}

QCoro::Task<std::optional<BriefingSnapshot>> SupabaseBriefingLiveApi::replay(RaceDayKind kind, QString race,
                                                                            QString mode) {
  const std::optional<QJsonValue> answer = co_await read(QStringLiteral("fn_briefing_replay"), identity(kind, race, mode));
  // The snapshot sits under "state" in the answer. An object without that key gives an undefined
  // value, which has no readable deck and so ends as none too.
  if (!answer || !answer->isObject()) co_return std::nullopt;
  co_return BriefingSnapshot::fromJson(answer->toObject().value(QStringLiteral("state")));
}

// The caller owns the result. Since it subscribes while being built, connect to its signals before
// control returns to the event loop, or the first subscribed() may be missed. The same goes for
// serverFeed().
std::unique_ptr<BriefingChannel> SupabaseBriefingLiveApi::channel(QString topic, QString key) {
  return std::make_unique<BriefingRealtimeChannel>(client(), topic, std::move(key));
}

std::unique_ptr<BriefingServerFeed> SupabaseBriefingLiveApi::serverFeed(QString topic) {
  return std::make_unique<BriefingRealtimeFeed>(client(), topic);
}

// --- SupabaseMeContextChannel ---------------------------------------------------

SupabaseMeContextChannel::SupabaseMeContextChannel(backend::BackendClient* client) : client_(client) {}

SupabaseMeContextChannel::~SupabaseMeContextChannel() {
  // The handlers are bound to this object, so deleting it first cuts them off before the removal
  // starts.
  listeners_.reset();
  if (!channel_) return;
  QCoro::Task<> removed = client().realtime().removeChannel(channel_);
  (void)removed;
}

backend::BackendClient& SupabaseMeContextChannel::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

// Joins the user's own channel, leaving a former one first, so that at most one callback is in use
// at a time.
void SupabaseMeContextChannel::join(Callback callback, QString userId) {
  // Replacing the object deletes the old one, and the former callback goes with it.
  listeners_ = std::make_unique<QObject>();
  if (channel_) {
    QPointer<backend::RealtimeChannel> old = channel_;
    channel_ = nullptr;
    // Not awaited, so joining the new channel does not wait for the old one to be gone.
    QCoro::Task<> removed = client().realtime().removeChannel(old);
    (void)removed;
  }
  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceEnabled = false;
  backend::RealtimeChannel* channel = client().realtime().channel(meTopic(userId), options);
  // The callback is copied into the handler, which keeps it alive after join() returns. Messages
  // without an object as payload are skipped, and so is an empty callback.
  channel->onBroadcast(QStringLiteral("context"), listeners_.get(), [callback](const QJsonObject& message) {
    const QJsonValue payload = message.value(QStringLiteral("payload"));
    if (payload.isObject() && callback) callback(payload.toObject());
  });
  // The caller does not learn of a failed subscription; it shows only in the log.
  channel->subscribe(listeners_.get(), [](backend::RealtimeStatus status, const QString& error) {
    if (status != backend::RealtimeStatus::ChannelError && status != backend::RealtimeStatus::TimedOut) return;
    log(QStringLiteral("BriefingDeck"),
        QStringLiteral("me: ") + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
  });
  channel_ = channel;
}

// The callback is cut off before the wait, so no context arrives during the removal. There is no
// closed flag here: join() may follow, and a second leave() finds no channel and returns.
QCoro::Task<> SupabaseMeContextChannel::leave() {
  listeners_.reset();
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  if (!channel) co_return;
  const Settled<> removed = co_await settle(client().realtime().removeChannel(channel));
  if (removed.failure) log(kLogArea, QStringLiteral("context channel removal failed: ") + errorText(removed.failure));
}

}  // namespace qor
