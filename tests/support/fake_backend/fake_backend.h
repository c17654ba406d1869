#pragma once

#include "tests/support/fake_backend/fake_auth.h"
#include "tests/support/fake_backend/fake_faults.h"
#include "tests/support/fake_backend/fake_functions.h"
#include "tests/support/fake_backend/fake_http.h"
#include "tests/support/fake_backend/fake_jwt.h"
#include "tests/support/fake_backend/fake_realtime.h"
#include "tests/support/fake_backend/fake_request_log.h"
#include "tests/support/fake_backend/fake_rest.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_storage.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace qor::test {

class FakeConnection;

// A loopback HTTP/1.1 server that answers as the hosted backend does (REST
// tables and procedures, auth, storage, edge functions, realtime), programmed
// per test and recording every request it receives.
//
//   FakeBackend backend;
//   ASSERT_TRUE(backend.listen());
//   backend.setTable("riders", QJsonArray{QJsonObject{{"id", 1}, {"name", "Ann"}}});
//   ... point the client at backend.url() ...
//   EXPECT_EQ(backend.lastRequest().header("apikey"), "key");
class FakeBackend : public QObject {
  Q_OBJECT
 public:
  // A route that overrides the built-in behaviour when it returns an answer.
  using RouteHandler = std::function<std::optional<FakeReply>(const FakeRequest& request)>;

  explicit FakeBackend(QObject* parent = nullptr);
  ~FakeBackend() override;

  // Listens on 127.0.0.1; port 0 picks a free one.
  bool listen(quint16 port = 0);
  quint16 port() const;
  // "http://127.0.0.1:<port>": the project URL to give the client.
  QUrl url() const;
  // Answers as a running app expects of the hosted backend, for a local run rather than a
  // test: unknown tables get today's schema-cache error (see FakeRest::setSchemaCacheErrors).
  void useStandaloneDefaults() { rest_.setSchemaCacheErrors(true); }

  // --- REST tables ---------------------------------------------------------
  void setTable(const QString& name, const QJsonArray& rows) { rest_.setTable(name, rows); }
  QJsonArray table(const QString& name) const { return rest_.table(name); }
  // The row of `name` whose "id" is `id`; empty when there is none.
  QJsonObject rowById(const QString& name, const QString& id) const {
    for (const QJsonValue& v : rest_.table(name))
      if (v.toObject().value(QStringLiteral("id")).toString() == id) return v.toObject();
    return {};
  }
  FakeRest& rest() { return rest_; }
  const FakeRest& rest() const { return rest_; }

  // --- procedures ------------------------------------------------------------
  void onRpc(const QString& name, FakeRpcHandler handler) { rpc_.on(name, std::move(handler)); }
  void setRpcResult(const QString& name, const QJsonValue& result) { rpc_.setResult(name, result); }
  void rpcError(const QString& name, int status, const QString& code, const QString& message) {
    rpc_.setError(name, status, code, message);
  }
  FakeRpc& rpc() { return rpc_; }
  // One of the backend's own procedures: `handler` answers `name` with this
  // backend, unless a test installed its own handler for `name` first.
  using Procedure = FakeReply (*)(FakeBackend&, const QJsonObject& args, const FakeRequest& request);
  void installProcedure(const char* name, Procedure handler);

  // --- auth ------------------------------------------------------------------
  QString addUser(const QString& email, const QString& password, const QJsonObject& userMetadata = {}) {
    return auth_.addUser(email, password, userMetadata);
  }
  void setTokenLifetime(int seconds) { auth_.setTokenLifetime(seconds); }
  FakeAuth& auth() { return auth_; }
  const FakeAuth& auth() const { return auth_; }
  // What a new local backend is to a client that signed in to the last one:
  // a new signing key (the access tokens it holds are refused: PGRST301) and
  // no session of before (its refresh token is unknown:
  // refresh_token_not_found). Accounts and data stay, as the seed makes them again.
  void restartAuth() {
    rotateSigningKey();
    auth_.forgetSessions();
  }
  // Signs access tokens with a new key: those issued before are refused
  // (PGRST301) while their sessions can still be refreshed.
  void rotateSigningKey() { jwt_.rotateKey(); }
  // Whether REST, storage and functions reject expired or foreign access tokens (on by default).
  void setCheckTokens(bool on) { checkTokens_ = on; }

