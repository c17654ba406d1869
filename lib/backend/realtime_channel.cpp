#include "lib/backend/realtime_channel.h"

#include "lib/backend/realtime_client.h"
#include "lib/backend/realtime_message.h"
#include "lib/base/checked_number.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor::backend {

namespace {

const QString kArea = QStringLiteral("Realtime");
const QString kPhxJoin = QStringLiteral("phx_join");
const QString kPhxLeave = QStringLiteral("phx_leave");
const QString kPhxReply = QStringLiteral("phx_reply");
const QString kPhxClose = QStringLiteral("phx_close");
const QString kPhxError = QStringLiteral("phx_error");
const QString kMismatch = QStringLiteral("mismatch between server and client bindings for postgres changes");

template <class L>
bool alive(const L& listener) {
  return !listener.context.isNull() && listener.fn;
}

// Listeners whose context went away are dropped before each dispatch.
template <class V>
void prune(V& list) {
  std::erase_if(list, [](const auto& item) {
    if constexpr (requires { item.listener; })
      return item.listener.context.isNull();
    else
      return item.context.isNull();
  });
}

QCoro::Task<PushStatus> readyStatus(PushStatus status) {
  co_return status;
}

// Completer::future() is not used here: GCC 12 destroys the braced awaiter
// temporary inside it twice. Awaiting the completer itself is fine.
QCoro::Task<PushStatus> awaitPush(Completer<PushStatus> done) {
  co_return co_await done;
}

QString reasonOf(const QJsonObject& response) {
  const QJsonValue reason = response.value(QStringLiteral("reason"));
  if (reason.isString()) return reason.toString();
  if (response.isEmpty()) return QStringLiteral("error");
  return QString::fromUtf8(QJsonDocument(response).toJson(QJsonDocument::Compact));
}

}  // namespace

RealtimeChannel::RealtimeChannel(RealtimeClient* client, QString name, ChannelOptions options)
    : QObject(client),
      client_(client),
      name_(std::move(name)),
      topic_(QStringLiteral("realtime:") + name_),
      options_(std::move(options)) {}

RealtimeChannel::~RealtimeChannel() {
  joinTimeout_.cancel();
  rejoinTimer_.cancel();
  // Nobody may wait forever on a push of a channel that is gone.
  auto pushes = std::move(pushes_);
  pushes_.clear();
  for (auto& p : pushes) {
    p->timeout.cancel();
    p->done.complete(PushStatus::Closed);
  }
}

// --- listeners ---------------------------------------------------------------

RealtimeChannel& RealtimeChannel::onBroadcast(QString event, QObject* context, BroadcastCallback callback) {
  return onSizedBroadcast(std::move(event), context,
                          [callback = std::move(callback)](const QJsonObject& message, qsizetype) {
                            if (callback) callback(message);
                          });
}

RealtimeChannel& RealtimeChannel::onSizedBroadcast(QString event, QObject* context, SizedBroadcastCallback callback) {
  broadcasts_.push_back({std::move(event), {context ? context : this, std::move(callback)}});
  return *this;
}

RealtimeChannel& RealtimeChannel::onPresenceSync(QObject* context, PresenceSyncCallback callback) {
  presenceSync_.push_back({context ? context : this, std::move(callback)});
  return *this;
}

RealtimeChannel& RealtimeChannel::onPresenceJoin(QObject* context, PresenceChangeCallback callback) {
  presenceJoin_.push_back({context ? context : this, std::move(callback)});
  return *this;
}

RealtimeChannel& RealtimeChannel::onPresenceLeave(QObject* context, PresenceChangeCallback callback) {
  presenceLeave_.push_back({context ? context : this, std::move(callback)});
  return *this;
}

RealtimeChannel& RealtimeChannel::onPostgresChanges(QString event, QString schema, QString table, QString filter,
                                                    QObject* context, ChangeCallback callback) {
  if (state_ == State::Joined || state_ == State::Joining)
    log(kArea,
        QStringLiteral("%1: row-change binding added after subscribe; it applies from the next join").arg(topic_));
  ChangeBinding b;
  b.event = std::move(event);
  b.schema = std::move(schema);
  b.table = std::move(table);
  b.filter = std::move(filter);
  b.listener = {context ? context : this, std::move(callback)};
  changes_.push_back(std::move(b));
  return *this;
}

// --- joining -----------------------------------------------------------------

void RealtimeChannel::subscribe(StatusCallback callback) {
  subscribe(this, std::move(callback));
}

