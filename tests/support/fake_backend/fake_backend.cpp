/*
 * Receives requests for the fake server and decides which part answers them. An answer comes from
 * the added routes first, then from the path's prefix: tables and procedures, auth, storage,
 * functions, or a 404. Connections are kept in one list until they close or are handed to
 * realtime, and those held back by a stall fault are also kept in a second list of weak pointers
 * until released. Programmed faults are stored here but not applied in answer(), which gives the
 * reply as it would be without them.
 */
#include "tests/support/fake_backend/fake_backend.h"

#include "tests/support/fake_backend/fake_connection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace qor::test {

namespace {

// Delay, status and body keep FakeFault's defaults here; delayReplies and failWith fill in theirs
// before adding the fault.
FakeFault fault(FakeFault::Kind kind, const QString& pathPrefix, int times) {
  FakeFault f;
  f.kind = kind;
  f.pathPrefix = pathPrefix;
  f.times = times;
  return f;
}

// The bearer token of a request; empty when none, or when it is the publishable key
// itself (what a signed-out client sends, even when that key is JWT-shaped).
QByteArray userToken(const FakeRequest& request) {
  const QByteArray token = FakeJwt::bearer(request.header("Authorization"));
  return token == request.header("apikey") ? QByteArray() : token;
}

}  // namespace

// The server is a child object, so QObject deletes it only after the members of this class are
// gone; the destructor therefore closes it itself first.
FakeBackend::FakeBackend(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
}

FakeBackend::~FakeBackend() {
  server_->close();
  // The member list is emptied before the connections die, so one that reports back during its
  // deletion finds nothing to remove and cannot change the list being walked.
  const QList<FakeConnection*> open = connections_;
  connections_.clear();
  qDeleteAll(open);
}

bool FakeBackend::listen(quint16 port) {
  return server_->listen(QHostAddress::LocalHost, port);
}

quint16 FakeBackend::port() const {
  return server_->serverPort();
}

QUrl FakeBackend::url() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void FakeBackend::onRoute(const QByteArray& method, const QString& pathPrefix, RouteHandler handler) {
  routes_.append(Route{method, pathPrefix, std::move(handler)});
}

void FakeBackend::dropBeforeHeaders(const QString& pathPrefix, int times) {
  addFault(fault(FakeFault::Kind::DropBeforeHeaders, pathPrefix, times));
}

void FakeBackend::dropAfterHeaders(const QString& pathPrefix, int times) {
  addFault(fault(FakeFault::Kind::DropAfterHeaders, pathPrefix, times));
}

void FakeBackend::delayReplies(const QString& pathPrefix, int delayMs, int times) {
  FakeFault f = fault(FakeFault::Kind::Delay, pathPrefix, times);
  f.delayMs = delayMs;
  addFault(f);
}

void FakeBackend::stallReplies(const QString& pathPrefix, int times) {
  addFault(fault(FakeFault::Kind::Stall, pathPrefix, times));
}

void FakeBackend::failWith(const QString& pathPrefix, int status, const QByteArray& body, int times) {
  FakeFault f = fault(FakeFault::Kind::Error, pathPrefix, times);
  f.status = status;
  f.body = body;
  addFault(f);
}

void FakeBackend::releaseStalled() {
  // Works on a copy: a connection that stalls again once released joins the emptied member list,
  // not the one in this loop.
  const QList<QPointer<FakeConnection>> waiting = stalled_;
  stalled_.clear();
  for (const auto& connection : waiting) {
    if (connection) connection->releaseStall();
  }
}

void FakeBackend::releaseStalled(const QString& pathPrefix) {
  QList<QPointer<FakeConnection>> waiting;
  // The index moves on only past an entry that stays, because takeAt closes the gap. With stalled
  // paths /a, /b, /a and prefix /a, index 0 is taken, /b moves to 0 and stays, and the last /a is
  // taken at 1. Entries whose connection is already deleted are taken out whatever the prefix.
  for (qsizetype i = 0; i < stalled_.size();) {
    const QPointer<FakeConnection>& connection = stalled_[i];
    if (connection && !connection->stalledPath().startsWith(pathPrefix)) {
      ++i;
      continue;
    }
    waiting.append(stalled_.takeAt(i));
  }
  for (const auto& connection : waiting) {
    if (connection) connection->releaseStall();
  }
}

int FakeBackend::stalledCount() const {
  int n = 0;
  // A connection deleted while stalled leaves a null pointer in the list, which is not counted.
  for (const auto& connection : stalled_) n += connection ? 1 : 0;
  return n;
}

int FakeBackend::openConnectionCount() const {
  return int(connections_.size());
}

void FakeBackend::closeIdleConnections() {
  for (FakeConnection* connection : std::as_const(connections_)) {
    if (connection->isIdle()) connection->closeGracefully();
  }
}

void FakeBackend::onNewConnection() {
  // One signal may find several sockets waiting, so the queue is drained. The count is raised
  // first, which numbers the connections from 1.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    ++connectionCount_;
    connections_.append(new FakeConnection(this, socket, connectionCount_));
  }
}

// Refuses nothing: a missing, expired or foreign token just leaves userId as it was. Refusing is
// the work of checkToken.
void FakeBackend::identify(FakeRequest& request) const {
  QJsonObject claims;
  const QByteArray token = userToken(request);
  if (!token.isEmpty() && jwt_.check(token, &claims) == FakeJwt::Check::Valid) {
    request.userId = claims.value("sub").toString();
  }
}

