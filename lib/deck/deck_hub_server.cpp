/*
 * Runs the local hub: it listens on a loopback port, publishes that port in the discovery file,
 * and admits WebSocket clients that prove they hold a listed key. A connection goes from pending_
 * through upgrading_ to clients_, and there through hello, challenge and auth to the welcome.
 * Messages sent by the app go to authenticated clients, and the latest of each type is kept for
 * newcomers. Key lists are loaded through one shared load, and storing a list closes clients whose
 * key is gone. Once stop has run, start does not open the hub again.
 */
#include "lib/deck/deck_hub_server.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/deck_hub_discovery.h"
#include "lib/deck/deck_hub_request.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <array>

namespace qor::deck {

namespace {

const QString kArea = QStringLiteral("DeckHub");
const QByteArray kPath = QByteArrayLiteral("/qor-deck");

// No text of 16,384 characters takes more than 3 UTF-8 bytes a character: a
// frame past this is closed by the socket before it is ever decoded, and one
// below it is measured in characters by the frame reader.
constexpr quint64 kMaxFrameBytes = 4 * kDeckHubMaxMessageChars;
// Connections that have not finished their request head yet.
constexpr std::size_t kMaxPendingRequests = 16;

// Other types are ignored by send. The same five names stand in kReplayOrder, so a type added to
// one belongs in the other, or it would be kept but not replayed.
const QSet<QString>& sentTypes() {
  static const QSet<QString> types{QStringLiteral("select"), QStringLiteral("race"), QStringLiteral("presence"),
                                   QStringLiteral("numbers"), QStringLiteral("context")};
  return types;
}

// The kept messages a newcomer gets after its welcome, in this order.
const std::array<QString, 5> kReplayOrder{QStringLiteral("race"), QStringLiteral("select"), QStringLiteral("presence"),
                                          QStringLiteral("numbers"), QStringLiteral("context")};

QByteArray statusLine(int status) {
  switch (status) {
    case 400:
      return QByteArrayLiteral("400 Bad Request");
    case 403:
      return QByteArrayLiteral("403 Forbidden");
    case 404:
      return QByteArrayLiteral("404 Not Found");
    case 429:
      return QByteArrayLiteral("429 Too Many Requests");
    default:
      return QByteArrayLiteral("431 Request Header Fields Too Large");
  }
}

}  // namespace

// The fields mark the stage of the handshake: nonceA is set when a hello is taken, key when its
// lookup succeeds, authenticated when the plugin's MAC matches. The socket is watched and not
// owned, and may be null while the client still exists.
struct DeckHubServer::Client {
  QPointer<QWebSocket> socket;
  Micros connectedAt{0};
  bool authenticated = false;
  std::optional<DeckHubKey> key;
  QString nonceP;
  std::optional<QString> nonceA;
};

// A raw connection whose request head is still being read. It leaves the list when it is answered,
// upgraded, disconnected or timed out.
struct DeckHubServer::PendingRequest {
  QPointer<QTcpSocket> socket;
  TimerHandle timeout;
};

DeckHubServer::DeckHubServer(DeckHubKeyLoader keys, std::optional<QString> folder, QObject* parent)
    : QObject(parent), loader_(std::move(keys)), folder_(std::move(folder)) {}

DeckHubServer::~DeckHubServer() {
  // A hub that goes away without a stop (the app quits) takes its file with it.
  if (!discoveryFile_) return;
  // An exception that left a destructor would end the program, so a failed delete is logged.
  try {
    removeDeckHubDiscovery(*discoveryFile_, port_, QCoreApplication::applicationPid());
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("remove discovery file: ") + errorText(e));
  }
}

QCoro::Task<bool> DeckHubServer::start() {
  if (listening_) co_return true;
  if (stopped_ || !folder_) co_return false;
  auto* tcp = new QTcpServer(this);
  // Port 0 lets the system pick a free port, which is why the discovery file can be written only
  // after the bind.
  if (!tcp->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
    log(kArea, QStringLiteral("bind: ") + tcp->errorString());
    delete tcp;
    co_return false;
  }
  const int port = tcp->serverPort();
  try {
    // Written before the members are set: if it fails, the socket is closed and the hub is as it
    // was, so start may be called again.
    discoveryFile_ =
        writeDeckHubDiscovery(*folder_, deckHubDiscoveryJson(port, QCoreApplication::applicationPid(), now()));
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("discovery file: ") + errorText(e));
    tcp->close();
    delete tcp;
    co_return false;
  }
  tcp_ = tcp;
  port_ = port;
  ws_ = new QWebSocketServer(QStringLiteral("QOR deck hub"), QWebSocketServer::NonSecureMode, this);
  connect(ws_, &QWebSocketServer::newConnection, this, &DeckHubServer::onUpgraded);
  connect(tcp_, &QTcpServer::newConnection, this, &DeckHubServer::onTcpConnection);
  connect(tcp_, &QTcpServer::acceptError, this, [this] { log(kArea, tcp_->errorString()); });
  listening_ = true;
  co_return true;
}

