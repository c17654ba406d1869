#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor::backend {
class BackendClient;
class RealtimeChannel;
}  // namespace qor::backend

namespace qor {

// At most one joined private broadcast channel: acknowledgements off, own
// broadcasts not echoed, no presence; the backend's row rules decide who may
// join. The race call feed, the deck channel, the live race and the team radio
// all follow their topics through one of these.
//
// A connection holds a topic once: a second join of the same topic on it
// closes the first on the server, and the first one's leave would end the
// second's. So the holders of one topic on one client take turns: the newest
// join holds the channel while the ones before it wait, and when it lets go
// the one before it joins again (with its own replay, so it catches up on
// what came meanwhile). A page left under another page of the same race
// follows the race again as soon as the page above it goes.
class PrivateTopic {
 public:
  // One broadcast: its event name, its "payload" object (the whole message
  // when it carries none) and its "meta" object (empty when absent).
  using EventHandler = std::function<void(const QString& event, const QJsonObject& payload, const QJsonObject& meta)>;
  // The same with the UTF-8 bytes of the whole frame that carried it, for a
  // reader that bounds its messages tighter than the socket does.
  using SizedEventHandler = std::function<void(const QString& event, const QJsonObject& payload,
                                               const QJsonObject& meta, qsizetype wireBytes)>;
  // true when the subscription is live; false when it failed or timed out
  // (logged under `logArea`). A close the topic asked for is not reported.
  using StatusHandler = std::function<void(bool subscribed)>;

  struct Replay {
    qint64 sinceMs = 0;  // milliseconds since the Unix epoch
    int limit = 0;
  };

  // `client` (not owned): another signed-in client; the app's when none.
  PrivateTopic(backend::BackendClient* client, QString logArea, QString logWhat = {});
  ~PrivateTopic();
  PrivateTopic(const PrivateTopic&) = delete;
  PrivateTopic& operator=(const PrivateTopic&) = delete;

  // Joins `topic` for `events`, dropping a channel held before without
  // waiting for its leave (the new join does not depend on it). No handler
  // of an earlier join runs after this.
  void join(const QString& topic, const QStringList& events, EventHandler onEvent, StatusHandler onStatus,
            std::optional<Replay> replay = std::nullopt);
  void joinSized(const QString& topic, const QStringList& events, SizedEventHandler onEvent, StatusHandler onStatus,
                 std::optional<Replay> replay = std::nullopt);
  // Lets go of the held channel and waits for the leave to be sent.
  QCoro::Task<> leave();
  // Lets go of the held channel without waiting.
  void drop();

 private:
  struct Request {
    const backend::BackendClient* client = nullptr;  // whose connection, as the key of the topic's holders
    QString topic;
    QStringList events;
    SizedEventHandler onEvent;
    StatusHandler onStatus;
    std::optional<Replay> replay;
  };

  backend::BackendClient& client() const;
  // Opens the channel of the kept request.
  void open();
  // Closes the held channel without forgetting the request (a newer holder takes the topic).
  void park();
  // Leaves the topic's turn; the holder before this one takes the channel again.
  void release();

  backend::BackendClient* client_;
  QString logArea_;
  QString logWhat_;
  std::optional<Request> request_;
  QPointer<backend::RealtimeChannel> channel_;
  // The handlers' context, replaced at every join.
  std::unique_ptr<QObject> listeners_;
};

}  // namespace qor
