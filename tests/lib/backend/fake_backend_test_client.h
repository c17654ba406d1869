#pragma once

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_http.h"

#include <QJsonValue>
#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <optional>

namespace qor::test {

struct RawResponse {
  int status = 0;
  FakeHeaderList headers;
  QByteArray body;
  bool chunked = false;

  QByteArray header(QByteArrayView name) const { return fakeHeader(headers, name); }
  QJsonValue json() const { return fakeParseJson(body); }
};

// A bare HTTP/1.1 client over one TCP connection, so tests see exactly what
// the fake backend puts on the wire (keep-alive, framing, dropped connections).
// Waiting pumps the event loop, since the server runs on the same thread.
class RawHttpClient {
 public:
  // Connects (on first use) to the port the backend listens on by then.
  explicit RawHttpClient(const FakeBackend& backend) : backend_(backend) {}

  // Sends one request and reads its answer; nullopt when the connection ended first.
  std::optional<RawResponse> request(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                                     const FakeHeaderList& headers = {});
  // JSON shorthand: sets Content-Type when a body is given.
  std::optional<RawResponse> json(const QByteArray& method, const QByteArray& target, const QJsonValue& body = {},
                                  FakeHeaderList headers = {});

  bool connect();
  void sendRaw(const QByteArray& bytes);
  std::optional<RawResponse> readResponse(bool headRequest = false, int timeoutMs = 5000);
  // Waits until the server closes the connection.
  bool waitForClose(int timeoutMs = 5000);
  bool isOpen() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState && !closed_; }
  // Bytes received but not taken by a complete answer (a cut-short body).
  const QByteArray& pending() const { return buffer_; }

 private:
  // Takes one complete answer from the buffer; nullopt while incomplete.
  std::optional<RawResponse> parse(bool headRequest, bool atEnd);

  const FakeBackend& backend_;
  std::unique_ptr<QTcpSocket> socket_;
  QByteArray buffer_;
  bool closed_ = false;
};

}  // namespace qor::test
