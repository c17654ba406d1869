/*
 * Answers websocket clients in the Phoenix channel protocol, as a hosted realtime service would. A
 * socket enters through handleConnection, becomes a connection in onNewConnection, and from then
 * on onText records and dispatches each text message it sends. Joins build a table of
 * subscriptions per connection, and this table decides who receives broadcasts, presence diffs and
 * row changes. Presence entries and kept private broadcasts are held per topic, apart from the
 * connections, so they must be removed or replayed explicitly. Tests program join answers before
 * the client joins, and read back the recorded frames and counters afterwards.
 */
#include "tests/support/fake_backend/fake_realtime.h"

#include "lib/base/clock.h"
#include "lib/base/log.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace qor::test {

namespace {

const QString kPhoenix = QStringLiteral("phoenix");

// A client may send a ref as a number or as a string: 3 and "3" both become "3", so later
// comparisons are between texts. Null or a missing ref becomes the empty string, which refValue
// turns back into null on the way out.
QString refText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toInteger());
  return {};
}

QJsonValue refValue(const QString& ref) {
  return ref.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ref);
}

// The text a row's value is compared by in filterMatches. Whole numbers lose their fraction, so a
// column holding 7.0 gives "7" and equals the filter value "7", while 2.5 stays "2.5". Null and an
// absent value both give "null".
QString valueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) {
    const double d = v.toDouble();
    if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 17);
  }
  if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
  return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

}  // namespace

// The websocket server does not listen on a port itself; it only upgrades the TCP sockets that
// handleConnection passes to it.
FakeRealtime::FakeRealtime(QObject* parent)
    : QObject(parent),
      server_(new QWebSocketServer(QStringLiteral("fake-realtime"), QWebSocketServer::NonSecureMode, this)) {
  connect(server_, &QWebSocketServer::newConnection, this, &FakeRealtime::onNewConnection);
}

// The list is emptied and each socket's signals are cut before the abort, because abort can emit
// disconnected at once and onGone would then free a connection this loop is about to free.
FakeRealtime::~FakeRealtime() {
  const auto list = std::move(connections_);
  connections_.clear();
  for (auto* c : list) {
    QObject::disconnect(c->socket, nullptr, this, nullptr);
    c->socket->abort();
    delete c->socket;
    delete c;
  }
  server_->close();
  if (tcp_) tcp_->close();
}

// Takes ownership of the socket. While refuse_ is set the socket is cut before any websocket
// handshake, so the client sees a failed connection and only refusedCount_ tells of it;
// connectionCount_ does not change.
void FakeRealtime::handleConnection(QTcpSocket* socket) {
  if (!socket) return;
  socket->setParent(this);
  if (refuse_) {
    ++refusedCount_;
    socket->abort();
    socket->deleteLater();
    return;
  }
  server_->handleConnection(socket);
}

// A second call opens nothing new and reports whether the first server is listening. Port 0 lets
// the system pick a free port, which url() then reads back, so several fakes can run side by side.
bool FakeRealtime::listen() {
  if (tcp_) return tcp_->isListening();
  tcp_ = new QTcpServer(this);
  connect(tcp_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) handleConnection(socket);
  });
  return tcp_->listen(QHostAddress::LocalHost, 0);
}

// Empty until listen() has succeeded.
QUrl FakeRealtime::url() const {
  if (!tcp_ || !tcp_->isListening()) return {};
  QUrl u;
  u.setScheme(QStringLiteral("http"));
  u.setHost(QStringLiteral("127.0.0.1"));
  u.setPort(tcp_->serverPort());
  return u;
}

// --- programming ---------------------------------------------------------------

void FakeRealtime::setJoinReply(const QString& topic, JoinReply reply) {
  // Stays in force for every later join of the topic until it is replaced. A reply stored under
  // the empty topic is the default for topics that have none of their own.
  standing_.insert(topic, std::move(reply));
}

