#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace qor::test {

// The realtime side of the fake backend: a Phoenix (serializer 1.0.0) server
// that tests program per topic and that records every frame it receives.
// Joins answer ok with the postgres_changes ids echoing the request unless a
// test says otherwise; a second join of a topic on one connection ends the
// channel joined before, as Phoenix does (its phx_close follows the answer);
// client broadcasts reach the topic's other subscribers (and the sender when
// its join asked for "self"); presence tracks become presence_state /
// presence_diff; row changes are injected per table.
class FakeRealtime : public QObject {
  Q_OBJECT
 public:
  // One frame received from a client.
  struct Frame {
    int connection = 0;  // 1, 2, ... in the order the connections arrived
    QString topic;
    QString event;
    QJsonObject payload;
    QString ref;      // empty when null or absent
    QString joinRef;  // empty when null or absent
    QString text;     // the frame as received
  };

  // How the fake answers a phx_join.
  struct JoinReply {
    enum class Kind { Ok, Error, NoReply };
    Kind kind = Kind::Ok;
    QString reason;                             // Error: "Unauthorized: ..."
    std::optional<QJsonArray> postgresChanges;  // Ok: sent instead of the echo of the request

    static JoinReply ok() { return {}; }
    static JoinReply okWith(QJsonArray postgresChanges) { return {Kind::Ok, {}, std::move(postgresChanges)}; }
    static JoinReply error(QString reason) { return {Kind::Error, std::move(reason), std::nullopt}; }
    static JoinReply noReply() { return {Kind::NoReply, {}, std::nullopt}; }
  };

  explicit FakeRealtime(QObject* parent = nullptr);
  ~FakeRealtime() override;

  // Takes over a TCP socket whose HTTP upgrade request has not been read yet.
  void handleConnection(QTcpSocket* socket);
  // Standalone: listens on a free loopback port and upgrades what arrives there.
  bool listen();
  // Standalone: "http://127.0.0.1:<port>", the project URL to configure a client with.
  QUrl url() const;

  // --- programming ----------------------------------------------------------
  // The answer to every join of `topic` ("realtime:<name>"); an empty topic sets the default.
  void setJoinReply(const QString& topic, JoinReply reply);
  // The answer to the next join of `topic` only; queued answers are used in order before the standing one.
  void queueJoinReply(const QString& topic, JoinReply reply);
  // Private joins ("private": true) of topics starting with `prefix` ask the
  // authoriser, given the topic and the join's access token, for a refusal
  // reason ("Unauthorized: ..."); none lets the join in.
  using JoinAuthorizer = std::function<std::optional<QString>(const QString& topic, const QString& accessToken)>;
  void setJoinAuthorizer(const QString& prefix, JoinAuthorizer authorizer) {
    authorizers_.insert(prefix, std::move(authorizer));
  }
  // Client broadcasts on topics starting with `prefix` ask their rule, given
  // the topic, the broadcast's event and payload and the access token the
  // sender joined with (or sent last), whether the hosted project's insert
  // policies on realtime.messages let it through. A refusal names the sender
  // and why: it is logged, answered "error" when the sender's join asked for
  // acknowledgements and dropped otherwise, and reaches nobody. Messages the
  // server sends itself (broadcast, broadcastPrivate) ask no rule, as the
  // service role bypasses the policies.
  struct SendRefusal {
    QString sender;  // who sent it, for the log ("anonymous" when the token names nobody)
    QString reason;
  };
  using SendRule = std::function<std::optional<SendRefusal>(const QString& topic, const QString& event,
                                                            const QJsonObject& payload, const QString& accessToken)>;
  void setSendRule(const QString& prefix, SendRule rule) { sendRules_.insert(prefix, std::move(rule)); }
  void setAnswerHeartbeats(bool answer) { answerHeartbeats_ = answer; }
  // While set, new connections are closed before their upgrade (standalone
  // mode; handed-over sockets too).
  void setRefuseConnections(bool refuse) { refuse_ = refuse; }
  // Aborts every open connection.
  void dropAll();

  // --- what clients did -----------------------------------------------------
  const QList<Frame>& frames() const { return frames_; }
  QList<Frame> frames(const QString& event) const;
  QList<Frame> frames(const QString& topic, const QString& event) const;
  void clearFrames() { frames_.clear(); }
  int connectionCount() const { return connectionCount_; }  // every upgraded connection
  int refusedCount() const { return refusedCount_; }
  // The client broadcasts a send rule refused, in order.
  const QList<Frame>& refusedBroadcasts() const { return refusedBroadcasts_; }
  int openConnections() const;
  // The request URL (path and query) of every upgrade, in order.
  const QList<QUrl>& requestUrls() const { return requestUrls_; }
  // Connections currently joined to the topic.
  int subscriberCount(const QString& topic) const;
  // Joins of a topic their connection already held (each closed the channel held before).
  int duplicateJoins() const { return duplicateJoins_; }
  // The postgres_changes ids the latest join of `topic` was given.
  QList<int> postgresChangeIds(const QString& topic) const;
  // The access token a subscriber of `topic` joined with or sent last (the latest connection's).
  QString accessToken(const QString& topic) const;

