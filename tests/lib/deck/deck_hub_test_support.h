/*
 * Plays both ends of the hub's loopback protocol for the tests. DeckPlugin speaks the plugin's
 * side: it collects incoming messages in one growing list, and its waits run the event loop until
 * that list is long enough or the socket has closed. The handshake goes hello, challenge, auth,
 * welcome, and each step reads what the one before it left behind. The free functions below it
 * work on raw HTTP, for answers that come before any WebSocket exists. DeckHubTest owns the
 * folder, the keys and the hub, and its flags steer how the key fetch ends.
 */
#pragma once

#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/deck/deck_hub_protocol.h"
#include "lib/deck/deck_hub_server.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qor::deck {

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// DeckHubMessage; a failed expectation then prints the message text instead of raw bytes.
inline void PrintTo(const DeckHubMessage& m, std::ostream* os) {
  *os << m.toString().toStdString();
}

}  // namespace qor::deck

namespace qor::deck::test {

inline const DeckHubKey kKeyA{QStringLiteral("deck_aaaa"), QString(64, QLatin1Char('a'))};
// Sixteen characters four times over give 64, the same length as the run of 64 letters in kKeyA.
inline const DeckHubKey kKeyB{QStringLiteral("deck_bbbb"), QStringLiteral("0123456789abcdef").repeated(4)};

// A Stream Deck plugin as the hub sees it: one WebSocket on the loopback.
class DeckPlugin {
 public:
  explicit DeckPlugin(const QString& origin = {}) : socket_(origin) {
    // Text that is not a JSON object is stored as an empty object, so it still counts as a message
    // and keeps the positions in the list right.
    QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                     [this](const QString& text) { received.append(QJsonDocument::fromJson(text.toUtf8()).object()); });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] {
      closed = true;
      closeCode = socket_.closeCode();
    });
  }

  bool open(int port, const QString& path = QStringLiteral("/qor-deck")) {
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(path);
    socket_.open(url);
    // A refused connection ends the wait early through closed, which is why the state is checked
    // once more afterwards.
    return qor::test::waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState || closed; }) &&
           socket_.state() == QAbstractSocket::ConnectedState;
  }

  void sendJson(const QJsonObject& o) { socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson())); }
  void sendText(const QString& text) { socket_.sendTextMessage(text); }
  void sendBinary(const QByteArray& bytes) { socket_.sendBinaryMessage(bytes); }

  void hello(const QString& prefix, const QString& nonce = QString(32, QLatin1Char('1'))) {
    // Kept because pluginMac must compute with the same nonce that went out in the hello.
    nonceP = nonce;
    sendJson({{QStringLiteral("type"), QStringLiteral("hello")},
              {QStringLiteral("protocol"), 1},
              {QStringLiteral("prefix"), prefix},
              {QStringLiteral("nonce_p"), nonce}});
  }
  // The challenge, or nothing when the hub closed instead.
  std::optional<QJsonObject> challenge() {
    // The first message is taken for the challenge without a look at its type.
    if (!waitForMessages(1)) return std::nullopt;
    return received.first();
  }
  void auth(const QString& mac) {
    sendJson({{QStringLiteral("type"), QStringLiteral("auth")}, {QStringLiteral("mac"), mac}});
  }
  QString pluginMac(const DeckHubKey& key, int port) const {
    // Reads nonce_a from the first message, so challenge() must have succeeded before; first()
    // needs a list that is not empty.
    return deckHubPluginMac(key.hash, port, received.first().value(QStringLiteral("nonce_a")).toString(), nonceP);
  }
  // The whole handshake; true once the welcome came.
  bool join(const DeckHubKey& key, int port) {
    if (!open(port)) return false;
    hello(key.prefix);
    if (!challenge()) return false;
    auth(pluginMac(key, port));
    // Counts run from the creation of the plugin: message 0 is the challenge, message 1 the
    // welcome. Hence join needs a fresh plugin, and the first message after it is reached with
    // waitForMessages(3).
    return waitForMessages(2) && received.at(1).value(QStringLiteral("type")) == QStringLiteral("welcome");
  }

  bool waitForMessages(qsizetype n) {
    // The total counts, not the new arrivals. Messages that came before a close still satisfy it:
    // with two received and the socket closed, n = 2 gives true and n = 3 gives false at once.
    return qor::test::waitUntil([&] { return received.size() >= n || closed; }, 3000) && received.size() >= n;
  }
  bool waitClosed() {
    return qor::test::waitUntil([&] { return closed; }, 3000);
  }
  // Lets a round trip pass: the hub has answered whatever it would answer to what came before.
  void settle() {
    bool pong = false;
    auto c = QObject::connect(&socket_, &QWebSocket::pong, [&] { pong = true; });
    socket_.ping();
    qor::test::waitUntil([&] { return pong || closed; }, 3000);
    // The lambda writes to a local variable, so the connection must end before this method
    // returns.
    QObject::disconnect(c);
  }
  QStringList types() const {
    QStringList out;
    for (const auto& m : received) out.append(m.value(QStringLiteral("type")).toString());
    return out;
  }

  QWebSocket& socket() { return socket_; }

  QList<QJsonObject> received;
  bool closed = false;
  std::optional<int> closeCode;
  QString nonceP;

 private:
  // Declared last and so destroyed first: the lambdas connected to it write to the fields above,
  // which must outlive it.
  QWebSocket socket_;
};