void FakeRealtime::queueJoinReply(const QString& topic, JoinReply reply) {
  queued_[topic].append(std::move(reply));
}

// A queued reply is used up by one join, in the order queued; then comes the topic's standing
// reply, then the one under the empty topic, then ok. With one error queued and nothing else set,
// the first join fails and the retry succeeds.
FakeRealtime::JoinReply FakeRealtime::takeJoinReply(const QString& topic) {
  auto it = queued_.find(topic);
  if (it != queued_.end() && !it->isEmpty()) return it->takeFirst();
  if (standing_.contains(topic)) return standing_.value(topic);
  return standing_.value(QString(), JoinReply::ok());
}

void FakeRealtime::dropAll() {
  // Works on a copy, since abort may emit disconnected at once and onGone then removes and frees
  // the connection. The first check skips one that went while an earlier socket was cut; the
  // second cleans up when the abort led to no onGone. Both compare only the pointer, so a freed
  // connection is not read.
  const auto list = connections_;
  for (auto* c : list) {
    if (!connections_.contains(c)) continue;
    c->socket->abort();
    if (connections_.contains(c)) onGone(c);
  }
}

// --- what clients did ----------------------------------------------------------

QList<FakeRealtime::Frame> FakeRealtime::frames(const QString& event) const {
  QList<Frame> out;
  for (const auto& f : frames_)
    if (f.event == event) out.append(f);
  return out;
}

QList<FakeRealtime::Frame> FakeRealtime::frames(const QString& topic, const QString& event) const {
  QList<Frame> out;
  for (const auto& f : frames_)
    if (f.topic == topic && f.event == event) out.append(f);
  return out;
}

int FakeRealtime::openConnections() const {
  return static_cast<int>(connections_.size());
}

int FakeRealtime::subscriberCount(const QString& topic) const {
  int n = 0;
  for (const auto* c : connections_)
    if (c->subs.contains(topic)) ++n;
  return n;
}

// The ids sent in the latest accepted join of the topic, by whichever connection. They remain
// after the channel is left or the connection drops.
QList<int> FakeRealtime::postgresChangeIds(const QString& topic) const {
  return lastIds_.value(topic);
}

// Searches from the newest connection back, so after a reconnect the token of the new channel is
// found first. It is the latest token, as an access_token frame replaces the one given at the
// join.
QString FakeRealtime::accessToken(const QString& topic) const {
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
    auto sub = (*it)->subs.constFind(topic);
    if (sub != (*it)->subs.constEnd()) return sub->accessToken;
  }
  return {};
}

// --- connections ---------------------------------------------------------------

