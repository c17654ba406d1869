#pragma once

#include "lib/backend/realtime_presence.h"
#include "lib/backend/realtime_types.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace qor::backend {

class RealtimeClient;
struct RealtimeMessage;

// One topic of the realtime socket. Made by RealtimeClient::channel(), which
// owns it; register the listeners, then subscribe(). Every listener names a
// context object and is dropped when that object goes away.
//
// The channel rejoins by itself: after a join time-out (back-off 1, 2, 5, 10 s),
// after a server phx_error, and after the socket reconnected. A join the server
// refused (an error reply, or postgres_changes that do not match) is tried
// again only after a reconnect or a new access token.
class RealtimeChannel : public QObject {
  Q_OBJECT
 public:
  enum class State { Closed, Joining, Joined, Errored, Leaving };

  // The broadcast message: {"type":"broadcast","event":<name>,"payload":{...}}.
  using BroadcastCallback = std::function<void(const QJsonObject& message)>;
  // The same with the UTF-8 bytes of the whole frame that carried it.
  using SizedBroadcastCallback = std::function<void(const QJsonObject& message, qsizetype wireBytes)>;
  using PresenceSyncCallback = std::function<void()>;
  // key, the key's metas (join: before the join; leave: what is left), the joined or left metas.
  using PresenceChangeCallback =
      std::function<void(const QString& key, const PresenceMetas& current, const PresenceMetas& changed)>;
  using ChangeCallback = std::function<void(const PostgresChange& change)>;
  // error: the server's reason or a short description; empty for subscribed and closed.
  using StatusCallback = std::function<void(RealtimeStatus status, const QString& error)>;

  ~RealtimeChannel() override;

  const QString& name() const { return name_; }
  const QString& topic() const { return topic_; }  // "realtime:<name>"
  const ChannelOptions& options() const { return options_; }
  State state() const { return state_; }
  // The ref of the latest join sent; empty before the first.
  const QString& joinRef() const { return joinRef_; }

  // Broadcasts of one event name, or of every event with "*".
  RealtimeChannel& onBroadcast(QString event, QObject* context, BroadcastCallback callback);
  RealtimeChannel& onSizedBroadcast(QString event, QObject* context, SizedBroadcastCallback callback);
  RealtimeChannel& onPresenceSync(QObject* context, PresenceSyncCallback callback);
  RealtimeChannel& onPresenceJoin(QObject* context, PresenceChangeCallback callback);
  RealtimeChannel& onPresenceLeave(QObject* context, PresenceChangeCallback callback);
  // Row changes of one table: event "*", "INSERT", "UPDATE" or "DELETE"; filter
  // in the server's form ("rider_id=eq.<id>") or empty. Sent with the join, so
  // register them before subscribe() (later ones take effect at the next join).
  RealtimeChannel& onPostgresChanges(QString event, QString schema, QString table, QString filter, QObject* context,
                                     ChangeCallback callback);

  // Joins (connecting the socket when needed). Every status of this channel
  // reaches the callback, subscribed again after each successful rejoin.
  // A channel subscribes once; later calls are ignored.
  void subscribe(StatusCallback callback = {});
  void subscribe(QObject* context, StatusCallback callback);

  // Leaves (phx_leave) and reports closed; the channel stays with the client
  // until RealtimeClient::removeChannel(). Resolves when the server confirmed
  // or after the push time-out.
  QCoro::Task<PushStatus> unsubscribe();

  // Sends a broadcast. With broadcastAck it resolves on the server's reply,
  // otherwise once written. Sent after the join when the channel is still joining;
  // closed when the channel is not subscribed.
  QCoro::Task<PushStatus> sendBroadcast(QString event, QJsonObject payload);
  // Tracks this connection's presence under the channel's presence key. The
  // tracked fields are tracked again after every rejoin until untrack().
  QCoro::Task<PushStatus> track(QJsonObject payload);
  QCoro::Task<PushStatus> untrack();

  const PresenceMap& presenceState() const { return presence_.state(); }

 Q_SIGNALS:
  void statusChanged(qor::backend::RealtimeStatus status, const QString& error);

 private:
  friend class RealtimeClient;

  template <class F>
  struct Listener {
    QPointer<QObject> context;
    F fn;
  };
  struct BroadcastBinding {
    QString event;
    Listener<SizedBroadcastCallback> listener;
  };
  struct ChangeBinding {
    QString event, schema, table, filter;
    int id = -1;  // the server's id, known after the join
    Listener<ChangeCallback> listener;
  };
  struct Push {
    QString event;
    QJsonObject payload;
    bool expectReply = false;
    QString ref;  // empty until written
    TimerHandle timeout;
    Completer<PushStatus> done;
  };

  RealtimeChannel(RealtimeClient* client, QString name, ChannelOptions options);

  // Called by the client.
  void handleMessage(const RealtimeMessage& message);
  void socketOpened();
  void socketClosed(bool report);
  void accessTokenChanged(const QString& token);

  void rejoin();
  void sendJoin();
  QJsonObject joinPayload() const;
  void onJoinTimeout();
  void handleJoinReply(const QJsonObject& payload);
  void scheduleRejoin();
  bool matchesJoinRef(const RealtimeMessage& message) const;

  QCoro::Task<PushStatus> push(QString event, QJsonObject payload, bool expectReply);
  void writePush(const std::shared_ptr<Push>& push);
  void finishPush(std::shared_ptr<Push> push, PushStatus status);
  void flushPushes();
  void closeLocally(bool report);

  void dispatchBroadcast(const QJsonObject& payload, qsizetype wireBytes);
  void dispatchChange(const QJsonObject& payload);
  void dispatchPresence(const PresenceEvents& events);
  void report(RealtimeStatus status, const QString& error);

  RealtimeClient* client_;
  QString name_;
  QString topic_;
  ChannelOptions options_;
  State state_ = State::Closed;
  bool subscribed_ = false;  // subscribe() was called
  bool joinSent_ = false;    // the current join attempt was written
  bool rejected_ = false;    // the server refused the last join
  bool removing_ = false;    // RealtimeClient::removeChannel() runs
  QString joinRef_;
  QString sentToken_;  // the token the server holds for this channel
  int rejoinAttempts_ = 0;
  TimerHandle joinTimeout_;
  TimerHandle rejoinTimer_;

  std::vector<BroadcastBinding> broadcasts_;
  std::vector<ChangeBinding> changes_;
  std::vector<Listener<PresenceSyncCallback>> presenceSync_;
  std::vector<Listener<PresenceChangeCallback>> presenceJoin_;
  std::vector<Listener<PresenceChangeCallback>> presenceLeave_;
  Listener<StatusCallback> status_;

  PresenceTracker presence_;
  std::optional<QJsonObject> tracked_;
  std::vector<std::shared_ptr<Push>> pushes_;
};

}  // namespace qor::backend
