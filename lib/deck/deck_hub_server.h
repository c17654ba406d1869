#pragma once

#include "lib/base/clock.h"
#include "lib/base/shared_load.h"
#include "lib/deck/deck_hub_lock.h"
#include "lib/deck/deck_hub_protocol.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace qor::deck {

// The deck keys of the signed-in user, fetched from the backend.
using DeckHubKeyLoader = std::function<QCoro::Task<QList<DeckHubKey>>()>;

// The local deck hub: a WebSocket server on 127.0.0.1 (a port the system
// picks, path "/qor-deck") that Stream Deck plugins on this computer find
// through the discovery file and join through the signed handshake. At most
// eight connections; a prefix that fails three times in a row is locked out
// for a minute. The app's messages go to every authenticated client, and the
// last one of each type to every newcomer; what the clients send comes out
// of `message`.
//
// The request head is read before the WebSocket server sees it: a wrong path
// or no upgrade gets 404, an "Origin" header 403 and a client too many 429.
// Frames are capped before they are decoded. A connection that has not
// finished its handshake 10 s after its upgrade is closed at the next upgrade
// request (there is no timer), so a ninth deck finds its place. The key list is fetched again for a hello
// once it is 10 s old, and every minute while a client holds a key; a client
// whose key left it is dropped, and a key revoked in this app (revokeKey)
// closes its sessions at once. One server serves one run: once stopped it is
// not started again.
// Everything runs on the app's event loop and the clock in use.
class DeckHubServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxClients = 8;
  static constexpr Micros kHandshakeTimeout = std::chrono::seconds(10);
  // A key list younger than this answers a hello without a fetch.
  static constexpr Micros kKeysFresh = std::chrono::seconds(10);
  // While a client holds a key the list is read again this often, so a key
  // revoked elsewhere (another computer, the web) stops working within it.
  static constexpr Micros kKeysReread = std::chrono::minutes(1);
  static constexpr int kCloseGoingAway = 1001;
  static constexpr int kClosePolicy = 1008;

  // `folder`: where the discovery file goes; without one the hub does not start.
  DeckHubServer(DeckHubKeyLoader keys, std::optional<QString> folder, QObject* parent = nullptr);
  ~DeckHubServer() override;

  // Start and stop are virtual so that a wrapper can hold them back (tests of the shared hub).
  // True when the hub listens (also when it already did), false when it cannot.
  virtual QCoro::Task<bool> start();
  // Closes every connection, stops listening, deletes the discovery file if
  // it is still this hub's and closes the message stream.
  virtual QCoro::Task<> stop();
  // Only "select", "race", "presence", "numbers" and "context" are sent;
  // the last of each type is kept for the clients that join later.
  void send(const QString& type, const DeckHubFields& fields);
  // The signed-in user changed: the key list (and a fetch under way), every
  // client, the lock-outs and the kept messages belonged to the one before.
  void userChanged();
  // The key with `prefix` was revoked: its sessions and handshakes end now
  // (1008) and the prefix is not let in again in this run, whatever a key
  // list fetched before the revocation still says.
  void revokeKey(const QString& prefix);

  std::optional<int> port() const;
  std::optional<QString> discoveryFile() const { return discoveryFile_; }
  bool isStreamOpen() const { return streamOpen_; }
  int authenticatedCount() const;

 Q_SIGNALS:
  void message(const qor::deck::DeckHubMessage& message);
  // The message stream ended (at stop).
  void streamClosed();

 private:
  struct Client;
  struct PendingRequest;
  using KeyList = std::optional<QList<DeckHubKey>>;

  void onTcpConnection();
  void readRequest(QTcpSocket* socket);
  void answerStatus(QTcpSocket* socket, int status);
  void forgetPending(QTcpSocket* socket);
  int upgradingCount();
  void onUpgraded();
  void sweep();
  void rereadKeysLater();
  void onReread();
  void onText(const std::shared_ptr<Client>& client, const QString& text);
  void onUnreadable(const std::shared_ptr<Client>& client);
  QCoro::Task<> onHello(std::shared_ptr<Client> client, DeckHubHello hello);
  void onAuth(const std::shared_ptr<Client>& client, const QJsonObject& message);
  void refuse(const std::shared_ptr<Client>& client, bool count);
  void drop(const Client* client);
  bool listed(const std::shared_ptr<Client>& client) const;
  QCoro::Task<std::optional<DeckHubKey>> keyFor(QString prefix);
  static QCoro::Task<KeyList> loadKeys(DeckHubKeyLoader loader);
  bool storeKeys(const KeyList& keys);
  std::optional<DeckHubKey> findKey(const QString& prefix) const;
  DeckHubLock& lockFor(const QString& prefix) { return locks_[prefix]; }
  void closeClient(QWebSocket* socket, int code);

  DeckHubKeyLoader loader_;
  std::optional<QString> folder_;
  QHash<QString, DeckHubLock> locks_;
  KeyList keys_;
  std::optional<Micros> lastFetch_;
  // Prefixes revoked in this app during this run; never admitted again.
  QSet<QString> revoked_;
  TimerHandle reread_;
  SharedLoad<KeyList> keyLoad_{SharedLoad<KeyList>::Discarded::empty};
  QTcpServer* tcp_ = nullptr;
  QWebSocketServer* ws_ = nullptr;
  bool listening_ = false;
  bool stopped_ = false;
  int port_ = 0;
  std::optional<QString> discoveryFile_;
  std::vector<std::shared_ptr<PendingRequest>> pending_;
  // Sockets handed to the WebSocket server whose upgrade has not ended yet.
  QList<QPointer<QTcpSocket>> upgrading_;
  std::vector<std::shared_ptr<Client>> clients_;
  QHash<QString, QByteArray> last_;
  bool streamOpen_ = true;
};

}  // namespace qor::deck

namespace qor::deck {

// The platform's hub: its discovery file goes to defaultDeckHubDir().
std::unique_ptr<DeckHubServer> createPlatformDeckHub(DeckHubKeyLoader keys);

}  // namespace qor::deck