QCoro::Task<> DeckHubServer::stop() {
  listening_ = false;
  stopped_ = true;
  // The list is emptied before the sockets are closed, so code that runs during the closing finds
  // no clients left. The same is done for pending and upgrading connections.
  const auto clients = std::move(clients_);
  clients_.clear();
  for (const auto& c : clients) closeClient(c->socket, kCloseGoingAway);
  const auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& p : pending)
    if (p->socket) {
      p->socket->abort();
      p->socket->deleteLater();
    }
  for (const auto& s : std::exchange(upgrading_, {}))
    if (s) s->abort();
  if (tcp_) tcp_->close();
  reread_.cancel();
  keyLoad_.invalidate();
  // Taken out of the member, so the destructor does not try to remove the file a second time.
  if (auto path = std::exchange(discoveryFile_, std::nullopt)) {
    try {
      removeDeckHubDiscovery(*path, port_, QCoreApplication::applicationPid());
    } catch (const std::exception& e) {
      log(kArea, QStringLiteral("remove discovery file: ") + errorText(e));
    }
  }
  if (streamOpen_) {
    streamOpen_ = false;
    // Emitted last, when the hub is already closed and its lists are empty, so a slot sees the
    // final state.
    Q_EMIT streamClosed();
  }
  co_return;
}

std::optional<int> DeckHubServer::port() const {
  // The number in port_ outlives the listening, since removing the file needs it, so it must not
  // be reported once the hub has stopped.
  if (!listening_) return std::nullopt;
  return port_;
}

int DeckHubServer::authenticatedCount() const {
  return static_cast<int>(
      std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->authenticated; }));
}

void DeckHubServer::send(const QString& type, const DeckHubFields& fields) {
  if (!sentTypes().contains(type)) return;
  const QByteArray json = deckHubMessageJson(type, fields);
  // Kept even when nobody is connected, so a client that joins later still gets the latest message
  // of this type.
  last_.insert(type, json);
  const QString text = QString::fromUtf8(json);
  for (const auto& c : clients_)
    if (c->authenticated && c->socket) c->socket->sendTextMessage(text);
}

// Forgets all that belonged to the previous user: keys, locks, revocations, kept messages and
// clients. The hub goes on listening, and the next hello loads a new list because keys_ is empty.
void DeckHubServer::userChanged() {
  keyLoad_.invalidate();
  reread_.cancel();
  keys_.reset();
  lastFetch_.reset();
  revoked_.clear();
  locks_.clear();
  last_.clear();
  const auto clients = std::move(clients_);
  clients_.clear();
  for (const auto& c : clients) closeClient(c->socket, kClosePolicy);
}

// --- HTTP requests ----------------------------------------------------------------

void DeckHubServer::onTcpConnection() {
  while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
    socket->setParent(this);
    if (!listening_ || pending_.size() >= kMaxPendingRequests) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto request = std::make_shared<PendingRequest>();
    request->socket = socket;
    // A connection that never finishes its head gives its place up, on the clock in use.
    request->timeout = clock().singleShot(kHandshakeTimeout, [this, socket] {
      forgetPending(socket);
      socket->abort();
      socket->deleteLater();
    });
    pending_.push_back(request);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      forgetPending(socket);
      socket->deleteLater();
    });
    // Bytes that came in before readyRead was connected would give no signal of their own, so they
    // are read at once.
    if (socket->bytesAvailable() > 0) readRequest(socket);
  }
}

void DeckHubServer::forgetPending(QTcpSocket* socket) {
  std::erase_if(pending_, [socket](const auto& p) { return p->socket == socket; });
}

