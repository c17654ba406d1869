#pragma once

#include "lib/base/error.h"

#include <QUrl>

namespace qor::net {

// A failure of the HTTP client itself (bad URL, closed client, ...). HTTP error
// statuses are answers, not failures, and never become one of these.
class ClientError : public Error {
 public:
  explicit ClientError(QString message, QUrl url = {});
  const QUrl& url() const { return url_; }
  QString toString() const override;

 protected:
  ClientError(QString kind, QString message, QUrl url);

 private:
  QUrl url_;
};

// The client was closed; every later or interrupted transfer fails with this.
class ClosedClientError : public ClientError {
 public:
  explicit ClosedClientError(QUrl url = {});
};

// The socket-error form of a client error: the connection could not be made
// or broke. A failed connect is a socket error, never an abort.
class SocketError : public ClientError {
 public:
  enum class Reason { ConnectFailed, ConnectTimeout, ConnectionReset, ClosedEarly, Other };
  SocketError(Reason reason, QString message, QUrl url = {});
  Reason reason() const { return reason_; }
  QString toString() const override;

 private:
  Reason reason_;
};

// The peer broke the HTTP protocol (malformed status line, bad chunking, ...).
class HttpProtocolError : public Error {
 public:
  explicit HttpProtocolError(QString message, QUrl url = {});
  const QUrl& url() const { return url_; }

 private:
  QUrl url_;
};

// TLS failed: during the handshake, on the certificate, or otherwise.
class TlsError : public Error {
 public:
  enum class Stage { Handshake, Certificate, Other };
  TlsError(Stage stage, QString message);
  Stage stage() const { return stage_; }

 private:
  Stage stage_;
};

// The caller aborted the request.
class AbortedError : public Error {
 public:
  explicit AbortedError(QUrl url = {});
};

}  // namespace qor::net
