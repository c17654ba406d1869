#include "tests/lib/backend/fake_backend_test_client.h"

#include "tests/support/harness/test_helpers.h"

namespace qor::test {

bool RawHttpClient::connect() {
  if (isOpen()) return true;
  socket_ = std::make_unique<QTcpSocket>();
  buffer_.clear();
  closed_ = false;
  QTcpSocket* socket = socket_.get();
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { buffer_ += socket->readAll(); });
  QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { closed_ = true; });
  socket->connectToHost(QHostAddress::LocalHost, backend_.port());
  return waitUntil([socket] { return socket->state() == QAbstractSocket::ConnectedState; });
}

void RawHttpClient::sendRaw(const QByteArray& bytes) {
  if (!isOpen() && !connect()) return;
  socket_->write(bytes);
}

std::optional<RawResponse> RawHttpClient::request(const QByteArray& method, const QByteArray& target,
                                                  const QByteArray& body, const FakeHeaderList& headers) {
  QByteArray out =
      method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(backend_.port()) + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  if (!body.isEmpty() || method == "POST" || method == "PUT" || method == "PATCH") {
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  }
  out += "\r\n" + body;
  sendRaw(out);
  return readResponse(method == "HEAD");
}

std::optional<RawResponse> RawHttpClient::json(const QByteArray& method, const QByteArray& target,
                                               const QJsonValue& body, FakeHeaderList headers) {
  QByteArray payload;
  if (!body.isUndefined() && !body.isNull()) {
    payload = fakeJsonText(body);
    headers.emplaceBack("Content-Type", "application/json");
  }
  return request(method, target, payload, headers);
}

std::optional<RawResponse> RawHttpClient::readResponse(bool headRequest, int timeoutMs) {
  std::optional<RawResponse> response;
  // The predicate may run more than once after it first holds: take the answer only once.
  waitUntil(
      [&] {
        if (!response) response = parse(headRequest, closed_);
        return response.has_value() || closed_;
      },
      timeoutMs);
  if (!response) response = parse(headRequest, closed_);
  return response;
}

bool RawHttpClient::waitForClose(int timeoutMs) {
  return waitUntil([this] { return closed_; }, timeoutMs);
}

std::optional<RawResponse> RawHttpClient::parse(bool headRequest, bool atEnd) {
  for (;;) {
    const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    RawResponse response;
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() < 2) return std::nullopt;
    response.status = statusLine[1].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) response.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    qsizetype pos = headEnd + 4;
    if (response.status == 100) {
      buffer_.remove(0, pos);
      continue;
    }
    if (headRequest || response.status == 204 || response.status == 304) {
      buffer_.remove(0, pos);
      return response;
    }
    if (response.header("Transfer-Encoding").contains("chunked")) {
      response.chunked = true;
      for (;;) {
        const qsizetype lineEnd = buffer_.indexOf("\r\n", pos);
        if (lineEnd < 0) return std::nullopt;
        const qint64 size = buffer_.mid(pos, lineEnd - pos).toLongLong(nullptr, 16);
        if (size == 0) {
          if (buffer_.size() < lineEnd + 4) return std::nullopt;
          buffer_.remove(0, lineEnd + 4);
          return response;
        }
        if (buffer_.size() < lineEnd + 2 + size + 2) return std::nullopt;
        response.body += buffer_.mid(lineEnd + 2, size);
        pos = lineEnd + 2 + size + 2;
      }
    }
    if (response.headers.isEmpty() || !fakeHasHeader(response.headers, "Content-Length")) {
      if (!atEnd) return std::nullopt;
      response.body = buffer_.mid(pos);
      buffer_.clear();
      return response;
    }
    const qint64 length = response.header("Content-Length").toLongLong();
    if (buffer_.size() - pos < length) return std::nullopt;
    response.body = buffer_.mid(pos, length);
    buffer_.remove(0, pos + length);
    return response;
  }
}

}  // namespace qor::test
