#pragma once

#include "lib/net/http_types.h"

#include <chrono>
#include <functional>
#include <memory>

namespace qor::net {

namespace detail {
class CurlMultiDriver;
}

struct CurlClientOptions {
  // A kept-alive connection idle for longer is not used again.
  std::chrono::milliseconds idleTimeout{55000};
  // Requests beyond this wait for a connection to the same host to free up.
  int maxConnectionsPerHost = 32;
  // For TCP and, on https, the TLS handshake; its expiry is a SocketError (ConnectTimeout).
  std::chrono::milliseconds connectTimeout{12000};
};

// Loads libcurl (and its thirty-odd dependencies) on a thread of its own, so
// that the first request of start-up finds it loaded while the main thread
// went on building the window. Safe to call more than once.
void preloadCurlInBackground();

// Transfers started and not yet ended, over every client of the process
// (tests, diagnostics): a test on virtual time waits for the replies on their
// way before it moves time on, since on a real clock a reply from the same
// machine arrives long before any of the app's timers is due.
int transfersInProgress();

// The socket HTTP client: libcurl's multi interface driven from the Qt event
// loop of the thread that made it (the UI thread). One client is one
// connection pool; connections are kept alive, and HTTP/2 is used where a
// TLS server offers it.
//
// send() gives the response as soon as the final status and headers are in
// (interim 1xx answers and followed redirects are skipped); the body then
// streams into the response's BodyStream. Cancelling that stream aborts the
// transfer. Request headers go out exactly as given: libcurl adds none of its
// defaults beyond Host and the body's framing (Content-Length,
// Transfer-Encoding, the multipart Content-Type).
//
// A body generator or device is read while libcurl is working; what it asks
// of the client meanwhile (a send, a close) waits for the next turn of the
// event loop.
//
// A request goes on the wire once: libcurl's own resend of a request whose
// kept-alive connection turned out to be dead before any answer came is
// refused for every method, GET included. The request fails with the
// dropped connection (SocketError) and the caller's retry rules decide.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlClientOptions options = {});
  // Without a close first, every transfer still running fails with
  // ClosedClientError (from the event loop). After close(false) the graceful
  // close runs on to its end: bodies in progress finish, then onClosed runs.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Fails with ClientError before any I/O for a URL that is not absolute
  // http or https with a host, and for a malformed method or header field.
  QCoro::Task<HttpResponse> send(HttpRequest request) override;
  // `onClosed` never runs inside close(): with force, transfers fail with
  // ClosedClientError at once and onClosed follows from the event loop;
  // without, it runs when the last transfer has ended and the connections
  // are closed (from the event loop when none was running).
  void close(bool force = false, std::function<void()> onClosed = {}) override;

  bool isClosed() const { return closed_; }
  const CurlClientOptions& options() const { return options_; }
  // Transfers started and not yet ended (tests, diagnostics).
  int activeTransfers() const;

 private:
  CurlClientOptions options_;
  detail::CurlMultiDriver& driver();

  std::shared_ptr<detail::CurlMultiDriver> driver_;
  bool closed_ = false;
};

}  // namespace qor::net