  // --- server pushes --------------------------------------------------------
  // A broadcast from the server to every subscriber of the topic.
  void broadcast(const QString& topic, const QString& event, const QJsonObject& payload);
  // A broadcast from the database to the private subscribers of `topic`,
  // kept for replay: a private join asking for "replay" {"since" (ms since
  // the epoch), "limit" (at most 25)} gets, after its reply, the newest
  // `limit` kept messages sent at or after `since`, oldest first, each with
  // "meta" {"replayed": true, "id"}.
  void broadcastPrivate(const QString& topic, const QString& event, const QJsonObject& payload);
  // Presence of someone on another socket: returns the meta's phx_ref.
  QString trackPresence(const QString& topic, const QString& key, const QJsonObject& meta);
  void untrackPresence(const QString& topic, const QString& key, const QString& phxRef);
  // The topic's presence as presence_state sends it.
  QJsonObject presenceState(const QString& topic) const;
  // Whether a subscriber that joined with (or sent last) `accessToken` may
  // read the row of `table`, as the tables' row rules have it: an inserted
  // or updated row goes only to the subscribers it lets read the row (a
  // delete, whose row is gone, to all, as on the hosted service). Without
  // one every subscriber may.
  using RowRule = std::function<bool(const QString& table, const QJsonObject& row, const QString& accessToken)>;
  void setRowRule(RowRule rule) { rowRule_ = std::move(rule); }
  // A row change: delivered to every binding whose schema, table, event and
  // filter (eq, neq, in) match, of every subscriber the row rule lets read
  // the row; `type` is "INSERT", "UPDATE" or "DELETE".
  void emitRowChange(const QString& schema, const QString& table, const QString& type, const QJsonObject& record,
                     const QJsonObject& oldRecord = {});
  // A frame to every subscriber of `topic`, ref and join_ref set to the subscriber's join ref.
  void sendToSubscribers(const QString& topic, const QString& event, const QJsonObject& payload);
  // A frame exactly as given to every open connection (empty refs are null).
  void sendRaw(const QString& topic, const QString& event, const QJsonObject& payload, const QString& ref = {},
               const QString& joinRef = {});

 Q_SIGNALS:
  void frameReceived();

 private:
  struct Binding {
    int id = 0;
    QString event, schema, table, filter;
  };
  struct Subscription {
    QString joinRef;
    bool self = false;
    bool ack = false;
    QString presenceKey;
    QString accessToken;
    bool isPrivate = false;
    QList<Binding> bindings;
  };
  struct Connection {
    int id = 0;
    QWebSocket* socket = nullptr;
    QHash<QString, Subscription> subs;  // by topic
  };
  struct Meta {
    QString key;
    QJsonObject meta;    // with "phx_ref"
    int connection = 0;  // 0: tracked by the test
  };

  void onNewConnection();
  void onText(Connection* c, const QString& text);
  void onGone(Connection* c);
  void handleJoin(Connection* c, const Frame& f);
  void handleLeave(Connection* c, const Frame& f);
  void handleBroadcast(Connection* c, const Subscription& sub, const Frame& f);
  std::optional<SendRefusal> sendRefusal(const Subscription& sub, const Frame& f) const;
  void handlePresence(Connection* c, const Subscription& sub, const Frame& f);
  void removePresenceOf(int connection, const QString& topic);
  void sendPresenceDiff(const QString& topic, const QList<Meta>& joins, const QList<Meta>& leaves);
  void reply(Connection* c, const QString& topic, const QString& ref, const QString& joinRef, const QString& status,
             const QJsonObject& response);
  void sendFrame(Connection* c, const QString& topic, const QString& event, const QJsonObject& payload,
                 const QString& ref, const QString& joinRef);
  JoinReply takeJoinReply(const QString& topic);
  Connection* connectionOf(QWebSocket* socket);
  static bool filterMatches(const QString& filter, const QJsonObject& row);

  QWebSocketServer* server_;
  QTcpServer* tcp_ = nullptr;
  QList<Connection*> connections_;
  QList<Frame> frames_;
  QList<QUrl> requestUrls_;
  struct Kept {
    QString id;
    qint64 atMs = 0;
    QJsonObject message;
  };
  void replay(Connection* c, const QString& topic, const QJsonObject& request);

  QHash<QString, JoinReply> standing_;
  QMap<QString, JoinAuthorizer> authorizers_;
  QMap<QString, SendRule> sendRules_;
  RowRule rowRule_;
  QList<Frame> refusedBroadcasts_;
  QHash<QString, QList<Kept>> kept_;  // by topic, in the order sent
  int nextKeptId_ = 1;
  QHash<QString, QList<JoinReply>> queued_;
  QHash<QString, QList<Meta>> presence_;  // by topic
  QHash<QString, QList<int>> lastIds_;    // by topic
  bool answerHeartbeats_ = true;
  bool refuse_ = false;
  int connectionCount_ = 0;
  int refusedCount_ = 0;
  int duplicateJoins_ = 0;
  int nextBindingId_ = 1001;
  int nextPhxRef_ = 1;
};

}  // namespace qor::test