// The HTTP status the hub answers a raw request with; 0 when it answered none.
inline int httpStatus(int port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!qor::test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return 0;
  socket.write(request);
  QByteArray answer;
  qor::test::waitUntil(
      [&] {
        // The status line may arrive in pieces, so each poll appends. Reading before the state
        // check keeps bytes that came together with the disconnect.
        answer += socket.readAll();
        return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
      },
      3000);
  const QList<QByteArray> parts = answer.left(answer.indexOf("\r\n")).split(' ');
  // "HTTP/1.1 403 Forbidden" splits into three parts and gives 403; an empty answer splits into
  // one part and gives 0.
  return parts.size() >= 2 ? parts[1].toInt() : 0;
}

inline QByteArray upgradeRequest(const QByteArray& path, const QByteArray& extraHeaders = {}) {
  // Each extra header must bring its own CRLF, because the last one here forms the blank line that
  // ends the request.
  return "GET " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
         extraHeaders + "\r\n";
}

// A hub on virtual time with a discovery folder of its own and a key list the test sets.
class DeckHubTest : public qor::test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }

  std::unique_ptr<DeckHubServer> makeHub(std::optional<QString> folder = std::nullopt) {
    // An absent folder falls back to the temporary one, so this helper cannot build a hub without
    // a folder. The loader captures the fixture, which must outlive the hub.
    return std::make_unique<DeckHubServer>([this] { return fetchKeys(); }, folder ? folder : dir.path());
  }
  void startHub() {
    hub = makeHub();
    ASSERT_TRUE(qor::test::run(hub->start()));
    port = *hub->port();
  }
  void TearDown() override {
    // Stopping is a task that needs the event loop, so it runs before the hub is destroyed. A test
    // that never made a hub skips it.
    if (hub) qor::test::run(hub->stop());
    hub.reset();
    qor::test::pumpEvents();
  }

  QCoro::Task<QList<DeckHubKey>> fetchKeys() {
    // Counted before the gate, so a test can see a fetch that is still held.
    ++fetches;
    if (gate) {
      // Waits on a copy, so the test may replace or clear the member meanwhile. failFetch is read
      // after the wait and can still be set while the fetch is held.
      const Completer<> wait = *gate;
      co_await wait;
    }
    if (failFetch) throw Error(QStringLiteral("PostgrestException"), QStringLiteral("offline"));
    // A copy: GCC 12 moves from a member named in co_return.
    co_return QList<DeckHubKey>(keys);
  }

  QTemporaryDir dir;
  QList<DeckHubKey> keys{kKeyA};
  int fetches = 0;
  bool failFetch = false;
  std::optional<Completer<>> gate;
  std::unique_ptr<DeckHubServer> hub;
  int port = 0;
};

}  // namespace qor::deck::test