void RealtimeChannel::subscribe(QObject* context, StatusCallback callback) {
  if (subscribed_) {
    log(kArea, QStringLiteral("%1: subscribe called twice; ignored").arg(topic_));
    return;
  }
  subscribed_ = true;
  status_ = {context ? context : this, std::move(callback)};
  state_ = State::Joining;
  joinSent_ = false;
  client_->ensureConnected();
  if (client_->isOpen()) sendJoin();
}

void RealtimeChannel::rejoin() {
  if (!subscribed_ || state_ == State::Leaving || state_ == State::Closed || removing_) return;
  rejoinTimer_.cancel();
  joinTimeout_.cancel();
  state_ = State::Joining;
  joinSent_ = false;
  if (client_->isOpen())
    sendJoin();
  else
    client_->ensureConnected();
}

void RealtimeChannel::sendJoin() {
  joinRef_ = client_->makeRef();
  joinSent_ = true;
  presence_.awaitState();
  sentToken_ = client_->joinToken();
  client_->send(RealtimeMessage{topic_, kPhxJoin, joinPayload(), joinRef_, joinRef_});
  joinTimeout_ = clock().singleShot(realtime::kPushTimeout, [this] { onJoinTimeout(); });
}

QJsonObject RealtimeChannel::joinPayload() const {
  QJsonObject broadcast{{QStringLiteral("ack"), options_.broadcastAck},
                        {QStringLiteral("self"), options_.broadcastSelf}};
  if (options_.replaySinceMs || options_.replayLimit) {
    QJsonObject replay;
    if (options_.replaySinceMs) replay.insert(QStringLiteral("since"), QJsonValue(*options_.replaySinceMs));
    if (options_.replayLimit) replay.insert(QStringLiteral("limit"), *options_.replayLimit);
    broadcast.insert(QStringLiteral("replay"), replay);
  }
  QJsonArray changes;
  for (const auto& b : changes_) {
    QJsonObject c{
        {QStringLiteral("event"), b.event}, {QStringLiteral("schema"), b.schema}, {QStringLiteral("table"), b.table}};
    if (!b.filter.isEmpty()) c.insert(QStringLiteral("filter"), b.filter);
    changes.append(c);
  }
  const QJsonObject config{
      {QStringLiteral("broadcast"), broadcast},
      {QStringLiteral("presence"), QJsonObject{{QStringLiteral("key"), options_.presenceKey},
                                               {QStringLiteral("enabled"), options_.presenceEnabled}}},
      {QStringLiteral("postgres_changes"), changes},
      {QStringLiteral("private"), options_.isPrivate},
  };
  return QJsonObject{{QStringLiteral("config"), config}, {QStringLiteral("access_token"), sentToken_}};
}

void RealtimeChannel::onJoinTimeout() {
  if (state_ != State::Joining) return;
  log(kArea, QStringLiteral("%1: join timed out").arg(topic_));
  // Tell the server to drop the join it may still finish.
  if (client_->isOpen()) client_->send(RealtimeMessage{topic_, kPhxLeave, {}, client_->makeRef(), joinRef_});
  state_ = State::Errored;
  joinSent_ = false;
  QPointer<RealtimeChannel> self(this);
  report(RealtimeStatus::TimedOut, {});
  if (!self || state_ != State::Errored) return;
  if (client_->isOpen()) scheduleRejoin();
}

void RealtimeChannel::scheduleRejoin() {
  ++rejoinAttempts_;
  rejoinTimer_ = clock().singleShot(realtime::backoff(rejoinAttempts_), [this] { rejoin(); });
}

