// The table from libcurl's results to the client's error kinds, including
// the cases a loopback peer cannot provoke (TLS, DNS, HTTP/2).
#include "lib/net/curl_error_mapping.h"

#include "lib/net/net_errors.h"
#include "tests/lib/net/net_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <variant>

namespace qor::net::detail {
namespace {

using qor::net::test::describe;
using qor::net::test::errorAs;

using Reason = SocketError::Reason;
using Stage = TlsError::Stage;
// Empty tags for the kinds that have no reason or stage to compare; the type alone picks the
// branch in expectKind.
struct IsClient {};
struct IsProtocol {};
struct IsAborted {};
using Expected = std::variant<Reason, Stage, IsClient, IsProtocol, IsAborted>;

// The defaults let a row name just what matters: a row with two values means not connected, no
// errno, no detail text and no redirects.
struct Case {
  CURLcode code;
  Expected expected;
  bool connected = false;
  long osErrno = 0;
  const char* detail = "";
  long redirects = 0;
};

void expectKind(const std::exception_ptr& error, const Expected& expected) {
  // Built first, so that each failure below can say which error really came.
  const std::string text = describe(error).toStdString();
  if (auto reason = std::get_if<Reason>(&expected)) {
    auto e = errorAs<SocketError>(error);
    // A failed ASSERT leaves this helper before the null result is used; the caller's loop still
    // goes on to the next row.
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->reason(), *reason) << text;
  } else if (auto stage = std::get_if<Stage>(&expected)) {
    auto e = errorAs<TlsError>(error);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->stage(), *stage) << text;
  } else if (std::holds_alternative<IsClient>(expected)) {
    EXPECT_TRUE(errorAs<ClientError>(error)) << text;
    // The first check alone would not tell a plain client error from one that is a socket error as
    // well.
    EXPECT_FALSE(errorAs<SocketError>(error)) << text;
  } else if (std::holds_alternative<IsProtocol>(expected)) {
    EXPECT_TRUE(errorAs<HttpProtocolError>(error)) << text;
  } else {
    // Takes what is left, which today is IsAborted. A new alternative in Expected needs a branch
    // of its own above, or it would be checked as an abort.
    EXPECT_TRUE(errorAs<AbortedError>(error)) << text;
  }
}