// Called again for each batch of bytes until the head is complete. A request is answered with a
// status or handed over, and in both cases it leaves the pending list first.
void DeckHubServer::readRequest(QTcpSocket* socket) {
  try {
    // Peeked, not read: the WebSocket server reads the same head again.
    const DeckHubRequestHead head = DeckHubRequestHead::read(socket->peek(DeckHubRequestHead::kMaxBytes + 4));
    switch (head.state) {
      case DeckHubRequestHead::State::incomplete:
        return;
      case DeckHubRequestHead::State::tooLarge:
        return answerStatus(socket, 431);
      case DeckHubRequestHead::State::malformed:
        return answerStatus(socket, 400);
      case DeckHubRequestHead::State::complete:
        break;
    }
    if (!head.upgrade || head.path != kPath) return answerStatus(socket, 404);
    // Clients that overstayed their handshake are removed before the places are counted, so they
    // do not cause a 429.
    sweep();
    if (head.origin) return answerStatus(socket, 403);
    // Upgrades under way count too, so eight is a bound even when nine come at once.
    if (clients_.size() + upgradingCount() >= kMaxClients) return answerStatus(socket, 429);
    forgetPending(socket);
    // From here on the WebSocket server handles the socket. Our readyRead handler would parse its
    // frames as a request head, and our disconnected handler would delete it.
    QObject::disconnect(socket, nullptr, this, nullptr);
    upgrading_.append(socket);
    ws_->handleConnection(socket);
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("request: ") + errorText(e));
  }
}