QString FakeBackend::userOfToken(const QString& token) const {
  QJsonObject claims;
  if (token.isEmpty() || jwt_.check(token.toUtf8(), &claims) != FakeJwt::Check::Valid) return {};
  return claims.value("sub").toString();
}

void FakeBackend::record(const FakeRequest& request) {
  // Stored before the signal, so that a slot can read the request with lastRequest().
  log_.append(request);
  Q_EMIT requestReceived();
}

void FakeBackend::stalled(FakeConnection* connection) {
  stalled_.append(connection);
}

void FakeBackend::connectionClosed(FakeConnection* connection) {
  connections_.removeOne(connection);
  // Deletion waits for the event loop, so a connection may call this from its own code and still
  // return into it.
  connection->deleteLater();
}

void FakeBackend::handOff(FakeConnection* connection, QTcpSocket* socket) {
  // From here openConnectionCount() no longer counts this connection, though its socket lives on
  // in realtime_.
  connections_.removeOne(connection);
  connection->deleteLater();
  realtime_.handleConnection(socket);
}

std::optional<FakeReply> FakeBackend::checkToken(const FakeRequest& request, const QString& area) const {
  if (!checkTokens_) return std::nullopt;
  const QByteArray token = userToken(request);
  const FakeJwt::Check check = token.isEmpty() ? FakeJwt::Check::NotAToken : jwt_.check(token);
  // No value means "go on". A request without a token, or with a bearer that is no token at all,
  // passes as signed out; what is left below is an expired token or one refused for another
  // reason.
  if (check == FakeJwt::Check::NotAToken || check == FakeJwt::Check::Valid) return std::nullopt;
  const bool expired = check == FakeJwt::Check::Expired;
  if (area == u"rest") {
    FakeReply reply =
        expired ? FakeReply::restError(401, QStringLiteral("PGRST303"), QStringLiteral("JWT expired"))
                : FakeReply::restError(401, QStringLiteral("PGRST301"), QStringLiteral("JWSError JWSInvalidSignature"));
    reply.setHeader("WWW-Authenticate", expired ? "Bearer error=\"invalid_token\", error_description=\"JWT expired\""
                                                : "Bearer error=\"invalid_token\"");
    return reply;
  }
  if (area == u"storage") {
    return FakeReply::storageError(
        QStringLiteral("403"), QStringLiteral("InvalidJWT"), QStringLiteral("Unauthorized"),
        expired ? QStringLiteral("\"exp\" claim timestamp check failed") : QStringLiteral("invalid signature"));
  }
  // The callers pass "rest", "storage" or "functions", so this is the answer for functions.
  return FakeReply::json(QJsonObject{{"code", 401}, {"message", "Invalid JWT"}}, 401);
}

FakeReply FakeBackend::answer(const FakeRequest& request) {
  FakeReply reply = answerUnobserved(request);
  if (answerObserver_) answerObserver_(request, reply);
  return reply;
}

FakeReply FakeBackend::answerUnobserved(const FakeRequest& request) {
  for (const Route& route : std::as_const(routes_)) {
    if (!route.method.isEmpty() && route.method != request.method) continue;
    if (!request.path.startsWith(route.prefix)) continue;
    // A handler that returns nothing passes the request to the next matching route and in the end
    // to the built-in parts.
    if (auto reply = route.handler(request)) return *reply;
  }
  const QString& path = request.path;
  auto after = [&path](QStringView prefix) { return path.mid(prefix.size()); };
  if (path.startsWith(u"/rest/v1/")) {
    if (auto bad = checkToken(request, QStringLiteral("rest"))) return *bad;
    const QString rest = after(u"/rest/v1/");
    // "rpc/fn_x" calls the procedure "fn_x" and "riders" reads or writes that table; a name with a
    // further slash falls through to the 404.
    if (rest.startsWith(u"rpc/") && !rest.mid(4).contains(u'/')) return rpc_.handle(request, rest.mid(4), rest_);
    if (!rest.isEmpty() && !rest.contains(u'/')) return rest_.handle(request, rest);
  } else if (path.startsWith(u"/auth/v1/")) {
    return auth_.handle(request, after(u"/auth/v1/"));
  } else if (path.startsWith(u"/storage/v1/")) {
    const QString rest = after(u"/storage/v1/");
    if (!FakeStorage::isOpenPath(request, rest)) {
      if (auto bad = checkToken(request, QStringLiteral("storage"))) return *bad;
    }
    return storage_.handle(request, rest);
  } else if (path.startsWith(u"/functions/v1/")) {
    if (auto bad = checkToken(request, QStringLiteral("functions"))) return *bad;
    // Only the first segment names the function: "notify/now" calls "notify".
    const QString name = after(u"/functions/v1/").section(u'/', 0, 0);
    return functions_.handle(request, name);
  } else if (path == u"/realtime/v1/websocket") {
    return FakeReply::text("Upgrade Required", 426);
  }
  return FakeReply::json(QJsonObject{{"message", "no Route matched with those values"}}, 404);
}

void FakeBackend::installProcedure(const char* name, Procedure handler) {
  const QString procedure = QString::fromLatin1(name);
  if (rpc_.has(procedure)) return;
  // Capturing this is sound because rpc_ is a member and goes with the backend.
  rpc_.on(procedure, [this, handler](const QJsonObject& args, const FakeRequest& request) {
    return handler(*this, args, request);
  });
}

}  // namespace qor::test
