/*
 * Accepts loopback connections, cuts the incoming bytes into whole HTTP requests and hands each
 * one to the current handler, which decides what goes back on the wire. Bytes collect in a buffer
 * per connection until the parser finds a complete request at its front; the request is then
 * recorded and passed on with its socket. Sockets are watched through guarded pointers, so an
 * exchange that a test keeps for later becomes inert once its socket is gone.
 */
#include "tests/lib/net/scripted_tcp_peer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace qor::test {

namespace {

bool sameName(QByteArrayView a, QByteArrayView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Parses one complete request from the front of `buf`; nothing while it is incomplete.
std::optional<PeerRequest> parseRequest(const QByteArray& buf, qsizetype* consumed) {
  const qsizetype headEnd = buf.indexOf("\r\n\r\n");
  if (headEnd < 0) return std::nullopt;
  PeerRequest r;
  // Splitting at the line feed leaves a carriage return on each line, which the trimming below
  // removes. Missing parts of the start line read as empty through value().
  const QList<QByteArray> lines = buf.left(headEnd).split('\n');
  const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
  r.method = start.value(0);
  r.target = start.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  qsizetype pos = headEnd + 4;
  // Chunked framing is tested first, so it wins over a Content-Length sent beside it.
  if (r.header("Transfer-Encoding").toLower().contains("chunked")) {
    r.chunked = true;
    for (;;) {
      const qsizetype lineEnd = buf.indexOf("\r\n", pos);
      if (lineEnd < 0) return std::nullopt;
      QByteArray sizeText = buf.mid(pos, lineEnd - pos);
      // A chunk extension is not part of the size: "1a;x=1" becomes "1a", read as hexadecimal 26.
      if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0) sizeText.truncate(semi);
      bool ok = false;
      const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
      if (!ok) return std::nullopt;
      pos = lineEnd + 2;
      if (size == 0) {
        for (;;) {  // trailers up to the empty line
          const qsizetype e = buf.indexOf("\r\n", pos);
          if (e < 0) return std::nullopt;
          const bool last = e == pos;
          pos = e + 2;
          if (last) break;
        }
        break;
      }
      // The extra 2 is the line break that closes the chunk data; without it the next size line
      // would start on an empty line.
      if (buf.size() < pos + size + 2) return std::nullopt;
      r.body += buf.mid(pos, size);
      pos += size + 2;
    }
  } else if (const QByteArray length = r.header("Content-Length"); !length.isEmpty()) {
    const qsizetype n = length.toLongLong();
    if (buf.size() < pos + n) return std::nullopt;
    r.body = buf.mid(pos, n);
    pos += n;
  }
  *consumed = pos;
  return r;
}

}  // namespace

QByteArray PeerRequest::header(QByteArrayView name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return {};
}

PeerExchange::PeerExchange(QTcpSocket* socket, PeerRequest request) : socket_(socket), request_(std::move(request)) {}

// Bytes for a connection that is no longer open are dropped silently. The flush hands them to the
// system now instead of at the next turn of the event loop.
void PeerExchange::write(const QByteArray& bytes) {
  if (!isOpen()) return;
  socket_->write(bytes);
  socket_->flush();
}

void PeerExchange::close() {
  if (socket_) socket_->disconnectFromHost();
}

void PeerExchange::reset() {
  if (!socket_) return;
#ifdef Q_OS_UNIX
  // Lingering switched on with a time of zero makes the close below send a reset instead of an
  // orderly end.
  linger l{};
  l.l_onoff = 1;
  l.l_linger = 0;
  ::setsockopt(static_cast<int>(socket_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
#endif
  socket_->abort();
}

bool PeerExchange::isOpen() const {
  return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

struct ScriptedTcpPeer::Connection {
  int index = 0;
  QPointer<QTcpSocket> socket;
  QByteArray buffer;
};

// Port 0 lets the system pick a free port, so port() has a meaning only after this listen.
ScriptedTcpPeer::ScriptedTcpPeer() : server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, &ScriptedTcpPeer::onNewConnection);
  handler_ = [](std::shared_ptr<PeerExchange> ex) { ex->write(response(200)); };
}

ScriptedTcpPeer::~ScriptedTcpPeer() {
  for (const auto& c : connections_)
    if (c->socket) c->socket->abort();
}

quint16 ScriptedTcpPeer::port() const {
  return server_->serverPort();
}

QUrl ScriptedTcpPeer::url(const QString& pathAndQuery) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void ScriptedTcpPeer::replyWith(QByteArray bytes) {
  handler_ = [bytes](std::shared_ptr<PeerExchange> ex) { ex->write(bytes); };
}

int ScriptedTcpPeer::openConnections() const {
  int n = 0;
  for (const auto& c : connections_)
    if (c->socket && c->socket->state() == QAbstractSocket::ConnectedState) ++n;
  return n;
}

int ScriptedTcpPeer::requestsOn(int connection) const {
  int n = 0;
  for (const auto& r : requests_)
    if (r.connection == connection) ++n;
  return n;
}

QByteArray ScriptedTcpPeer::response(int status, const QByteArray& body,
                                     const QList<QPair<QByteArray, QByteArray>>& headers) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
  for (const auto& [n, v] : headers) out += n + ": " + v + "\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
  return out;
}

void ScriptedTcpPeer::onNewConnection() {
  // One signal can stand for several waiting connections, so the queue is emptied each time.
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    auto c = std::make_shared<Connection>();
    c->index = ++accepted_;
    c->socket = s;
    connections_.append(c);
    // The slot may hold a bare pointer because connections_ keeps the record, even after its
    // socket closes.
    Connection* raw = c.get();
    connect(s, &QTcpSocket::readyRead, this, [this, raw] { onReadable(raw); });
  }
}

void ScriptedTcpPeer::onReadable(Connection* c) {
  if (!c->socket) return;
  c->buffer += c->socket->readAll();
  // One read can carry several requests, or just a piece of one. The loop serves what is complete
  // and leaves the rest in the buffer.
  for (;;) {
    qsizetype consumed = 0;
    auto request = parseRequest(c->buffer, &consumed);
    if (!request) return;
    request->connection = c->index;
    request->raw = c->buffer.left(consumed);
    c->buffer.remove(0, consumed);
    // Recorded before the handler runs, so a handler that looks at requests() already finds this
    // one.
    requests_.append(*request);
    if (handler_) handler_(std::make_shared<PeerExchange>(c->socket, *request));
  }
}

}  // namespace qor::test
