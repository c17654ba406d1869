#pragma once

#include "lib/backend/backend_config.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_types.h"
#include "lib/base/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace qor::backend {

struct RealtimeMessage;

namespace realtime_socket {
struct Calls;
}

// The realtime connection of the backend: one WebSocket for every channel
// (Phoenix protocol, serializer 1.0.0). It connects on the first subscribe
// (the socket and its library are created and loaded then, not before),
// sends a heartbeat every 25 s, drops a connection whose heartbeat went
// unanswered until the next one, reconnects with back-off 1, 2, 5, 10, 10 ... s
// and then rejoins every channel. Timers run on qor::clock().
class RealtimeClient : public QObject {
  Q_OBJECT
 public:
  enum class ConnectionState { Disconnected, Connecting, Open };

  explicit RealtimeClient(BackendConfig config, QObject* parent = nullptr);
  ~RealtimeClient() override;

  // A new channel on topic "realtime:<name>", owned by this client.
  RealtimeChannel* channel(const QString& name, ChannelOptions options = {});
  // The channels not being removed, oldest first.
  QList<RealtimeChannel*> channels() const;

  // Leaves the channel, then deletes it (later); the socket closes when it was the last one.
  QCoro::Task<> removeChannel(RealtimeChannel* channel);
  QCoro::Task<> removeAllChannels();

  // The access token for joins; empty falls back to the publishable key. A
  // change is sent to every joined channel at once ("access_token").
  void setAuth(const QString& accessTokenOrEmpty);
  // The token that joins carry: the access token, else the publishable key.
  QString joinToken() const;

  using QObject::disconnect;
  // Closes the socket and stops reconnecting. Channels stay; they rejoin when a
  // later subscribe opens the socket again.
  void disconnect();

  ConnectionState connectionState() const { return state_; }
  bool isOpen() const { return state_ == ConnectionState::Open; }
  // realtimeUrl() + "/websocket?apikey=<key>&vsn=1.0.0"
  QUrl socketUrl() const;

 Q_SIGNALS:
  void connectionStateChanged(qor::backend::RealtimeClient::ConnectionState state);

 private:
  friend class RealtimeChannel;

  // Called by channels.
  void ensureConnected();
  QString makeRef();
  void send(const RealtimeMessage& message);

  void openSocket();
  void onSocketOpen();
  void onSocketGone();
  void socketGone();
  void onText(const QString& text);
  void sendHeartbeat();
  void dropSocket();
  void scheduleReconnect();
  void setState(ConnectionState state);
  void forEachChannel(const std::function<void(RealtimeChannel*)>& fn);
  static QCoro::Task<> removeOne(QPointer<RealtimeClient> self, QPointer<RealtimeChannel> channel);

  BackendConfig config_;
  QString accessToken_;
  const realtime_socket::Calls* sockets_ = nullptr;  // set with the first socket
  QObject* socket_ = nullptr;
  ConnectionState state_ = ConnectionState::Disconnected;
  bool wanted_ = false;  // reconnect after a loss
  bool destroying_ = false;
  quint64 ref_ = 0;
  QString pendingHeartbeat_;
  int reconnectAttempts_ = 0;
  TimerHandle heartbeatTimer_;
  TimerHandle reconnectTimer_;
  TimerHandle connectTimeout_;
  QList<RealtimeChannel*> channels_;
};

}  // namespace qor::backend