  // --- storage and edge functions ----------------------------------------------
  FakeStorage& storage() { return storage_; }
  void onFunction(const QString& name, FakeFunctionHandler handler) { functions_.on(name, std::move(handler)); }
  FakeFunctions& functions() { return functions_; }

  // --- any path ---------------------------------------------------------------
  // Routes are tried in the order added, before everything else; an empty method matches any.
  void onRoute(const QByteArray& method, const QString& pathPrefix, RouteHandler handler);
  void clearRoutes() { routes_.clear(); }
  // The path prefixes the routes above answer, in the order added.
  QStringList routePrefixes() const {
    QStringList out;
    for (const Route& route : routes_) out.append(route.prefix);
    return out;
  }

  // --- realtime -----------------------------------------------------------------
  FakeRealtime& realtime() { return realtime_; }
  // The user a valid access token of this backend names; empty for anything else.
  QString userOfToken(const QString& token) const;

  // --- faults (`times` -1: until cleared; an empty prefix matches every path) -------
  void addFault(FakeFault fault) { faults_.add(std::move(fault)); }
  void dropBeforeHeaders(const QString& pathPrefix = {}, int times = -1);
  void dropAfterHeaders(const QString& pathPrefix = {}, int times = -1);
  void delayReplies(const QString& pathPrefix, int delayMs, int times = -1);
  void stallReplies(const QString& pathPrefix = {}, int times = -1);
  void failWith(const QString& pathPrefix, int status, const QByteArray& body = {}, int times = -1);
  // Removes every fault; stalled requests stay stalled until released.
  void clearFaults() { faults_.clear(); }
  // Answers every stalled request now (normally, as if never stalled).
  void releaseStalled();
  // Answers the stalled requests whose path starts with `pathPrefix`; the others stay stalled.
  void releaseStalled(const QString& pathPrefix);
  int stalledCount() const;

  // --- what clients did -----------------------------------------------------------
  QList<FakeRequest> requests() const { return log_.all(); }
  QList<FakeRequest> requestsTo(const QString& pathPrefix) const { return log_.to(pathPrefix); }
  FakeRequest lastRequest() const { return log_.last(); }
  void clearRequests() { log_.clear(); }
  // TCP connections accepted so far (realtime upgrades included) and those open now.
  int connectionCount() const { return connectionCount_; }
  int openConnectionCount() const;
  // Closes every keep-alive connection that is waiting for its next request.
  void closeIdleConnections();

  // The answer to a request as the server would give it (without faults).
  FakeReply answer(const FakeRequest& request);
  // Told of every answer as it is made (a standalone server logs the statuses).
  void setAnswerObserver(std::function<void(const FakeRequest&, const FakeReply&)> observer) {
    answerObserver_ = std::move(observer);
  }

 Q_SIGNALS:
  void requestReceived();

 private:
  friend class FakeConnection;

  struct Route {
    QByteArray method;
    QString prefix;
    RouteHandler handler;
  };

  void onNewConnection();
  void identify(FakeRequest& request) const;
  void record(const FakeRequest& request);
  std::optional<FakeFault> takeFault(const QString& path) { return faults_.take(path); }
  void stalled(FakeConnection* connection);
  void connectionClosed(FakeConnection* connection);
  void handOff(FakeConnection* connection, QTcpSocket* socket);
  std::optional<FakeReply> checkToken(const FakeRequest& request, const QString& area) const;
  FakeReply answerUnobserved(const FakeRequest& request);

  QTcpServer* server_;
  FakeJwt jwt_;
  FakeRequestLog log_;
  FakeFaults faults_;
  FakeRest rest_;
  FakeRpc rpc_;
  FakeAuth auth_{jwt_};
  FakeStorage storage_{jwt_};
  FakeFunctions functions_;
  QList<Route> routes_;
  std::function<void(const FakeRequest&, const FakeReply&)> answerObserver_;
  QList<FakeConnection*> connections_;
  QList<QPointer<FakeConnection>> stalled_;
  int connectionCount_ = 0;
  bool checkTokens_ = true;
  // Last, so it goes first: its websockets close before the server's sockets.
  FakeRealtime realtime_;
};

}  // namespace qor::test
