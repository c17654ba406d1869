// How the socket HTTP client fails: refused and broken connections, broken
// HTTP, and requests refused before any I/O.
#include "lib/net/curl_http_client.h"

#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/lib/net/net_test_support.h"
#include "tests/lib/net/scripted_tcp_peer.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qor::net {
namespace {

using qor::test::PeerExchange;
using qor::test::ScriptedTcpPeer;
using namespace qor::net::test;

// The peer is declared before the client, so the client is destroyed first, while the peer still
// exists. GoogleTest builds a new fixture for each test, so request and connection counts start
// from zero.
class CurlHttpClientFailureTest : public ::testing::Test {
 protected:
  // Goes through fetch(), so an error raised while reading the body counts as much as one raised
  // by send(). The result is null when nothing was thrown.
  std::exception_ptr failureOf(HttpRequest request) { return errorOf(fetch(&client, std::move(request))); }
  std::exception_ptr failureOfGet(const QString& path) { return failureOf(HttpRequest::plain("GET", peer.url(path))); }

  ScriptedTcpPeer peer;
  CurlHttpClient client;
};

// Checks the type before the reason: the ASSERT leaves this function when the error is of another
// type, so e->reason() is not reached with a null e.
void expectSocketError(const std::exception_ptr& error, SocketError::Reason reason) {
  auto e = errorAs<SocketError>(error);
  ASSERT_TRUE(e) << describe(error).toStdString();
  EXPECT_EQ(e->reason(), reason) << describe(error).toStdString();
}

TEST_F(CurlHttpClientFailureTest, RefusedConnectionIsASocketError) {
  quint16 closedPort = 0;
  {
    // Port 0 asks the system for a free port. The number has to be read while the server listens;
    // the closing brace then destroys the server, so nothing listens there and the connect is
    // refused instead of timing out.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    closedPort = s.serverPort();
  }
  QUrl url(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort));
  auto error = failureOf(HttpRequest::plain("GET", url));
  expectSocketError(error, SocketError::Reason::ConnectFailed);
  EXPECT_EQ(errorAs<SocketError>(error)->message(), "Connection refused");
}

