#pragma once

#include <QString>

#include <functional>

class QObject;
class QUrl;

namespace qor::backend {

// What a realtime socket reports, on the GUI thread, from the socket's own signals.
struct RealtimeSocketEvents {
  std::function<void()> connected;
  std::function<void()> disconnected;
  std::function<void(const QString& text)> textReceived;
  std::function<void()> failed;  // errorString() says what
};

// The calls into the realtime socket library (libqor_realtime_socket, over Qt
// WebSockets). It loads with the first subscribe, so Qt WebSockets does not
// load with the app. Built with the app from the same sources and toolchain;
// the version guards against a stale copy beside a newer app.
namespace realtime_socket {

inline constexpr int kVersion = 1;

struct Calls {
  int version;
  // A new WebSocket reporting to `events` until mute(), as a QObject its
  // caller owns (delete, or deleteLater from inside an event).
  QObject* (*create)(RealtimeSocketEvents events, QObject* parent);
  void (*open)(QObject* socket, const QUrl& url);
  void (*sendText)(QObject* socket, const QString& text);
  bool (*isUnconnected)(const QObject* socket);
  QString (*errorString)(const QObject* socket);
  QString (*closeReason)(const QObject* socket);
  void (*abort)(QObject* socket);
  // No more events from this socket.
  void (*mute)(QObject* socket);
  // Mutes the socket, lets a connected one finish the close handshake
  // (normal close) and deletes it once it is closed.
  void (*closeAndDelete)(QObject* socket);
};

// The one symbol the library exports.
inline constexpr char kEntryPoint[] = "qor_realtime_socket_calls";
using EntryPoint = const Calls* (*)();

// The library's calls, loaded on the first call from beside the app module;
// null, with the reason in `error`, when it does not load. Tried once a run.
const Calls* calls(QString* error);

// Tests: where the library is (before the first call), or calls to use instead.
void setLibraryForTesting(const QString& path);
void setCallsForTesting(const Calls* calls);

}  // namespace realtime_socket

}  // namespace qor::backend