void RealtimeChannel::handleJoinReply(const QJsonObject& payload) {
  joinTimeout_.cancel();
  const QJsonObject response = payload.value(QStringLiteral("response")).toObject();
  if (payload.value(QStringLiteral("status")).toString() != QStringLiteral("ok")) {
    state_ = State::Errored;
    rejected_ = true;
    const QString reason = reasonOf(response);
    log(kArea, QStringLiteral("%1: join refused: %2").arg(topic_, reason));
    report(RealtimeStatus::ChannelError, reason);
    return;
  }

  // The server answers the row-change bindings in the order they were sent;
  // anything else means it is not delivering what was asked for.
  const QJsonArray server = response.value(QStringLiteral("postgres_changes")).toArray();
  std::vector<int> ids;
  for (size_t i = 0; i < changes_.size(); ++i) {
    const auto& b = changes_[i];
    const QJsonObject s =
        i < static_cast<size_t>(server.size()) ? server.at(static_cast<qsizetype>(i)).toObject() : QJsonObject{};
    const bool same = !s.isEmpty() && s.value(QStringLiteral("event")).toString() == b.event &&
                      s.value(QStringLiteral("schema")).toString() == b.schema &&
                      s.value(QStringLiteral("table")).toString() == b.table &&
                      s.value(QStringLiteral("filter")).toString() == b.filter &&
                      jsonWholeInteger<int>(s.value(QStringLiteral("id")), OutOfRange::refuse).value_or(-1) >= 0;
    if (!same) {
      log(kArea, QStringLiteral("%1: %2").arg(topic_, kMismatch));
      if (client_->isOpen()) client_->send(RealtimeMessage{topic_, kPhxLeave, {}, client_->makeRef(), joinRef_});
      state_ = State::Errored;
      rejected_ = true;
      report(RealtimeStatus::ChannelError, kMismatch);
      return;
    }
    ids.push_back(*jsonWholeInteger<int>(s.value(QStringLiteral("id")), OutOfRange::refuse));
  }
  for (size_t i = 0; i < changes_.size(); ++i) changes_[i].id = ids[i];

  state_ = State::Joined;
  rejected_ = false;
  rejoinAttempts_ = 0;
  const bool presenceQueued = std::any_of(pushes_.begin(), pushes_.end(), [](const auto& p) {
    return p->ref.isEmpty() && p->event == QStringLiteral("presence");
  });
  // The token changed while the join was on its way: the server holds the old one.
  if (client_->joinToken() != sentToken_) accessTokenChanged(client_->joinToken());
  QPointer<RealtimeChannel> self(this);
  flushPushes();
  if (!self || state_ != State::Joined) return;
  if (tracked_ && !presenceQueued) {
    // A rejoin starts with no presence on the server: track again what was tracked.
    auto retrack = push(QStringLiteral("presence"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("presence")},
                                    {QStringLiteral("event"), QStringLiteral("track")},
                                    {QStringLiteral("payload"), *tracked_}},
                        true);
    Q_UNUSED(retrack);
  }
  report(RealtimeStatus::Subscribed, {});
}

bool RealtimeChannel::matchesJoinRef(const RealtimeMessage& m) const {
  if (!m.joinRef.isEmpty() && m.joinRef != joinRef_) return false;
  if (!m.ref.isEmpty() && m.ref != joinRef_) return false;
  return true;
}

// --- from the socket ---------------------------------------------------------

void RealtimeChannel::handleMessage(const RealtimeMessage& m) {
  if (m.event == kPhxReply) {
    if (state_ == State::Joining && joinSent_ && m.ref == joinRef_) {
      handleJoinReply(m.payload);
      return;
    }
    for (const auto& p : pushes_) {
      if (!p->ref.isEmpty() && p->ref == m.ref) {
        const bool ok = m.payload.value(QStringLiteral("status")).toString() == QStringLiteral("ok");
        finishPush(p, ok ? PushStatus::Ok : PushStatus::Error);
        return;
      }
    }
    return;
  }

  if (m.event == kPhxClose) {
    if (!matchesJoinRef(m) || state_ == State::Closed) return;
    log(kArea, QStringLiteral("%1: closed by the server").arg(topic_));
    closeLocally(true);
    return;
  }

  if (m.event == kPhxError) {
    if (!matchesJoinRef(m)) return;
    if (state_ != State::Joined && state_ != State::Joining) return;
    log(kArea, QStringLiteral("%1: channel error").arg(topic_));
    joinTimeout_.cancel();
    state_ = State::Errored;
    joinSent_ = false;
    QPointer<RealtimeChannel> self(this);
    const QString reason = m.payload.value(QStringLiteral("reason")).toString();
    report(RealtimeStatus::ChannelError, reason.isEmpty() ? QStringLiteral("channel error") : reason);
    if (!self || state_ != State::Errored) return;
    if (client_->isOpen()) scheduleRejoin();
    return;
  }

  if (state_ != State::Joined) return;

  if (m.event == QStringLiteral("broadcast")) {
    dispatchBroadcast(m.payload, m.wireBytes);
  } else if (m.event == QStringLiteral("postgres_changes")) {
    dispatchChange(m.payload);
  } else if (m.event == QStringLiteral("presence_state")) {
    dispatchPresence(presence_.applyState(m.payload));
  } else if (m.event == QStringLiteral("presence_diff")) {
    if (auto events = presence_.applyDiff(m.payload)) dispatchPresence(*events);
  } else if (m.event == QStringLiteral("system")) {
    if (m.payload.value(QStringLiteral("status")).toString() == QStringLiteral("error")) {
      const QString message = m.payload.value(QStringLiteral("message")).toString();
      log(kArea, QStringLiteral("%1: system error: %2").arg(topic_, message));
      report(RealtimeStatus::ChannelError, message.isEmpty() ? QStringLiteral("system error") : message);
    }
  }
}