TEST(CurlErrorMapping, EveryResultMapsToItsKind) {
  // The code alone does not settle the kind, so some codes appear several times.
  // CURLE_OPERATION_TIMEDOUT is ConnectTimeout before the connection stands and Other after it.
  // CURLE_SEND_FAIL_REWIND is ClosedEarly without a redirect but a client error after one.
  // CURLE_RECV_ERROR is a reset with ECONNRESET, and a protocol error when the detail text tells
  // of broken chunked encoding.
  const Case cases[] = {
      // Refused before any I/O.
      {CURLE_URL_MALFORMAT, IsClient{}},
      {CURLE_UNSUPPORTED_PROTOCOL, IsClient{}},
      {CURLE_UNSUPPORTED_PROTOCOL, IsClient{}, true, 0, "Protocol \"ftp\" not supported or disabled in libcurl", 1},
      // A failed connect is a socket error, also when it times out; never an abort.
      {CURLE_COULDNT_RESOLVE_HOST, Reason::ConnectFailed},
      {CURLE_COULDNT_RESOLVE_PROXY, Reason::ConnectFailed},
      {CURLE_COULDNT_CONNECT, Reason::ConnectFailed, false, ECONNREFUSED},
      {CURLE_COULDNT_CONNECT, Reason::ConnectFailed, false, ENETUNREACH},
      {CURLE_OPERATION_TIMEDOUT, Reason::ConnectTimeout, false, ETIMEDOUT},
      {CURLE_OPERATION_TIMEDOUT, Reason::Other, true},
      // The connection broke.
      {CURLE_RECV_ERROR, Reason::ConnectionReset, true, ECONNRESET},
      {CURLE_SEND_ERROR, Reason::ConnectionReset, true, EPIPE},
      {CURLE_GOT_NOTHING, Reason::ClosedEarly, true},
      {CURLE_PARTIAL_FILE, Reason::ClosedEarly, true},
      {CURLE_SEND_FAIL_REWIND, Reason::ClosedEarly, true},
      {CURLE_SEND_FAIL_REWIND, IsClient{}, true, 0, "", 1},
      // The peer broke HTTP.
      {CURLE_WEIRD_SERVER_REPLY, IsProtocol{}, true},
      {CURLE_UNSUPPORTED_PROTOCOL, IsProtocol{}, true, 0, "Unsupported HTTP version in response"},
      {CURLE_UNSUPPORTED_PROTOCOL, IsProtocol{}, true, 0, "Received HTTP/0.9 when not allowed"},
      {CURLE_RECV_ERROR, IsProtocol{}, true, 0, "Illegal or missing hexadecimal sequence in chunked-encoding"},
      {CURLE_HTTP2, IsProtocol{}, true},
      {CURLE_HTTP2_STREAM, IsProtocol{}, true},
      {CURLE_BAD_CONTENT_ENCODING, IsProtocol{}, true},
      // TLS.
      {CURLE_SSL_CONNECT_ERROR, Stage::Handshake},
      {CURLE_SSL_CIPHER, Stage::Handshake},
      {CURLE_PEER_FAILED_VERIFICATION, Stage::Certificate},
      {CURLE_SSL_CACERT_BADFILE, Stage::Certificate},
      {CURLE_SSL_PINNEDPUBKEYNOTMATCH, Stage::Certificate},
      {CURLE_SSL_CERTPROBLEM, Stage::Other},
      // Ours.
      {CURLE_ABORTED_BY_CALLBACK, IsAborted{}, true},
      {CURLE_TOO_MANY_REDIRECTS, IsClient{}, true, 0, "", 5},
      {CURLE_READ_ERROR, IsClient{}, true},
      {CURLE_OUT_OF_MEMORY, IsClient{}},
      {CURLE_LOGIN_DENIED, IsClient{}},
  };
  for (const Case& c : cases) {
    // All rows fail on the same lines of expectKind, so the trace names the row. An unset detail
    // is an empty string and not null, which keeps it printable here.
    SCOPED_TRACE(testing::Message() << curl_easy_strerror(c.code) << " connected " << c.connected << " detail "
                                    << c.detail);
    CurlFailure f;
    f.code = c.code;
    f.url = QUrl(QStringLiteral("https://abc.example.co/rest/v1/t?token=secret"));
    f.connected = c.connected;
    f.osErrno = c.osErrno;
    f.detail = c.detail;
    f.redirectCount = c.redirects;
    // The error is returned as an exception_ptr and not thrown, so it can be inspected without a
    // try block.
    auto error = mapCurlError(f);
    expectKind(error, c.expected);
    // The URL goes into the text without its query.
    EXPECT_FALSE(describe(error).contains(QStringLiteral("secret")));
  }
  // A CurlFailure left at its defaults gives a null pointer, which stands for no error.
  EXPECT_EQ(mapCurlError(CurlFailure{}), nullptr);
}

TEST(CurlErrorMapping, MessagesSayWhatBrokeInTheUsualWords) {
  // Sets the code, URL and errno and leaves the other fields at their defaults. The result is
  // dereferenced at once, so this helper is meant for codes that map to an Error.
  auto message = [](CURLcode code, long osErrno = 0) {
    CurlFailure f;
    f.code = code;
    f.url = QUrl(QStringLiteral("https://abc.example.co/x"));
    f.osErrno = osErrno;
    return errorAs<Error>(mapCurlError(f))->message();
  };
  // The errno decides the wording: refused here, and reset by peer for ECONNRESET below.
  EXPECT_EQ(message(CURLE_COULDNT_CONNECT, ECONNREFUSED), "Connection refused");
  // The host in the text comes from the URL of the failure, without scheme or path.
  EXPECT_EQ(message(CURLE_COULDNT_RESOLVE_HOST), "Failed host lookup: 'abc.example.co'");
  EXPECT_EQ(message(CURLE_RECV_ERROR, ECONNRESET), "Connection reset by peer");
  // No errno is given here, so the wording has to come from the result code itself.
  EXPECT_EQ(message(CURLE_OPERATION_TIMEDOUT), "Connection timed out");
  EXPECT_EQ(message(CURLE_GOT_NOTHING), "Connection closed before full header was received");
  EXPECT_EQ(message(CURLE_TOO_MANY_REDIRECTS), "Redirect limit exceeded");
}

}  // namespace
}  // namespace qor::net::detail
