/*
 * Keeps one socket going for a list of channels: it opens the socket on demand, hands incoming
 * frames out by topic and runs the heartbeat and reconnect timers. A loss reported by the socket,
 * a connect time-out and an unanswered heartbeat all end in socketGone(), which tells the channels
 * before it plans a retry. wanted_ tells a loss to recover from apart from a deliberate close.
 * Code called from here can change the channel list or delete the client, hence the list copies
 * and QPointer guards.
 */
#include "lib/backend/realtime_client.h"

#include "lib/backend/realtime_message.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/log.h"

#include <utility>

namespace qor::backend {

namespace {
const QString kArea = QStringLiteral("Realtime");
const QString kPhoenix = QStringLiteral("phoenix");
}  // namespace

RealtimeClient::RealtimeClient(BackendConfig config, QObject* parent) : QObject(parent), config_(std::move(config)) {}

RealtimeClient::~RealtimeClient() {
  // Set before anything else: openSocket(), forEachChannel() and removeOne() test it, so a waiter
  // resumed by a channel's destructor cannot start a new connection.
  destroying_ = true;
  heartbeatTimer_.cancel();
  reconnectTimer_.cancel();
  connectTimeout_.cancel();
  // Channels first, while the client is still whole: their destructors finish
  // pending pushes, which may resume waiters.
  const auto channels = std::move(channels_);
  // The member list is empty before the deletes start, so the destroyed handler set up in
  // channel() finds nothing to remove and the list being deleted stays untouched.
  channels_.clear();
  qDeleteAll(channels);
  // A non-null socket_ implies a valid sockets_, because openSocket() sets sockets_ first.
  if (socket_) {
    sockets_->mute(socket_);
    sockets_->abort(socket_);
    delete std::exchange(socket_, nullptr);
  }
}

QUrl RealtimeClient::socketUrl() const {
  QUrl u = config_.realtimeUrl();
  // Trailing slashes are cut so the join has exactly one: "/a//" becomes "/a/websocket", and an
  // empty path becomes "/websocket".
  QString path = u.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  u.setPath(path + QStringLiteral("/websocket"));
  // The key is percent-encoded by hand, since a raw "&" in it would end the parameter early.
  u.setQuery(QStringLiteral("apikey=") + QString::fromLatin1(QUrl::toPercentEncoding(config_.publishableKey)) +
             QStringLiteral("&vsn=1.0.0"));
  return u;
}

// --- channels ----------------------------------------------------------------

RealtimeChannel* RealtimeClient::channel(const QString& name, ChannelOptions options) {
  auto* ch = new RealtimeChannel(this, name, std::move(options));
  channels_.append(ch);
  // A channel deleted by hand must not stay in the list.
  QObject::connect(ch, &QObject::destroyed, this, [this, ch] { channels_.removeOne(ch); });
  return ch;
}

QList<RealtimeChannel*> RealtimeClient::channels() const {
  QList<RealtimeChannel*> out;
  for (auto* ch : channels_)
    if (!ch->removing_) out.append(ch);
  return out;
}

QCoro::Task<> RealtimeClient::removeChannel(RealtimeChannel* channel) {
  // A null, foreign or already leaving channel gives a task that finishes at once; a second caller
  // does not wait for the first removal.
  if (!channel || !channels_.contains(channel) || channel->removing_) return removeOne({}, {});
  channel->removing_ = true;
  return removeOne(QPointer<RealtimeClient>(this), QPointer<RealtimeChannel>(channel));
}

QCoro::Task<> RealtimeClient::removeAllChannels() {
  const auto list = channels();
  std::vector<QCoro::Task<>> tasks;
  // All leaves are started before the first await, so they overlap instead of adding up their
  // time-outs. After that only locals are used, so the client may go away during the wait.
  for (auto* ch : list) tasks.push_back(removeChannel(ch));
  for (auto& t : tasks) co_await std::move(t);
}

// Static with guarded pointers, because the coroutine can outlive both the client and the channel
// while it waits.
QCoro::Task<> RealtimeClient::removeOne(QPointer<RealtimeClient> self, QPointer<RealtimeChannel> channel) {
  if (!self || !channel) co_return;
  co_await channel->unsubscribe();
  // The QPointer still holds while the client's destructor body runs, so destroying_ has to be
  // tested as well.
  if (!self || self->destroying_) co_return;
  if (channel) {
    // Off the list at once, so no further frame reaches the channel; the object itself goes later,
    // as its own code may have resumed this coroutine.
    self->channels_.removeOne(channel.data());
    channel->deleteLater();
  }
  // Nothing left to listen to: no socket and no heartbeat either.
  if (self->channels_.isEmpty()) self->disconnect();
}

// --- auth --------------------------------------------------------------------

QString RealtimeClient::joinToken() const {
  return accessToken_.isEmpty() ? config_.publishableKey : accessToken_;
}

void RealtimeClient::setAuth(const QString& accessTokenOrEmpty) {
  const QString before = joinToken();
  accessToken_ = accessTokenOrEmpty;
  const QString token = joinToken();
  // Compares the effective tokens, so clearing an already empty access token sends nothing to the
  // channels.
  if (token == before) return;
  forEachChannel([&token](RealtimeChannel* ch) { ch->accessTokenChanged(token); });
}

// --- socket ------------------------------------------------------------------

void RealtimeClient::ensureConnected() {
  wanted_ = true;
  // A running back-off is not cut short by a new subscribe; the timer opens the socket when it
  // fires, since wanted_ is now set.
  if (state_ != ConnectionState::Disconnected || reconnectTimer_.isActive()) return;
  openSocket();
}

void RealtimeClient::disconnect() {
  wanted_ = false;
  reconnectTimer_.cancel();
  reconnectAttempts_ = 0;
  if (!socket_) {
    setState(ConnectionState::Disconnected);  // no socket library: nothing was open
    return;
  }
  // Let the close handshake finish on its own; the socket deletes itself after.
  sockets_->closeAndDelete(std::exchange(socket_, nullptr));
  heartbeatTimer_.cancel();
  connectTimeout_.cancel();
  pendingHeartbeat_.clear();
  setState(ConnectionState::Disconnected);
  forEachChannel([](RealtimeChannel* ch) { ch->socketClosed(false); });
}

void RealtimeClient::openSocket() {
  if (socket_ || destroying_) return;
  setState(ConnectionState::Connecting);
  QString error;
  const realtime_socket::Calls* sockets = realtime_socket::calls(&error);
  if (!sockets) {
    // As if the connection failed: the channels hear of it and the client
    // retries with back-off, after this call has returned to its caller.
    log(kArea, QStringLiteral("no realtime socket: ") + error);
    // Having the client as context drops the queued call if the client is deleted first. If
    // disconnect() ran in between, the state is no longer Connecting and no retry is planned.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (state_ == ConnectionState::Connecting && !socket_) socketGone();
        },
        Qt::QueuedConnection);
    return;
  }
  sockets_ = sockets;
  RealtimeSocketEvents events;
  events.connected = [this] { onSocketOpen(); };
  events.disconnected = [this] { onSocketGone(); };
  events.textReceived = [this](const QString& text) { onText(text); };
  events.failed = [this] {
    // An error and a disconnect may both be reported for one loss; whichever comes second finds
    // socket_ null and does nothing.
    if (!socket_) return;
    log(kArea, QStringLiteral("socket error: ") + sockets_->errorString(socket_));
    if (sockets_->isUnconnected(socket_)) onSocketGone();
  };
  socket_ = sockets_->create(std::move(events), this);
  connectTimeout_ = clock().singleShot(realtime::kConnectTimeout, [this] {
    log(kArea, QStringLiteral("connecting timed out"));
    dropSocket();
  });
  log(kArea, QStringLiteral("connecting"));
  // Comes last, so that an event raised during the call already finds socket_ and the time-out in
  // place.
  sockets_->open(socket_, socketUrl());
}

