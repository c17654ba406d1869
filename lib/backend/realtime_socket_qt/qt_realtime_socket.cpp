// The realtime socket library: the realtime connection's WebSocket over Qt
// WebSockets, loaded with the first subscribe.

#include "lib/backend/realtime_socket.h"

#include <QWebSocket>

namespace {

using qor::backend::RealtimeSocketEvents;

// A WebSocket that hands its signals to the events until muted.
class Socket final : public QWebSocket {
 public:
  Socket(RealtimeSocketEvents events, QObject* parent)
      : QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent), events_(std::move(events)) {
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
