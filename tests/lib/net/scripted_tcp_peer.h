#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace qor::test {

// One HTTP request as a ScriptedTcpPeer received it.
struct PeerRequest {
  int connection = 0;  // 1 for the first TCP connection the peer accepted, ...
  QByteArray raw;      // every byte of the request, exactly as received
  QByteArray method;
  QByteArray target;
  QList<QPair<QByteArray, QByteArray>> headers;  // in order, as sent
  QByteArray body;                               // de-chunked when sent chunked
  bool chunked = false;

  // The first field of that name (case-insensitive), or empty.
  QByteArray header(QByteArrayView name) const;
};

// One request on its connection: the handler answers through it, at once or
// later (a test can keep it to answer piece by piece).
class PeerExchange {
 public:
  PeerExchange(QTcpSocket* socket, PeerRequest request);

  const PeerRequest& request() const { return request_; }
  // Writes exactly these bytes on the connection.
  void write(const QByteArray& bytes);
  // Ends the connection after what was written (FIN).
  void close();
  // Ends the connection with a reset (RST).
  void reset();
  bool isOpen() const;

 private:
  QPointer<QTcpSocket> socket_;
  PeerRequest request_;
};

// A loopback TCP peer on a free port that reads HTTP/1.1 requests (Content-
// Length or chunked bodies) and answers each through a handler with exact
// bytes: well-formed answers, broken ones, or none.
class ScriptedTcpPeer : public QObject {
 public:
  using Handler = std::function<void(std::shared_ptr<PeerExchange>)>;

  ScriptedTcpPeer();
  ~ScriptedTcpPeer() override;

  quint16 port() const;
  // http://127.0.0.1:<port><pathAndQuery>
  QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

  // Default: every request gets "200 OK" with an empty body.
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // Every request gets exactly these bytes.
  void replyWith(QByteArray bytes);

  const QList<PeerRequest>& requests() const { return requests_; }
  int connectionCount() const { return accepted_; }
  int openConnections() const;
  // Requests that arrived on connections accepted so far, by connection.
  int requestsOn(int connection) const;

  // A complete HTTP/1.1 answer with a Content-Length.
  static QByteArray response(int status, const QByteArray& body = {},
                             const QList<QPair<QByteArray, QByteArray>>& headers = {});

 private:
  struct Connection;
  void onNewConnection();
  void onReadable(Connection* c);

  QTcpServer* server_;
  Handler handler_;
  QList<PeerRequest> requests_;
  QList<std::shared_ptr<Connection>> connections_;
  int accepted_ = 0;
};

}  // namespace qor::test