void RealtimeClient::onSocketOpen() {
  connectTimeout_.cancel();
  // The next loss starts again from the shortest back-off.
  reconnectAttempts_ = 0;
  pendingHeartbeat_.clear();
  setState(ConnectionState::Open);
  log(kArea, QStringLiteral("connected"));
  heartbeatTimer_ = clock().periodic(realtime::kHeartbeatInterval, [this] { sendHeartbeat(); });
  // Must follow setState(Open), because send() drops whatever a channel writes in any other state.
  forEachChannel([](RealtimeChannel* ch) { ch->socketOpened(); });
}

void RealtimeClient::onSocketGone() {
  if (!socket_) return;
  // Emptied before the abort, so a nested call of this method returns at its first line.
  QObject* socket = std::exchange(socket_, nullptr);
  sockets_->mute(socket);
  if (!sockets_->isUnconnected(socket)) sockets_->abort(socket);
  // Deleted later because this can run inside one of the socket's own events, and closeReason()
  // below still needs the object.
  socket->deleteLater();
  if (state_ == ConnectionState::Open) {
    const QString reason = sockets_->closeReason(socket);
    log(kArea, reason.isEmpty() ? QStringLiteral("connection lost") : QStringLiteral("connection closed: ") + reason);
  }
  socketGone();
}