void DeckHubServer::answerStatus(QTcpSocket* socket, int status) {
  // The handlers are removed before the answer is written, so bytes that still arrive cannot bring
  // a second answer.
  forgetPending(socket);
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->write(QByteArrayLiteral("HTTP/1.1 ") + statusLine(status) +
                QByteArrayLiteral("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  socket->disconnectFromHost();
  // A socket that is already unconnected may give no further disconnected signal, so it is deleted
  // here.
  if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

// Sockets that were deleted or lost their connection during the upgrade are dropped before
// counting; otherwise they would hold places for good.
int DeckHubServer::upgradingCount() {
  upgrading_.removeIf(
      [](const QPointer<QTcpSocket>& s) { return !s || s->state() != QAbstractSocket::ConnectedState; });
  return static_cast<int>(upgrading_.size());
}

void DeckHubServer::onUpgraded() {
  while (QWebSocket* socket = ws_->nextPendingConnection()) {
    const quint16 peer = socket->peerPort();
    // The WebSocket does not expose the TCP socket under it, so the two are matched by the peer's
    // port. The place moves from upgrading_ to clients_ and is not counted twice.
    upgrading_.removeIf([peer](const QPointer<QTcpSocket>& s) { return !s || s->peerPort() == peer; });
    socket->setParent(this);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    if (!listening_) {
      closeClient(socket, kCloseGoingAway);
      continue;
    }
    socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    auto client = std::make_shared<Client>();
    client->socket = socket;
    client->connectedAt = clock().monotonic();
    clients_.push_back(client);
    // The handlers hold weak references, so they do not keep a client alive after it has been
    // dropped from the list.
    const std::weak_ptr<Client> weak = client;
    connect(socket, &QWebSocket::textMessageReceived, this, [this, weak](const QString& text) {
      if (auto c = weak.lock()) onText(c, text);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, weak] {
      if (auto c = weak.lock()) onUnreadable(c);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, weak] {
      if (auto c = weak.lock()) {
        // A frame past the cap is closed by the socket itself (1009): during
        // the handshake it is a failure like any unreadable message.
        if (!c->authenticated && c->key && c->socket &&
            c->socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData && listed(c))
          lockFor(c->key->prefix).fail();
        drop(c.get());
      }
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, weak] {
      if (auto c = weak.lock()) drop(c.get());
    });
  }
}

// --- clients ----------------------------------------------------------------------

void DeckHubServer::sweep() {
  const Micros now = clock().monotonic();
  // Works on a copy, because refuse erases from clients_ and would invalidate the loop. The other
  // loops that refuse clients do the same.
  const auto clients = clients_;
  for (const auto& c : clients)
    if (!c->authenticated && now - c->connectedAt > kHandshakeTimeout) refuse(c, true);
}

// A client can outlive its place in the list, for instance while onHello waits for a key, so being
// alive does not mean being admitted.
bool DeckHubServer::listed(const std::shared_ptr<Client>& client) const {
  return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

void DeckHubServer::drop(const Client* client) {
  std::erase_if(clients_, [client](const auto& c) { return c.get() == client; });
}

void DeckHubServer::closeClient(QWebSocket* socket, int code) {
  if (!socket) return;
  // Cuts the handlers of the hub, so a close from our side is not seen as a disconnect or counted
  // as a failure. The socket's own deleteLater connection stays and frees it later.
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->close(static_cast<QWebSocketProtocol::CloseCode>(code));
  socket->flush();
  if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

// With count set, a failure is charged to the key's prefix, but only once the key is known. A bad
// first message therefore closes the connection without adding to a lock.
void DeckHubServer::refuse(const std::shared_ptr<Client>& client, bool count) {
  if (count && client->key) lockFor(client->key->prefix).fail();
  drop(client.get());
  closeClient(client->socket, kClosePolicy);
}

void DeckHubServer::onUnreadable(const std::shared_ptr<Client>& client) {
  if (!listed(client) || client->authenticated) return;
  refuse(client, true);
}

void DeckHubServer::onText(const std::shared_ptr<Client>& client, const QString& text) {
  if (!listed(client)) return;
  const std::optional<QJsonObject> map = readDeckHubFrame(text);
  if (client->authenticated) {
    // After the handshake an unreadable message is ignored and the connection stays open; before
    // it, the same message ends the connection.
    if (!map) return;
    if (auto m = DeckHubMessage::parse(*map); m && streamOpen_) Q_EMIT message(*m);
    return;
  }
  if (!map) return refuse(client, true);
  // Having sent a nonce is what tells the second message from the first, so a second hello is read
  // as an auth and refused.
  if (client->nonceA) return onAuth(client, *map);
  auto hello = DeckHubHello::parse(*map);
  if (!hello) return refuse(client, true);
  startDetached(onHello(client, std::move(*hello)));
}

QCoro::Task<> DeckHubServer::onHello(std::shared_ptr<Client> client, DeckHubHello hello) {
  client->nonceP = hello.nonceP;
  // Set before the wait below, so a message that arrives during the key lookup goes to onAuth and
  // does not start a second lookup.
  client->nonceA = deckHubNonce();
  if (auto lock = locks_.constFind(hello.prefix); lock != locks_.cend() && lock->locked()) {
    refuse(client, false);
    co_return;
  }
  // The server may be deleted while this coroutine waits, so self is tested before a member is
  // touched. The client may also have been dropped meanwhile, which listed shows.
  QPointer<DeckHubServer> self(this);
  const std::optional<DeckHubKey> key = co_await keyFor(hello.prefix);
  if (!self || !listed(client)) co_return;
  if (!key || !listening_ || !client->socket) {
    refuse(client, false);
    co_return;
  }
  // Set before the challenge goes out: the answer is checked against this key, and from now on
  // failures count towards its lock.
  client->key = key;
  client->socket->sendTextMessage(QString::fromUtf8(
      deckHubMessageJson(QStringLiteral("challenge"),
                         {{QStringLiteral("nonce_a"), *client->nonceA},
                          {QStringLiteral("mac"), deckHubAppMac(key->hash, port_, client->nonceP, *client->nonceA)}})));
}

void DeckHubServer::onAuth(const std::shared_ptr<Client>& client, const QJsonObject& message) {
  const std::optional<QString> mac = deckHubAuthMac(message);
  // An auth that arrives while the key is still being looked up has nothing to match.
  if (!mac || !client->key) return refuse(client, true);
  // The nonces stand in the opposite order to the challenge, the app's first and then the
  // plugin's. Both sides must keep to this order.
  const QString expected = deckHubPluginMac(client->key->hash, port_, *client->nonceA, client->nonceP);
  if (!constantTimeEquals(expected, *mac)) return refuse(client, true);
  client->authenticated = true;
  // Clears earlier failures, so two wrong answers followed by a right one do not leave the prefix
  // one step from a lock.
  lockFor(client->key->prefix).succeed();
  rereadKeysLater();
  QWebSocket* socket = client->socket;
  if (!socket) return;
  socket->sendTextMessage(QString::fromUtf8(deckHubMessageJson(QStringLiteral("welcome"), {})));
  // Types that have not been sent since the user last changed have no kept message and are passed
  // over.
  for (const QString& type : kReplayOrder)
    if (auto it = last_.constFind(type); it != last_.cend()) socket->sendTextMessage(QString::fromUtf8(*it));
}

// --- keys -------------------------------------------------------------------------

void DeckHubServer::revokeKey(const QString& prefix) {
  // The prefix stays in this set until the user changes, so later lists are filtered by it as
  // well.
  revoked_.insert(prefix);
  if (keys_) keys_->removeIf([&prefix](const DeckHubKey& k) { return k.prefix == prefix; });
  const auto clients = clients_;
  for (const auto& c : clients)
    if (c->key && c->key->prefix == prefix) refuse(c, false);
}

void DeckHubServer::rereadKeysLater() {
  // One periodic timer serves all clients; a further login does not restart it or put off its next
  // run.
  if (reread_.isActive()) return;
  reread_ = clock().periodic(kKeysReread, [self = QPointer<DeckHubServer>(this)] {
    if (self) self->onReread();
  });
}

void DeckHubServer::onReread() {
  // Nobody holds a key: nothing to check until the next client joins.
  if (!listening_ || std::none_of(clients_.begin(), clients_.end(), [](const auto& c) { return c->key.has_value(); })) {
    reread_.cancel();
    return;
  }
  // The store drops every client whose key left the list; a fetch under way is shared.
  if (!keyLoad_.isLoading()) lastFetch_ = clock().monotonic();
  (void)keyLoad_.join([loader = loader_] { return loadKeys(loader); },
                      [this](const KeyList& keys) { return storeKeys(keys); });
}

QCoro::Task<std::optional<DeckHubKey>> DeckHubServer::keyFor(QString prefix) {
  const Micros now = clock().monotonic();
  // Without a list the answer is never fresh, so after a failed first load the next hello tries
  // again. With a list held, a failed load still counts as the last fetch, and the old list is
  // used until kKeysFresh has passed.
  const bool fresh = keys_ && lastFetch_ && now - *lastFetch_ < kKeysFresh;
  // A list older than that is fetched again for every hello, so a revoked key
  // stops working within 10 s; a fetch under way is shared, never raced.
  if (fresh && !keyLoad_.isLoading()) co_return findKey(prefix);
  if (!keyLoad_.isLoading()) lastFetch_ = now;
  // The loader is copied into the task, which therefore does not need the server to outlive the
  // load.
  Completer<KeyList> done = keyLoad_.join([loader = loader_] { return loadKeys(loader); },
                                          [this](const KeyList& keys) { return storeKeys(keys); });
  QPointer<DeckHubServer> self(this);
  co_await done;
  if (!self) co_return std::nullopt;
  co_return findKey(prefix);
}

// Exceptions of the loader end here and become an empty result, which storeKeys treats as a failed
// load. Those waiting in keyFor then look in the list held before, if there is one.
QCoro::Task<DeckHubServer::KeyList> DeckHubServer::loadKeys(DeckHubKeyLoader loader) {
  try {
    co_return co_await loader();
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("keys: ") + errorText(e));
  } catch (...) {
    log(kArea, QStringLiteral("keys: ") + errorText(std::current_exception()));
  }
  co_return std::nullopt;
}

bool DeckHubServer::storeKeys(const KeyList& keys) {
  if (!keys) return false;  // a failed fetch keeps the list held
  keys_ = *keys;
  // A fetch that began before a revocation in this app may still list the key.
  keys_->removeIf([this](const DeckHubKey& k) { return revoked_.contains(k.prefix); });
  // A client whose key left the list (revoked, or replaced under the same
  // prefix) is no longer admitted, whether it finished its handshake or not.
  const auto clients = clients_;
  // The whole key is compared, not just the prefix, so a new hash under an old prefix closes the
  // clients that used the old one. Clients still without a key are left alone.
  for (const auto& c : clients)
    if (c->key && !keys_->contains(*c->key)) refuse(c, false);
  return true;
}

std::optional<DeckHubKey> DeckHubServer::findKey(const QString& prefix) const {
  if (!keys_) return std::nullopt;
  for (const DeckHubKey& k : *keys_)
    if (k.prefix == prefix) return k;
  return std::nullopt;
}

}  // namespace qor::deck

namespace qor::deck {

// Where the platform gives no folder the hub is still created, but its start answers false and
// opens no port.
std::unique_ptr<DeckHubServer> createPlatformDeckHub(DeckHubKeyLoader keys) {
  return std::make_unique<DeckHubServer>(std::move(keys), defaultDeckHubDir());
}

}  // namespace qor::deck