TEST_F(CurlHttpClientFailureTest, ConnectionThatEndsBeforeTheHeadersIsASocketError) {
  struct Case {
    const char* name;
    std::function<void(PeerExchange&)> act;
    SocketError::Reason reason;
  };
  const Case cases[] = {
      {"closed at once", [](PeerExchange& ex) { ex.close(); }, SocketError::Reason::ClosedEarly},
      {"reset at once", [](PeerExchange& ex) { ex.reset(); }, SocketError::Reason::ConnectionReset},
      {"closed within the headers",
       [](PeerExchange& ex) {
         // The status line has arrived here, but the blank line that ends the headers has not, so
         // there is no response to hand out. The expected reason is the same as for a close
         // without one byte sent.
         ex.write("HTTP/1.1 200 OK\r\nContent-Le");
         ex.close();
       },
       SocketError::Reason::ClosedEarly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.setHandler([&c](std::shared_ptr<PeerExchange> ex) { c.act(*ex); });
    expectSocketError(failureOfGet("/drop"), c.reason);
  }
}

TEST_F(CurlHttpClientFailureTest, ConnectionThatDropsMidBodyFailsTheBodyStream) {
  struct Case {
    const char* name;
    QByteArray sent;
  };
  // Two ways a body can be seen to be cut short: 4 of the 10 promised bytes, and one complete
  // 4-byte chunk without the zero-length chunk that ends a chunked body.
  const Case cases[] = {
      {"short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd"},
      {"chunked, unterminated", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<PeerExchange> held;
    peer.setHandler([&](std::shared_ptr<PeerExchange> ex) {
      ex->write(c.sent);
      held = ex;
    });
    // Calls send() rather than fetch(), since the response is due at its headers. The first chunk
    // is read before the close, so status 200 and "abcd" are still delivered and the error has to
    // come from the next read.
    auto response = await(client.send(HttpRequest::plain("GET", peer.url("/file"))));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(await(nextChunk(response.body)), "abcd");
    held->close();
    auto error = errorOf(nextChunk(response.body));
    expectSocketError(error, SocketError::Reason::ClosedEarly);
    EXPECT_EQ(errorAs<SocketError>(error)->message(), "Connection closed while receiving data");
  }
}

TEST(CurlHttpClientResend, ADeadKeptAliveConnectionIsNeverResentByLibcurl) {
  for (const QByteArray& method : {QByteArray("GET"), QByteArray("HEAD"), QByteArray("POST"), QByteArray("DELETE")}) {
    SCOPED_TRACE(method.toStdString());
    // A new peer and client for each method, so the request count starts at zero and "/first"
    // opens the connection that "/second" then finds idle.
    ScriptedTcpPeer peer;
    CurlHttpClient client;
    // The kept-alive connection dies under the second request, before any answer.
    peer.setHandler([&peer](std::shared_ptr<PeerExchange> ex) {
      // The count includes the request being handled: "/first" makes it 1 and is answered,
      // "/second" makes it 2 and is dropped. A resend would make it 3 and get a 200, so both the
      // missing error and the count would show it.
      if (peer.requests().size() == 2) return ex->close();
      ex->write(ScriptedTcpPeer::response(200));
    });
    await(fetch(&client, HttpRequest::plain("GET", peer.url("/first"))));
    auto error = errorOf(fetch(&client, HttpRequest::plain(method, peer.url("/second"), {})));
    // Sent once; the dropped connection reaches the caller, whose rules decide.
    expectSocketError(error, SocketError::Reason::ClosedEarly);
    EXPECT_EQ(peer.requests().size(), 2);
    // The pool is still usable: the next request gets a fresh connection.
    EXPECT_FALSE(errorOf(fetch(&client, HttpRequest::plain("GET", peer.url("/third")))));
    EXPECT_EQ(peer.requests().size(), 3);
  }
}

TEST_F(CurlHttpClientFailureTest, BrokenHttpIsAProtocolError) {
  const QByteArray replies[] = {
      "HTTP/1.1 abc OK\r\n\r\n",                       // status code not a number
      "SMTP ready\r\n\r\n",                            // no status line at all
      "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n",  // unreadable length
  };
  for (const QByteArray& reply : replies) {
    SCOPED_TRACE(reply.toStdString());
    peer.replyWith(reply);
    auto error = failureOfGet("/weird");
    EXPECT_TRUE(errorAs<HttpProtocolError>(error)) << describe(error).toStdString();
  }
}

TEST_F(CurlHttpClientFailureTest, BrokenChunkingFailsTheBodyAsAProtocolError) {
  // The first chunk is valid, 3 bytes "abc", but "zz" is not a hexadecimal size. The headers are
  // fine, so send() succeeds and the error surfaces in readRest().
  peer.replyWith("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nzz\r\n");
  auto response = await(client.send(HttpRequest::plain("GET", peer.url("/chunks"))));
  auto error = errorOf(readRest(response.body));
  EXPECT_TRUE(errorAs<HttpProtocolError>(error)) << describe(error).toStdString();
}

TEST_F(CurlHttpClientFailureTest, BadRequestsFailBeforeAnyIo) {
  auto at = [this](const QString& path) { return peer.url(path); };
  auto withHeader = [&](QByteArray name, QByteArray value) {
    return HttpRequest::plain("GET", at("/x"), {}, {{std::move(name), std::move(value)}});
  };
  HttpRequest multipart;
  multipart.method = "POST";
  multipart.url = at("/x");
  multipart.kind = HttpRequest::Kind::Multipart;
  multipart.parts = {{"f", "data", "a.txt", "text/plain\r\nX-Injected: 1"}};

  struct Case {
    const char* name;
    HttpRequest request;
  };
  // The ftp URL names the peer's own port, so even a connection attempt under the wrong scheme
  // would be counted below.
  const Case cases[] = {
      {"ftp scheme", HttpRequest::plain("GET", QUrl(QStringLiteral("ftp://127.0.0.1:%1/x").arg(peer.port())))},
      {"file scheme", HttpRequest::plain("GET", QUrl(QStringLiteral("file:///etc/passwd")))},
      {"relative URL", HttpRequest::plain("GET", QUrl(QStringLiteral("/rest/v1/teams")))},
      {"no host", HttpRequest::plain("GET", QUrl(QStringLiteral("http:///x")))},
      {"empty URL", HttpRequest::plain("GET", QUrl())},
      {"method with a space", HttpRequest::plain("GE T", at("/x"))},
      {"line break in a value", withHeader("X-A", "1\r\nHost: evil")},
      {"line break in a name", withHeader("X-A\r\nHost", "evil")},
      {"colon in a name", withHeader("X:A", "1")},
      {"line break in a multipart type", multipart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto error = failureOf(c.request);
    EXPECT_TRUE(errorAs<ClientError>(error)) << describe(error).toStdString();
    EXPECT_FALSE(errorAs<SocketError>(error)) << describe(error).toStdString();
    // The values are never quoted back.
    EXPECT_FALSE(describe(error).contains(QStringLiteral("evil")));
  }
  // Lets pending connections reach the peer before they are counted; without it a count of 0 could
  // just mean that the event loop had not run yet.
  qor::test::pumpEvents();
  EXPECT_EQ(peer.connectionCount(), 0);
}

TEST_F(CurlHttpClientFailureTest, ErrorsAndLogsNeverCarryHeadersOrBodies) {
  LogCapture logs;
  peer.setHandler([](std::shared_ptr<PeerExchange> ex) {
    // Promises 50 bytes but sends the 12 of "reply-secret", so the request fails after the peer
    // has sent both the cookie and part of the body.
    ex->write("HTTP/1.1 200 OK\r\nSet-Cookie: session=reply-secret\r\nContent-Length: 50\r\n\r\nreply-secret");
    ex->close();
  });
  auto r = HttpRequest::plain("POST", peer.url("/auth/v1/token?grant_type=password&x=query-secret"),
                              R"({"password":"body-secret"})", {{"Authorization", "Bearer header-secret"}});
  auto error = failureOf(r);
  ASSERT_TRUE(error);
  const QString text = describe(error);
  for (const char* secret : {"reply-secret", "query-secret", "body-secret", "header-secret"}) {
    EXPECT_FALSE(text.contains(QLatin1String(secret))) << text.toStdString();
    for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
  }
}

#ifdef Q_OS_LINUX
// A listening socket whose accept queue is full drops further handshakes, so
// a connect to it hangs until the client gives up.
class FullListenQueue {
 public:
  // The order matters: bind() with port 0 lets the system pick a port, listen() opens the queue,
  // getsockname() reads the chosen port back into a, and the filler then connects to that same
  // address.
  FullListenQueue() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 0);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // On Linux a backlog of 0 still leaves room for one waiting connection. The filler takes that
    // place and keeps it, since accept() is not called, until the destructor closes both sockets.
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ~FullListenQueue() {
    ::close(filler_);
    ::close(listener_);
  }
  quint16 port() const { return port_; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  quint16 port_ = 0;
};

// A connect to the full queue ends in the connect timeout, well before the
// operating system would give up (a couple of minutes of SYN retries); the
// bound leaves a loaded machine room to wake the test late.
void expectConnectTimeout(CurlHttpClient& client, const FullListenQueue& queue) {
  QElapsedTimer elapsed;
  elapsed.start();
  auto error =
      errorOf(client.send(HttpRequest::plain("GET", QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(queue.port())))));
  expectSocketError(error, SocketError::Reason::ConnectTimeout);
  EXPECT_LT(elapsed.elapsed(), 30000);
}

TEST(CurlHttpClientConnectTimeout, ConnectThatTakesTooLongIsASocketError) {
  FullListenQueue queue;
  CurlClientOptions options;
  options.connectTimeout = std::chrono::milliseconds(200);
  CurlHttpClient client(options);
  expectConnectTimeout(client, queue);
}

// The pool's timer outlives a finished request and serves the next one's
// timeout when that falls later; the timeout still comes.
TEST(CurlHttpClientConnectTimeout, AConnectAfterAnAnsweredRequestStillTimesOut) {
  ScriptedTcpPeer peer;
  peer.setHandler([](std::shared_ptr<PeerExchange> ex) { ex->write(ScriptedTcpPeer::response(200)); });
  FullListenQueue queue;
  CurlClientOptions options;
  options.connectTimeout = std::chrono::milliseconds(300);
  CurlHttpClient client(options);
  // This request must succeed, so that the client has finished one before the connect that hangs.
  // The queue listens on another port than the peer, so the kept-alive connection cannot serve the
  // next request.
  EXPECT_FALSE(errorOf(fetch(&client, HttpRequest::plain("GET", peer.url("/first")))));
  expectConnectTimeout(client, queue);
}
#endif

}  // namespace
}  // namespace qor::net