void RealtimeClient::socketGone() {
  heartbeatTimer_.cancel();
  connectTimeout_.cancel();
  pendingHeartbeat_.clear();
  setState(ConnectionState::Disconnected);
  QPointer<RealtimeClient> self(this);
  forEachChannel([](RealtimeChannel* ch) { ch->socketClosed(true); });
  if (!self) return;
  // A channel callback may have called disconnect() or opened a new socket by subscribing; neither
  // case needs a retry.
  if (wanted_ && !socket_) scheduleReconnect();
}

void RealtimeClient::dropSocket() {
  if (!socket_) return;
  sockets_->abort(socket_);
  onSocketGone();  // abort() may already have reported it
}

void RealtimeClient::scheduleReconnect() {
  if (reconnectTimer_.isActive()) return;
  // Counted before the wait is chosen: the first loss uses step 1 (1 s), the third failure in a
  // row step 3 (5 s).
  ++reconnectAttempts_;
  const Millis wait = realtime::backoff(reconnectAttempts_);
  log(kArea, QStringLiteral("reconnecting in %1 s").arg(wait.count() / 1000));
  reconnectTimer_ = clock().singleShot(wait, [this] {
    if (wanted_) openSocket();
  });
}

void RealtimeClient::sendHeartbeat() {
  if (state_ != ConnectionState::Open) return;
  // The previous beat is still open after a whole interval: one sent at 25 s without a reply by 50
  // s drops the connection here.
  if (!pendingHeartbeat_.isEmpty()) {
    log(kArea, QStringLiteral("heartbeat not answered; reconnecting"));
    pendingHeartbeat_.clear();
    dropSocket();
    return;
  }
  pendingHeartbeat_ = makeRef();
  send(RealtimeMessage{kPhoenix, QStringLiteral("heartbeat"), {}, pendingHeartbeat_, {}});
}

void RealtimeClient::onText(const QString& text) {
  const auto message = RealtimeMessage::decode(text);
  if (!message) {
    log(kArea, QStringLiteral("ignored a frame that is not a message"));
    return;
  }
  // Frames on this topic stop here and never reach a channel. A late reply to an older heartbeat
  // has another ref and leaves the pending one open.
  if (message->topic == kPhoenix) {
    if (message->event == QStringLiteral("phx_reply") && !pendingHeartbeat_.isEmpty() &&
        message->ref == pendingHeartbeat_)
      pendingHeartbeat_.clear();
    return;
  }
  const RealtimeMessage m = *message;
  forEachChannel([&m](RealtimeChannel* ch) {
    if (ch->topic() == m.topic) ch->handleMessage(m);
  });
}

void RealtimeClient::send(const RealtimeMessage& message) {
  // Nothing is queued: a message sent while the socket is not open is lost, so the channel has to
  // write it again later.
  if (!socket_ || state_ != ConnectionState::Open) return;
  sockets_->sendText(socket_, message.encode());
}

QString RealtimeClient::makeRef() {
  // Heartbeats and channels draw from this one counter, which is not reset on reconnect, so a
  // reply to an old ref cannot match a new one.
  return QString::number(++ref_);
}

void RealtimeClient::setState(ConnectionState state) {
  if (state_ == state) return;
  // Stored before the signal, so slots that ask for the state see the new one.
  state_ = state;
  Q_EMIT connectionStateChanged(state);
}

void RealtimeClient::forEachChannel(const std::function<void(RealtimeChannel*)>& fn) {
  QPointer<RealtimeClient> self(this);
  // Walks a copy, as fn may change channels_; a channel added meanwhile is not visited in this
  // round.
  const auto list = channels_;
  for (auto* raw : list) {
    QPointer<RealtimeChannel> ch(raw);
    if (!self || destroying_) return;
    if (!ch || !channels_.contains(raw)) continue;
    fn(raw);
  }
}

}  // namespace qor::backend
