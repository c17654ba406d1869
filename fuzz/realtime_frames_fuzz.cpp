// Realtime frames as a hostile server would send them: one client over an
// in-process socket, one channel with every kind of listener, and the input's
// lines delivered as text frames. A line "!close" drops the socket, "!open"
// opens it again and "!wait" lets 30 s pass (heartbeats, join time-outs,
// rejoins).

#include "fuzz/fuzz_support.h"
#include "lib/backend/realtime_client.h"
#include "lib/backend/realtime_socket.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

namespace {

using namespace qor::backend;

// The state sits in plain fields that the call table and the input loop change directly. A new
// socket starts closed and unmuted.
class FakeSocket : public QObject {
 public:
  using QObject::QObject;
  RealtimeSocketEvents events;
  bool open = false;
  // Nothing sets this back to false, so once muted a socket is passed over by live() for the rest
  // of its life.
  bool muted = false;
};

// A QPointer turns null when the socket is deleted, so live() cannot return a dangling pointer.
// Each newly created socket replaces the last one here and alone receives the input from then on.
QPointer<FakeSocket> g_socket;

// The downcast is unchecked: it holds only because the table's first call creates nothing but
// FakeSocket objects.
FakeSocket* of(const QObject* socket) {
  return static_cast<FakeSocket*>(const_cast<QObject*>(socket));
}

// The entries are positional and must keep the order of realtime_socket::Calls. The two empty
// calls discard what the client passes them, so connections, drops and texts come only from the
// input loop.
const realtime_socket::Calls kCalls{
    realtime_socket::kVersion,
    [](RealtimeSocketEvents events, QObject* parent) -> QObject* {
      auto* s = new FakeSocket(parent);
      s->events = std::move(events);
      g_socket = s;
      return s;
    },
    [](QObject*, const QUrl&) {},
    [](QObject*, const QString&) {},
    [](const QObject* s) { return !of(s)->open; },
    [](const QObject*) { return QStringLiteral("fuzz"); },
    [](const QObject*) { return QString(); },
    [](QObject* s) { of(s)->open = false; },
    [](QObject* s) { of(s)->muted = true; },
    [](QObject* s) { delete s; },
};

// The socket's events, unless the client muted or dropped it.
FakeSocket* live() {
  return g_socket && !g_socket->muted ? g_socket.data() : nullptr;
}

// `open` is set before the event, so a client that queries the table inside connected() already
// sees an open socket. A second call while open does nothing.
void connectSocket() {
  if (FakeSocket* s = live(); s && !s->open) {
    s->open = true;
    s->events.connected();
  }
}

void readChange(const PostgresChange& c) {
  (void)QJsonDocument(c.record).toJson(QJsonDocument::Compact);
  (void)c.oldRecord.size();
  (void)c.columns.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  // The table goes in before the client exists and comes out only after the inner block has
  // destroyed it, so client teardown still reaches the fake.
  realtime_socket::setCallsForTesting(&kCalls);
  BackendConfig config;
  config.projectUrl = QUrl(QStringLiteral("https://fuzz.example.co"));
  config.publishableKey = QStringLiteral("pk-fuzz");
  {
    RealtimeClient client(config);
    // Declared after the client, so it is destroyed first and the listeners' context is gone
    // before the client is torn down.
    QObject context;
    ChannelOptions options;
    options.presenceKey = QStringLiteral("me");
    RealtimeChannel* channel = client.channel(QStringLiteral("room"), options);
    channel->onBroadcast(QStringLiteral("*"), &context, [](const QJsonObject& m) { (void)m.size(); })
        .onPresenceSync(&context, [channel] { (void)channel->presenceState().size(); })
        .onPresenceJoin(&context, [](const QString&, const PresenceMetas& a, const PresenceMetas& b) {
          (void)(a.size() + b.size());
        })
        .onPresenceLeave(&context, [](const QString&, const PresenceMetas& a, const PresenceMetas& b) {
          (void)(a.size() + b.size());
        })
        .onPostgresChanges(QStringLiteral("*"), QStringLiteral("public"), QStringLiteral("mail"), QString(), &context,
                           readChange)
        .onPostgresChanges(QStringLiteral("INSERT"), QStringLiteral("public"), QStringLiteral("news"),
                           QStringLiteral("id=eq.1"), &context, readChange);
    channel->subscribe(&context, [](RealtimeStatus, const QString&) {});
    connectSocket();

    // split keeps empty pieces: "!close\n\n{}" drops the socket, then delivers an empty text and
    // "{}". Empty input still delivers one empty text.
    for (const QByteArray& line : qor::fuzz::bytes(data, size).split('\n')) {
      if (line == "!close") {
        if (FakeSocket* s = live()) {
          s->open = false;
          s->events.disconnected();
        }
      } else if (line == "!open") {
        connectSocket();
      } else if (line == "!wait") {
        scope.clock().advance(std::chrono::seconds(30));
        // The advance may leave a closed or newly created socket behind; this opens it, and does
        // nothing if the socket is still open.
        connectSocket();
      } else if (FakeSocket* s = live()) {
        s->events.textReceived(QString::fromUtf8(line));
      }
    }
  }
  realtime_socket::setCallsForTesting(nullptr);
  return 0;
}