void RealtimeChannel::socketOpened() {
  if (!subscribed_ || removing_) return;
  if (state_ == State::Joining && !joinSent_)
    sendJoin();
  else if (state_ == State::Errored)
    rejoin();
}

void RealtimeChannel::socketClosed(bool reportIt) {
  joinTimeout_.cancel();
  rejoinTimer_.cancel();
  joinSent_ = false;
  if (state_ == State::Leaving) {
    closeLocally(true);
    return;
  }
  if (state_ != State::Joined && state_ != State::Joining) return;
  state_ = State::Errored;
  if (reportIt) report(RealtimeStatus::ChannelError, QStringLiteral("connection lost"));
}

void RealtimeChannel::accessTokenChanged(const QString& token) {
  if (state_ == State::Joined && client_->isOpen()) {
    sentToken_ = token;
    client_->send(RealtimeMessage{topic_, QStringLiteral("access_token"),
                                  QJsonObject{{QStringLiteral("access_token"), token}}, client_->makeRef(), joinRef_});
  } else if (state_ == State::Errored && rejected_ && client_->isOpen()) {
    // A join refused for its token may pass with the new one.
    rejoin();
  }
}

// --- pushes ------------------------------------------------------------------

QCoro::Task<PushStatus> RealtimeChannel::sendBroadcast(QString event, QJsonObject payload) {
  return push(QStringLiteral("broadcast"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("broadcast")},
                          {QStringLiteral("event"), event},
                          {QStringLiteral("payload"), payload}},
              options_.broadcastAck);
}

QCoro::Task<PushStatus> RealtimeChannel::track(QJsonObject payload) {
  tracked_ = payload;
  return push(QStringLiteral("presence"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("presence")},
                          {QStringLiteral("event"), QStringLiteral("track")},
                          {QStringLiteral("payload"), payload}},
              true);
}

QCoro::Task<PushStatus> RealtimeChannel::untrack() {
  tracked_.reset();
  return push(QStringLiteral("presence"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("presence")},
                          {QStringLiteral("event"), QStringLiteral("untrack")}},
              true);
}

QCoro::Task<PushStatus> RealtimeChannel::unsubscribe() {
  rejoinTimer_.cancel();
  if (state_ == State::Closed) return readyStatus(PushStatus::Ok);
  if (state_ == State::Leaving) {
    for (const auto& p : pushes_)
      if (p->event == kPhxLeave) return awaitPush(p->done);
  }
  const bool onServer = client_->isOpen() && (state_ == State::Joined || (state_ == State::Joining && joinSent_));
  if (!onServer) {
    closeLocally(true);
    return readyStatus(PushStatus::Ok);
  }
  joinTimeout_.cancel();
  state_ = State::Leaving;
  auto p = std::make_shared<Push>();
  p->event = kPhxLeave;
  p->expectReply = true;
  pushes_.push_back(p);
  auto done = p->done;
  std::weak_ptr<Push> weak = p;
  p->timeout = clock().singleShot(realtime::kPushTimeout, [this, weak] {
    if (auto push = weak.lock()) finishPush(push, PushStatus::TimedOut);
  });
  writePush(p);
  return awaitPush(done);
}

QCoro::Task<PushStatus> RealtimeChannel::push(QString event, QJsonObject payload, bool expectReply) {
  if (!subscribed_ || state_ == State::Closed || state_ == State::Leaving) return readyStatus(PushStatus::Closed);
  auto p = std::make_shared<Push>();
  p->event = std::move(event);
  p->payload = std::move(payload);
  p->expectReply = expectReply;
  auto done = p->done;
  pushes_.push_back(p);
  std::weak_ptr<Push> weak = p;
  p->timeout = clock().singleShot(realtime::kPushTimeout, [this, weak] {
    if (auto push = weak.lock()) finishPush(push, PushStatus::TimedOut);
  });
  if (state_ == State::Joined && client_->isOpen()) writePush(p);
  return awaitPush(done);
}

void RealtimeChannel::writePush(const std::shared_ptr<Push>& p) {
  p->ref = client_->makeRef();
  client_->send(RealtimeMessage{topic_, p->event, p->payload, p->ref, joinRef_});
  if (!p->expectReply) finishPush(p, PushStatus::Ok);
}

