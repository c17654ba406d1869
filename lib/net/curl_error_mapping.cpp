#include "lib/net/curl_error_mapping.h"
#include "lib/net/curl_api.h"

#include "lib/net/net_errors.h"

#include <cerrno>
#include <system_error>

namespace qor::net::detail {

namespace {

using Reason = SocketError::Reason;

QString osText(long osErrno, const char* fallback) {
  if (osErrno == 0) return QString::fromLatin1(fallback);
  return QString::fromStdString(std::system_category().message(static_cast<int>(osErrno)));
}

template <class E, class... Args>
std::exception_ptr make(Args&&... args) {
  return std::make_exception_ptr(E(std::forward<Args>(args)...));
}

std::exception_ptr socket(Reason reason, QString message, const QUrl& url) {
  return make<SocketError>(reason, std::move(message), url);
}

std::exception_ptr protocol(const char* message, const QUrl& url) {
  return make<HttpProtocolError>(QString::fromLatin1(message), url);
}

std::exception_ptr client(const char* message, const QUrl& url) {
  return make<ClientError>(QString::fromLatin1(message), url);
}

}  // namespace

std::exception_ptr mapCurlError(const CurlFailure& f) {
  const QUrl& url = f.url;
  switch (f.code) {
    case CURLE_OK:
      return {};

    // Refused before anything went out; the client checks URLs itself, so
    // these mostly come from a redirect target.
    case CURLE_URL_MALFORMAT:
      return client("Invalid URL", url);
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Also what libcurl says about a status line it cannot read (or none:
      // HTTP/0.9); a redirect to another scheme names the scheme instead.
      if (f.connected && !f.detail.startsWith("Protocol \"")) return protocol("Invalid HTTP response", url);
      return client("Unsupported scheme", url);

    // The connection could not be made.
    case CURLE_COULDNT_RESOLVE_HOST:
      return socket(Reason::ConnectFailed, QStringLiteral("Failed host lookup: '%1'").arg(url.host()), url);
    case CURLE_COULDNT_RESOLVE_PROXY:
      return socket(Reason::ConnectFailed, QStringLiteral("Failed proxy lookup"), url);
    case CURLE_COULDNT_CONNECT:
    case CURLE_INTERFACE_FAILED:
    case CURLE_QUIC_CONNECT_ERROR:
      return socket(Reason::ConnectFailed, osText(f.osErrno, "Connection failed"), url);
    case CURLE_PROXY:
      return socket(Reason::ConnectFailed, QStringLiteral("Proxy handshake failed"), url);
    case CURLE_OPERATION_TIMEDOUT:
      // No overall time limit is set, so this is the connect timeout (TCP and TLS).
      if (!f.connected) return socket(Reason::ConnectTimeout, QStringLiteral("Connection timed out"), url);
      return socket(Reason::Other, QStringLiteral("Connection timed out"), url);

    // The connection broke.
    case CURLE_RECV_ERROR:
      // libcurl reports broken chunked framing with this code too.
      if (f.osErrno == 0 && f.detail.contains("chunked-encoding"))
        return protocol("Invalid chunked encoding in the response", url);
      return socket(Reason::ConnectionReset, osText(f.osErrno, "Connection reset by peer"), url);
    case CURLE_SEND_ERROR:
      return socket(Reason::ConnectionReset, osText(f.osErrno, "Connection reset by peer"), url);
    case CURLE_GOT_NOTHING:
      return socket(Reason::ClosedEarly, QStringLiteral("Connection closed before full header was received"), url);
    case CURLE_PARTIAL_FILE:
      return socket(Reason::ClosedEarly, QStringLiteral("Connection closed while receiving data"), url);
    case CURLE_SEND_FAIL_REWIND:
      // Without a redirect, libcurl wanted the body again because a kept-alive
      // connection died under the request.
      if (f.redirectCount == 0)
        return socket(Reason::ClosedEarly, QStringLiteral("Connection closed before full header was received"), url);
      return client("The request body could not be sent again after a redirect", url);
    case CURLE_UNRECOVERABLE_POLL:
    case CURLE_AGAIN:
      return socket(Reason::Other, QStringLiteral("Socket failure"), url);

    // The peer broke HTTP.
    case CURLE_WEIRD_SERVER_REPLY:
      return protocol("Invalid HTTP response", url);
    case CURLE_HTTP2:
      return protocol("HTTP/2 protocol error", url);
    case CURLE_HTTP2_STREAM:
      return protocol("HTTP/2 stream error", url);
    case CURLE_HTTP3:
      return protocol("HTTP/3 protocol error", url);
    case CURLE_BAD_CONTENT_ENCODING:
      return protocol("Invalid content encoding in the response", url);
    case CURLE_RANGE_ERROR:
      return protocol("Invalid range in the response", url);

    // TLS.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
      return make<TlsError>(TlsError::Stage::Handshake, QStringLiteral("TLS handshake failed"));
    case CURLE_PEER_FAILED_VERIFICATION:  // also CURLE_SSL_CACERT
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
      return make<TlsError>(TlsError::Stage::Certificate, QStringLiteral("Certificate verification failed"));
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return make<TlsError>(TlsError::Stage::Other, QStringLiteral("TLS failed"));

    // Ours.
    case CURLE_ABORTED_BY_CALLBACK:
      return make<AbortedError>(url);
    case CURLE_TOO_MANY_REDIRECTS:
      return client("Redirect limit exceeded", url);
    case CURLE_READ_ERROR:
      return client("Failed to read the request body", url);
    case CURLE_WRITE_ERROR:
      return client("Failed to take in the response body", url);
    case CURLE_OUT_OF_MEMORY:
      return client("Out of memory", url);

    default:
      break;
  }
  // libcurl's fixed text for the code; it names no peer data.
  return make<ClientError>(QString::fromLatin1(curlApi().easy_strerror(f.code)), url);
}

}  // namespace qor::net::detail
