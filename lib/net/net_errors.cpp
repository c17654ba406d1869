/*
 * Builds the network layer's exceptions, each handing a kind name and a message to the shared
 * Error base. Client errors keep their URL apart and append it only in toString(), so message()
 * stays without it. An abort instead writes the URL into its message.
 */
#include "lib/net/net_errors.h"

namespace qor::net {

namespace {
// An empty URL adds nothing, so errors raised without one read normally.
QString withUri(QString text, const QUrl& url) {
  if (url.isEmpty()) return text;
  // Only scheme, host and path: a query may carry values that are not ours to log.
  return text + QStringLiteral(", uri=") +
         url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QString tlsKind(TlsError::Stage stage) {
  switch (stage) {
    case TlsError::Stage::Handshake:
      return QStringLiteral("HandshakeException");
    case TlsError::Stage::Certificate:
      return QStringLiteral("CertificateException");
    case TlsError::Stage::Other:
      break;
  }
  // Reached by Other, which leaves the switch through its break.
  return QStringLiteral("TlsException");
}
}  // namespace

ClientError::ClientError(QString message, QUrl url)
    : ClientError(QStringLiteral("ClientException"), std::move(message), std::move(url)) {}

ClientError::ClientError(QString kind, QString message, QUrl url)
    : Error(std::move(kind), std::move(message)), url_(std::move(url)) {}

QString ClientError::toString() const {
  return withUri(Error::toString(), url_);
}

ClosedClientError::ClosedClientError(QUrl url)
    : ClientError(QStringLiteral("HTTP request failed. Client is already closed."), std::move(url)) {}

SocketError::SocketError(Reason reason, QString message, QUrl url)
    : ClientError(QStringLiteral("SocketException"), std::move(message), std::move(url)), reason_(reason) {}

QString SocketError::toString() const {
  // Starts from message() and not from the base toString(), so that the text carries this combined
  // prefix.
  return withUri(QStringLiteral("ClientException with SocketException: ") + message(), url());
}

HttpProtocolError::HttpProtocolError(QString message, QUrl url)
    : Error(QStringLiteral("HttpException"), std::move(message)), url_(std::move(url)) {}

TlsError::TlsError(Stage stage, QString message) : Error(tlsKind(stage), std::move(message)), stage_(stage) {}

// The class stores no URL, so the message is the one place that can name it.
AbortedError::AbortedError(QUrl url)
    : Error(QStringLiteral("RequestAbortedException"),
            QStringLiteral("Request aborted") +
                (url.isEmpty() ? QString() : QStringLiteral(", uri=") + url.toString(QUrl::RemoveQuery))) {}

}  // namespace qor::net
