// The realtime socket library: the realtime connection's WebSocket over Qt
// WebSockets, loaded with the first subscribe.

#include "lib/backend/realtime_socket.h"

#include <QWebSocket>

namespace {

using qor::backend::RealtimeSocketEvents;

// The largest message the backend sends legitimately: a row change is cut to
// 1,024 KB of payload before it is sent (larger records lose their long
// fields), a presence state holds at most a few hundred small metas, and the
// live frames are capped lower still by their reader. Twice the row change
// leaves room for its envelope and for text that grows when escaped. The
// server sends one frame per message, so the frame bound is the same. Qt
// refuses a larger frame or message before any of it is handed on and
// closes the connection (close code 1009, "Received message is too big."):
// the client sees the connection lost, reconnects and rejoins its channels.
constexpr qint64 kMaxIncomingBytes = 2 * 1024 * 1024;

// A WebSocket that hands its signals to the events until muted.
class Socket final : public QWebSocket {
 public:
  Socket(RealtimeSocketEvents events, QObject* parent)
      : QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent), events_(std::move(events)) {
    setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    connect(this, &QWebSocket::connected, this, [this] {
      if (!muted_ && events_.connected) events_.connected();
    });
    connect(this, &QWebSocket::disconnected, this, [this] {
      if (!muted_ && events_.disconnected) events_.disconnected();
    });
    connect(this, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
      if (!muted_ && events_.textReceived) events_.textReceived(text);
    });
    connect(this, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) {
              if (!muted_ && events_.failed) events_.failed();
            });
  }

  // The events stay (one of them may be running): they are only not called again.
  void mute() { muted_ = true; }

 private:
  RealtimeSocketEvents events_;
  bool muted_ = false;
};

Socket* of(QObject* socket) {
  return static_cast<Socket*>(socket);
}
const Socket* of(const QObject* socket) {
  return static_cast<const Socket*>(socket);
}

const qor::backend::realtime_socket::Calls kCalls{
    qor::backend::realtime_socket::kVersion,
    [](RealtimeSocketEvents events, QObject* parent) -> QObject* { return new Socket(std::move(events), parent); },
    [](QObject* socket, const QUrl& url) { of(socket)->open(url); },
    [](QObject* socket, const QString& text) { of(socket)->sendTextMessage(text); },
    [](const QObject* socket) { return of(socket)->state() == QAbstractSocket::UnconnectedState; },
    [](const QObject* socket) { return of(socket)->errorString(); },
    [](const QObject* socket) { return of(socket)->closeReason(); },
    [](QObject* socket) { of(socket)->abort(); },
    [](QObject* socket) { of(socket)->mute(); },
    [](QObject* object) {
      Socket* socket = of(object);
      socket->mute();
      if (socket->state() == QAbstractSocket::ConnectedState) {
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodeNormal);
      } else {
        socket->abort();
        socket->deleteLater();
      }
    },
};

}  // namespace

extern "C" Q_DECL_EXPORT const qor::backend::realtime_socket::Calls* qor_realtime_socket_calls() {
  return &kCalls;
}