void FakeRealtime::onNewConnection() {
  while (server_->hasPendingConnections()) {
    QWebSocket* socket = server_->nextPendingConnection();
    if (!socket) break;
    socket->setParent(this);
    // The count is raised before it serves as the id, and it does not fall when a connection goes,
    // so an id is not given out twice and old presence entries cannot pass to a newer client.
    ++connectionCount_;
    requestUrls_.append(socket->requestUrl());
    auto* c = new Connection;
    c->id = connectionCount_;
    c->socket = socket;
    connections_.append(c);
    connect(socket, &QWebSocket::textMessageReceived, this, [this, c](const QString& text) { onText(c, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, c] {
      // The lambda holds a bare pointer, so it must check that the connection is still listed
      // before onGone reads it.
      if (connections_.contains(c)) onGone(c);
    });
  }
}

// The connection leaves the list first, so the presence diffs sent at the end reach only those who
// remain. Topics and id are copied out because they are needed after the delete. The socket is
// released with deleteLater, as this can run inside one of its own signals.
void FakeRealtime::onGone(Connection* c) {
  connections_.removeOne(c);
  QObject::disconnect(c->socket, nullptr, this, nullptr);
  c->socket->deleteLater();
  const auto topics = c->subs.keys();
  const int id = c->id;
  delete c;
  for (const auto& topic : topics) removePresenceOf(id, topic);
}

void FakeRealtime::onText(Connection* c, const QString& text) {
  // Text that is not a JSON object gives an empty one, so the frame is still recorded, with empty
  // fields and its raw text.
  const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
  Frame f;
  f.connection = c->id;
  f.topic = o.value(QStringLiteral("topic")).toString();
  f.event = o.value(QStringLiteral("event")).toString();
  f.payload = o.value(QStringLiteral("payload")).toObject();
  f.ref = refText(o.value(QStringLiteral("ref")));
  f.joinRef = refText(o.value(QStringLiteral("join_ref")));
  f.text = text;
  frames_.append(f);

  // Heartbeats need no joined topic. With answerHeartbeats_ off they are recorded but left
  // unanswered, which lets a test play a connection that has gone silent.
  if (f.topic == kPhoenix) {
    if (f.event == QStringLiteral("heartbeat") && answerHeartbeats_)
      reply(c, kPhoenix, f.ref, {}, QStringLiteral("ok"), {});
  } else if (f.event == QStringLiteral("phx_join")) {
    handleJoin(c, f);
  } else if (f.event == QStringLiteral("phx_leave")) {
    // From here on the topic must be joined on this very connection; a join made on another one
    // does not count.
    handleLeave(c, f);
  } else if (auto it = c->subs.find(f.topic); it == c->subs.end()) {
    reply(c, f.topic, f.ref, f.joinRef, QStringLiteral("error"),
          {{QStringLiteral("reason"), QStringLiteral("unmatched topic")}});
  } else if (f.event == QStringLiteral("broadcast")) {
    handleBroadcast(c, *it, f);
  } else if (f.event == QStringLiteral("presence")) {
    handlePresence(c, *it, f);
  } else if (f.event == QStringLiteral("access_token")) {
    // Later row checks and send rules use the new token at once. The join's authorizers are not
    // asked again, and no reply is sent.
    it->accessToken = f.payload.value(QStringLiteral("access_token")).toString();
  }
  // Emitted after the frame is recorded and handled, so a listener sees the state that the frame
  // left behind.
  Q_EMIT frameReceived();
}

void FakeRealtime::handleJoin(Connection* c, const Frame& f) {
  const JoinReply answer = takeJoinReply(f.topic);
  // The client hears nothing, as if the join were lost. This comes before the duplicate check, so
  // a channel already held on the topic stays open; the programmed reply is used up all the same.
  if (answer.kind == JoinReply::Kind::NoReply) return;
  const QString joinRef = f.joinRef.isEmpty() ? f.ref : f.joinRef;
  // A connection holds a topic once: a join of a topic it already holds ends
  // the channel it held, whether or not the new join succeeds. The server's
  // answer to the join goes first, then the old channel's phx_close (under
  // its own join ref), then what the new channel sends.
  std::optional<QString> replaced;
  if (auto held = c->subs.find(f.topic); held != c->subs.end()) {
    replaced = held->joinRef;
    c->subs.erase(held);
    ++duplicateJoins_;
    // The old subscription is already erased, so the leave diff goes to the topic's other
    // subscribers and not to this connection.
    removePresenceOf(c->id, f.topic);
  }
  const auto closeReplaced = [&] {
    if (replaced) sendFrame(c, f.topic, QStringLiteral("phx_close"), {}, *replaced, *replaced);
  };
  if (answer.kind == JoinReply::Kind::Error) {
    reply(c, f.topic, f.ref, joinRef, QStringLiteral("error"), {{QStringLiteral("reason"), answer.reason}});
    closeReplaced();
    return;
  }

  const QJsonObject config = f.payload.value(QStringLiteral("config")).toObject();
  const QJsonObject broadcast = config.value(QStringLiteral("broadcast")).toObject();
  const QJsonObject presence = config.value(QStringLiteral("presence")).toObject();
  const bool isPrivate = config.value(QStringLiteral("private")).toBool();
  if (isPrivate) {
    // Rules are keyed by a prefix of the name after the first colon: "realtime:radio:7" is looked
    // up as "radio:7". Each rule whose prefix matches is asked until one refuses, and a private
    // topic that matches none is admitted.
    const QString name = f.topic.section(QLatin1Char(':'), 1);
    for (auto it = authorizers_.constBegin(); it != authorizers_.constEnd(); ++it) {
      if (!name.startsWith(it.key())) continue;
      if (const std::optional<QString> refused =
              it.value()(name, f.payload.value(QStringLiteral("access_token")).toString())) {
        reply(c, f.topic, f.ref, joinRef, QStringLiteral("error"), {{QStringLiteral("reason"), *refused}});
        closeReplaced();
        return;
      }
    }
  }
  Subscription sub;
  sub.isPrivate = isPrivate;
  sub.joinRef = joinRef;
  sub.self = broadcast.value(QStringLiteral("self")).toBool();
  sub.ack = broadcast.value(QStringLiteral("ack")).toBool();
  sub.presenceKey = presence.value(QStringLiteral("key")).toString();
  // Without a key from the client, the connection's id keeps two clients from being grouped as one
  // presence.
  if (sub.presenceKey.isEmpty()) sub.presenceKey = QStringLiteral("key-%1").arg(c->id);
  sub.accessToken = f.payload.value(QStringLiteral("access_token")).toString();

  QJsonArray echo;
  for (const auto& v : config.value(QStringLiteral("postgres_changes")).toArray()) {
    const QJsonObject req = v.toObject();
    Binding b{nextBindingId_++, req.value(QStringLiteral("event")).toString(),
              req.value(QStringLiteral("schema")).toString(), req.value(QStringLiteral("table")).toString(),
              req.value(QStringLiteral("filter")).toString()};
    QJsonObject answerItem = req;
    answerItem.insert(QStringLiteral("id"), b.id);
    echo.append(answerItem);
    sub.bindings.append(b);
  }
  // A programmed list replaces the echo of the client's own request, which lets a test answer with
  // ids or bindings the client did not ask for.
  const QJsonArray sent = answer.postgresChanges.value_or(echo);
  QList<int> ids;
  for (qsizetype i = 0; i < sent.size(); ++i) {
    const int id = sent.at(i).toObject().value(QStringLiteral("id")).toInt();
    ids.append(id);
    // The bindings take over the ids the client was told, matched by position, so row changes
    // carry those. If bindings 7 and 8 are answered with 100 and 101, a change is sent with 100 or
    // 101. Bindings beyond the end of a shorter list keep their own ids.
    if (i < sub.bindings.size()) sub.bindings[i].id = id;
  }
  lastIds_.insert(f.topic, ids);

  c->subs.insert(f.topic, sub);
  reply(c, f.topic, f.ref, joinRef, QStringLiteral("ok"), {{QStringLiteral("postgres_changes"), sent}});
  closeReplaced();
  if (!sub.bindings.isEmpty()) {
    sendFrame(c, f.topic, QStringLiteral("system"),
              {{QStringLiteral("extension"), QStringLiteral("postgres_changes")},
               {QStringLiteral("status"), QStringLiteral("ok")},
               {QStringLiteral("message"), QStringLiteral("Subscribed to PostgreSQL")},
               {QStringLiteral("channel"), f.topic.section(QLatin1Char(':'), 1)}},
              {}, {});
  }
  // A client that says nothing about presence still gets the state; only an explicit false leaves
  // it out.
  if (presence.value(QStringLiteral("enabled")).toBool(true))
    sendFrame(c, f.topic, QStringLiteral("presence_state"), presenceState(f.topic), {}, {});
  if (isPrivate && broadcast.value(QStringLiteral("replay")).isObject())
    replay(c, f.topic, broadcast.value(QStringLiteral("replay")).toObject());
}

// Walks the kept messages from the newest back and prepends, so the newest ones are chosen but
// sent oldest first. With messages kept at 100, 200 and 300, since 150 and limit 1 send only 300,
// while limit 2 sends 200 and then 300. The limit is held between 1 and 25, and since is
// inclusive, in milliseconds.
void FakeRealtime::replay(Connection* c, const QString& topic, const QJsonObject& request) {
  const double since = request.value(QStringLiteral("since")).toDouble(0);
  const int limit = std::clamp(request.value(QStringLiteral("limit")).toInt(25), 1, 25);
  QList<Kept> picked;
  const QList<Kept> kept = kept_.value(topic);
  for (auto it = kept.crbegin(); it != kept.crend() && picked.size() < limit; ++it)
    if (static_cast<double>(it->atMs) >= since) picked.prepend(*it);
  for (const Kept& k : picked) {
    QJsonObject message = k.message;
    message.insert(QStringLiteral("meta"),
                   QJsonObject{{QStringLiteral("replayed"), true}, {QStringLiteral("id"), k.id}});
    sendFrame(c, topic, QStringLiteral("broadcast"), message, {}, {});
  }
}

void FakeRealtime::handleLeave(Connection* c, const Frame& f) {
  // The leave is confirmed even when the topic is not held.
  reply(c, f.topic, f.ref, f.joinRef, QStringLiteral("ok"), {});
  auto it = c->subs.find(f.topic);
  // A leave that names an older join must not end the channel that replaced it: if join "1" was
  // replaced by join "5", a late leave with "1" gets its ok and changes nothing.
  if (it == c->subs.end() || (!f.joinRef.isEmpty() && it->joinRef != f.joinRef)) return;
  const QString joinRef = it->joinRef;
  c->subs.erase(it);
  removePresenceOf(c->id, f.topic);
  sendFrame(c, f.topic, QStringLiteral("phx_close"), {}, joinRef, joinRef);
}

// Asks the rules whose prefix fits the topic's name, with the token the subscription holds now.
// The first refusal decides; an empty result lets the broadcast through.
std::optional<FakeRealtime::SendRefusal> FakeRealtime::sendRefusal(const Subscription& sub, const Frame& f) const {
  const QString name = f.topic.section(QLatin1Char(':'), 1);
  const QString event = f.payload.value(QStringLiteral("event")).toString();
  const QJsonObject payload = f.payload.value(QStringLiteral("payload")).toObject();
  for (auto it = sendRules_.constBegin(); it != sendRules_.constEnd(); ++it) {
    if (!name.startsWith(it.key())) continue;
    if (std::optional<SendRefusal> refused = it.value()(name, event, payload, sub.accessToken)) return refused;
  }
  return std::nullopt;
}

void FakeRealtime::handleBroadcast(Connection* c, const Subscription& sub, const Frame& f) {
  const bool self = sub.self;
  const bool ack = sub.ack;
  if (const std::optional<SendRefusal> refused = sendRefusal(sub, f)) {
    // A refused broadcast reaches nobody, and its sender learns of it only if it joined with ack;
    // a test finds it in refusedBroadcasts_ either way.
    refusedBroadcasts_.append(f);
    log(u"FakeRealtime",
        QStringLiteral("refused broadcast \"%1\" on %2 from %3: %4")
            .arg(f.payload.value(QStringLiteral("event")).toString(), f.topic,
                 refused->sender.isEmpty() ? QStringLiteral("anonymous") : refused->sender, refused->reason));
    if (ack)
      reply(c, f.topic, f.ref, f.joinRef, QStringLiteral("error"), {{QStringLiteral("reason"), refused->reason}});
    return;
  }
  const auto list = connections_;
  for (auto* d : list) {
    if (!d->subs.contains(f.topic)) continue;
    // The sender gets its own message back only if it asked for that at the join.
    if (d == c && !self) continue;
    sendFrame(d, f.topic, QStringLiteral("broadcast"), f.payload, {}, {});
  }
  if (ack) reply(c, f.topic, f.ref, f.joinRef, QStringLiteral("ok"), {});
}

void FakeRealtime::handlePresence(Connection* c, const Subscription& sub, const Frame& f) {
  const QString kind = f.payload.value(QStringLiteral("event")).toString();
  const QString key = sub.presenceKey;
  reply(c, f.topic, f.ref, f.joinRef, QStringLiteral("ok"), {});
  if (kind == QStringLiteral("track")) {
    // Tracking again replaces what this connection tracked before. Old and new entries go out in a
    // single diff, so others see an update and not a departure followed by an arrival. Walking
    // backwards keeps the remaining indexes valid while entries are taken out.
    auto& metas = presence_[f.topic];
    QList<Meta> leaves;
    for (qsizetype i = metas.size() - 1; i >= 0; --i)
      if (metas[i].connection == c->id) leaves.prepend(metas.takeAt(i));
    QJsonObject meta = f.payload.value(QStringLiteral("payload")).toObject();
    meta.insert(QStringLiteral("phx_ref"), QStringLiteral("ref-%1").arg(nextPhxRef_++));
    Meta m{key, meta, c->id};
    metas.append(m);
    sendPresenceDiff(f.topic, {m}, leaves);
  } else if (kind == QStringLiteral("untrack")) {
    removePresenceOf(c->id, f.topic);
  }
}

// --- presence ------------------------------------------------------------------

QString FakeRealtime::trackPresence(const QString& topic, const QString& key, const QJsonObject& meta) {
  QJsonObject m = meta;
  const QString ref = QStringLiteral("ref-%1").arg(nextPhxRef_++);
  m.insert(QStringLiteral("phx_ref"), ref);
  // Connection 0 marks an entry that belongs to no client, so it stays until untrackPresence is
  // called with the ref returned here.
  const Meta entry{key, m, 0};
  presence_[topic].append(entry);
  sendPresenceDiff(topic, {entry}, {});
  return ref;
}

// Both key and ref must match, so a key present on two devices loses only the one named. When
// nothing matches, no diff is sent.
void FakeRealtime::untrackPresence(const QString& topic, const QString& key, const QString& phxRef) {
  auto& metas = presence_[topic];
  QList<Meta> leaves;
  for (qsizetype i = metas.size() - 1; i >= 0; --i)
    if (metas[i].key == key && metas[i].meta.value(QStringLiteral("phx_ref")).toString() == phxRef)
      leaves.prepend(metas.takeAt(i));
  if (!leaves.isEmpty()) sendPresenceDiff(topic, {}, leaves);
}

// When a channel or connection ends, callers drop the subscription before this call, so the leaver
// gets no diff. On an untrack the channel stays open and the client receives its own leave.
void FakeRealtime::removePresenceOf(int connection, const QString& topic) {
  auto it = presence_.find(topic);
  if (it == presence_.end()) return;
  QList<Meta> leaves;
  for (qsizetype i = it->size() - 1; i >= 0; --i)
    if ((*it)[i].connection == connection) leaves.prepend(it->takeAt(i));
  if (!leaves.isEmpty()) sendPresenceDiff(topic, {}, leaves);
}

// Entries with the same key share one item: a user tracked from two connections appears once, with
// two metas.
QJsonObject FakeRealtime::presenceState(const QString& topic) const {
  QMap<QString, QJsonArray> byKey;
  for (const auto& m : presence_.value(topic)) byKey[m.key].append(m.meta);
  QJsonObject out;
  for (auto it = byKey.begin(); it != byKey.end(); ++it)
    out.insert(it.key(), QJsonObject{{QStringLiteral("metas"), it.value()}});
  return out;
}

void FakeRealtime::sendPresenceDiff(const QString& topic, const QList<Meta>& joins, const QList<Meta>& leaves) {
  auto group = [](const QList<Meta>& metas) {
    QMap<QString, QJsonArray> byKey;
    for (const auto& m : metas) byKey[m.key].append(m.meta);
    QJsonObject out;
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
      out.insert(it.key(), QJsonObject{{QStringLiteral("metas"), it.value()}});
    return out;
  };
  sendToSubscribers(topic, QStringLiteral("presence_diff"),
                    {{QStringLiteral("joins"), group(joins)}, {QStringLiteral("leaves"), group(leaves)}});
}

// --- server pushes -------------------------------------------------------------

void FakeRealtime::broadcast(const QString& topic, const QString& event, const QJsonObject& payload) {
  const QJsonObject message{{QStringLiteral("type"), QStringLiteral("broadcast")},
                            {QStringLiteral("event"), event},
                            {QStringLiteral("payload"), payload}};
  // Reaches private and public subscribers alike and is not kept, so a later join cannot replay
  // it.
  const auto list = connections_;
  for (auto* c : list)
    if (c->subs.contains(topic)) sendFrame(c, topic, QStringLiteral("broadcast"), message, {}, {});
}

void FakeRealtime::broadcastPrivate(const QString& topic, const QString& event, const QJsonObject& payload) {
  const QJsonObject message{{QStringLiteral("type"), QStringLiteral("broadcast")},
                            {QStringLiteral("event"), event},
                            {QStringLiteral("payload"), payload}};
  // Kept before it is sent, and even when nobody is subscribed, so that a client joining later can
  // replay it. The time is in milliseconds since the epoch, the scale on which replay compares
  // since.
  kept_[topic].append(
      Kept{QStringLiteral("kept-%1").arg(nextKeptId_++), qor::clock().nowDateTime().toMSecsSinceEpoch(), message});
  const auto list = connections_;
  for (auto* c : list) {
    const auto sub = c->subs.constFind(topic);
    if (sub != c->subs.constEnd() && sub->isPrivate) sendFrame(c, topic, QStringLiteral("broadcast"), message, {}, {});
  }
}

void FakeRealtime::emitRowChange(const QString& schema, const QString& table, const QString& type,
                                 const QJsonObject& record, const QJsonObject& oldRecord) {
  // Filters and the read rule look at the row as it was for a delete and as it is now for the
  // other types.
  const QJsonObject& row = type == QStringLiteral("DELETE") ? oldRecord : record;
  QJsonObject data{{QStringLiteral("schema"), schema},
                   {QStringLiteral("table"), table},
                   {QStringLiteral("commit_timestamp"), qor::clock().nowDateTime().toString(Qt::ISODateWithMs)},
                   {QStringLiteral("type"), type},
                   {QStringLiteral("columns"), QJsonArray{}},
                   {QStringLiteral("record"), record},
                   {QStringLiteral("errors"), QJsonValue(QJsonValue::Null)}};
  if (type != QStringLiteral("INSERT")) data.insert(QStringLiteral("old_record"), oldRecord);
  // A deleted row is gone before it could be checked, so its change (the
  // old row's key) reaches every subscriber of the table, as on the hosted
  // service; inserts and updates go only to who may read the row.
  const bool checked = rowRule_ && type != QStringLiteral("DELETE");
  const auto list = connections_;
  for (auto* c : list) {
    for (auto it = c->subs.begin(); it != c->subs.end(); ++it) {
      // The rule is asked once per subscription, with that channel's token, so two channels on one
      // connection can get different answers.
      if (checked && !it->bindings.isEmpty() && !rowRule_(table, row, it->accessToken)) continue;
      QJsonArray ids;
      for (const auto& b : it->bindings) {
        if (b.schema != schema || b.table != table) continue;
        if (b.event != QStringLiteral("*") && b.event != type) continue;
        if (!filterMatches(b.filter, row)) continue;
        // All matching bindings of a channel share one frame: with one binding on "*" and one on
        // "UPDATE", an update is sent once with both ids.
        ids.append(b.id);
      }
      if (!ids.isEmpty())
        sendFrame(c, it.key(), QStringLiteral("postgres_changes"),
                  {{QStringLiteral("ids"), ids}, {QStringLiteral("data"), data}}, {}, {});
    }
  }
}

// Reads "column=op.value", split at the first dot after the equals sign, so the value may hold
// dots: "price=gt.2.5" gives price, gt and 2.5. An empty filter matches every row; a malformed
// one, an unknown operator or a column the row lacks matches none. A delete whose old record holds
// only the key is therefore dropped by a filter on another column.
bool FakeRealtime::filterMatches(const QString& filter, const QJsonObject& row) {
  if (filter.isEmpty()) return true;
  const qsizetype eq = filter.indexOf(QLatin1Char('='));
  const qsizetype dot = filter.indexOf(QLatin1Char('.'), eq + 1);
  if (eq <= 0 || dot < 0) return false;
  const QString column = filter.left(eq);
  const QString op = filter.mid(eq + 1, dot - eq - 1);
  const QString value = filter.mid(dot + 1);
  if (!row.contains(column)) return false;
  const QString actual = valueText(row.value(column));
  if (op == QStringLiteral("eq")) return actual == value;
  if (op == QStringLiteral("neq")) return actual != value;
  if (op == QStringLiteral("in")) {
    // The list may stand in brackets and its items in double quotes; both are stripped, as are
    // spaces around an item, before the texts are compared.
    QString list = value;
    if (list.startsWith(QLatin1Char('(')) && list.endsWith(QLatin1Char(')'))) list = list.mid(1, list.size() - 2);
    for (QString item : list.split(QLatin1Char(','))) {
      item = item.trimmed();
      if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
        item = item.mid(1, item.size() - 2);
      if (item == actual) return true;
    }
    return false;
  }
  // The ordering operators compare numbers only, so 10 is greater than 9, which it would not be as
  // text. If either side is not a number, such as a date, there is no match.
  bool okA = false, okB = false;
  const double a = actual.toDouble(&okA);
  const double b = value.toDouble(&okB);
  if (!okA || !okB) return false;
  if (op == QStringLiteral("lt")) return a < b;
  if (op == QStringLiteral("lte")) return a <= b;
  if (op == QStringLiteral("gt")) return a > b;
  if (op == QStringLiteral("gte")) return a >= b;
  return false;
}

void FakeRealtime::sendToSubscribers(const QString& topic, const QString& event, const QJsonObject& payload) {
  const auto list = connections_;
  for (auto* c : list) {
    auto it = c->subs.constFind(topic);
    // Each subscriber gets the frame under its own join ref, so the client can tie it to the
    // channel it has open now.
    if (it != c->subs.constEnd()) sendFrame(c, topic, event, payload, it->joinRef, it->joinRef);
  }
}

void FakeRealtime::sendRaw(const QString& topic, const QString& event, const QJsonObject& payload, const QString& ref,
                           const QString& joinRef) {
  // Goes to every open connection, joined to the topic or not, with the refs exactly as given; a
  // test can use it to send late or stray frames.
  const auto list = connections_;
  for (auto* c : list) sendFrame(c, topic, event, payload, ref, joinRef);
}

// The ref must be the one from the client's frame, as that is how the client pairs a reply with
// its request.
void FakeRealtime::reply(Connection* c, const QString& topic, const QString& ref, const QString& joinRef,
                         const QString& status, const QJsonObject& response) {
  sendFrame(c, topic, QStringLiteral("phx_reply"),
            {{QStringLiteral("status"), status}, {QStringLiteral("response"), response}}, ref, joinRef);
}

void FakeRealtime::sendFrame(Connection* c, const QString& topic, const QString& event, const QJsonObject& payload,
                             const QString& ref, const QString& joinRef) {
  const QJsonObject frame{{QStringLiteral("topic"), topic},
                          {QStringLiteral("event"), event},
                          {QStringLiteral("payload"), payload},
                          {QStringLiteral("ref"), refValue(ref)},
                          {QStringLiteral("join_ref"), refValue(joinRef)}};
  // The frames this class sends all pass through here, as one compact JSON text message each, with
  // empty refs written as null.
  c->socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

}  // namespace qor::test