void RealtimeChannel::flushPushes() {
  const auto waiting = pushes_;
  QPointer<RealtimeChannel> self(this);
  for (const auto& p : waiting) {
    // A waiter resumed by an earlier push may have left or removed the channel.
    if (!self || state_ != State::Joined || !client_->isOpen()) return;
    if (p->ref.isEmpty() && std::find(pushes_.begin(), pushes_.end(), p) != pushes_.end()) writePush(p);
  }
}

void RealtimeChannel::finishPush(std::shared_ptr<Push> p, PushStatus status) {
  auto it = std::find(pushes_.begin(), pushes_.end(), p);
  if (it == pushes_.end()) return;
  pushes_.erase(it);
  p->timeout.cancel();
  const bool leave = p->event == kPhxLeave;
  if (leave) closeLocally(true);
  // Last: a waiter that resumes here may remove this channel.
  p->done.complete(status);
}

void RealtimeChannel::closeLocally(bool reportIt) {
  joinTimeout_.cancel();
  rejoinTimer_.cancel();
  joinSent_ = false;
  const bool wasClosed = state_ == State::Closed;
  state_ = State::Closed;
  auto pending = std::move(pushes_);
  pushes_.clear();
  for (auto& p : pending) p->timeout.cancel();
  QPointer<RealtimeChannel> self(this);
  if (reportIt && !wasClosed) report(RealtimeStatus::Closed, {});
  // A leave still waiting counts as done: the server closed the channel.
  for (auto& p : pending) p->done.complete(p->event == kPhxLeave ? PushStatus::Ok : PushStatus::Closed);
  Q_UNUSED(self);
}

// --- delivery ----------------------------------------------------------------

void RealtimeChannel::dispatchBroadcast(const QJsonObject& payload, qsizetype wireBytes) {
  const QString event = payload.value(QStringLiteral("event")).toString();
  prune(broadcasts_);
  const auto bindings = broadcasts_;
  QPointer<RealtimeChannel> self(this);
  for (const auto& b : bindings) {
    if (b.event != QStringLiteral("*") && b.event != event) continue;
    if (!alive(b.listener)) continue;
    b.listener.fn(payload, wireBytes);
    if (!self || state_ != State::Joined) return;
  }
}

void RealtimeChannel::dispatchChange(const QJsonObject& payload) {
  QList<int> ids;
  // An id that is no int names no binding (toInt's 0 would name binding 0).
  for (const auto& v : payload.value(QStringLiteral("ids")).toArray())
    if (const auto id = jsonWholeInteger<int>(v, OutOfRange::refuse)) ids.append(*id);
  const QJsonObject data = payload.value(QStringLiteral("data")).toObject();
  const PostgresChange change = PostgresChange::fromJson(data);
  prune(changes_);
  const auto bindings = changes_;
  QPointer<RealtimeChannel> self(this);
  for (const auto& b : bindings) {
    if (b.id < 0 || !ids.contains(b.id)) continue;
    if (b.event != QStringLiteral("*") && b.event.compare(change.eventType, Qt::CaseInsensitive) != 0) continue;
    if (!alive(b.listener)) continue;
    b.listener.fn(change);
    if (!self || state_ != State::Joined) return;
  }
}

void RealtimeChannel::dispatchPresence(const PresenceEvents& events) {
  prune(presenceJoin_);
  prune(presenceLeave_);
  prune(presenceSync_);
  const auto joins = presenceJoin_;
  const auto leaves = presenceLeave_;
  const auto syncs = presenceSync_;
  QPointer<RealtimeChannel> self(this);
  for (const auto& e : events) {
    const auto& listeners = e.kind == PresenceEvent::Kind::Join ? joins : leaves;
    for (const auto& l : listeners) {
      if (!alive(l)) continue;
      l.fn(e.key, e.current, e.changed);
      if (!self || state_ != State::Joined) return;
    }
  }
  for (const auto& l : syncs) {
    if (!alive(l)) continue;
    l.fn();
    if (!self || state_ != State::Joined) return;
  }
}

void RealtimeChannel::report(RealtimeStatus status, const QString& error) {
  QPointer<RealtimeChannel> self(this);
  if (alive(status_)) {
    const auto fn = status_.fn;  // the callback may replace or drop itself
    fn(status, error);
    if (!self) return;
  }
  Q_EMIT statusChanged(status, error);
}

}  // namespace qor::backend
