// The fake backend's HTTP layer: parsing, keep-alive, framing, request records.
#include "tests/lib/backend/fake_backend_test_client.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_http_parser.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QWebSocket>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Checks how the fake backend reads and answers HTTP, at two levels. The parser tests feed bytes
// straight into a FakeHttpParser and drain it with next() and take(). The fixture tests talk to a
// listening FakeBackend through RawHttpClient, then compare both the reply and the request records
// the backend kept. Each fixture test gets its own backend, so connection ids and counts start
// afresh.
TEST(FakeHttpParserTest, ReadsPipelinedRequestsFedOneByteAtATime) {
  // Three kinds of framing back to back: a Content-Length body, a chunked body with an extension
  // and a trailer, and no body. One byte miscounted in a request would spoil the request line
  // after it.
  const QByteArray wire =
      "POST /a?x=1&y=a%20b+c HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello"
      "PUT /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nX-Trailer: t\r\n\r\n"
      "GET /c HTTP/1.1\r\n\r\n";
  FakeHttpParser parser;
  QList<FakeRequest> got;
  // Single bytes put a split at every position, also between CR and LF and inside a chunk size.
  // The parser is drained after each byte, so a request must come out once its last byte is in.
  for (char c : wire) {
    parser.feed(QByteArray(1, c));
    while (parser.next() == FakeHttpParser::Result::Request) got.append(parser.take());
  }
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/a");
  EXPECT_EQ(got[0].rawQuery, "x=1&y=a%20b+c");
  EXPECT_EQ(got[0].queryValue(u"y"), "a b c");
  // QUrlQuery does not read "+" as a space by itself, so this holds only if the plus was replaced
  // before the query was built. rawQuery keeps the original spelling.
  EXPECT_EQ(got[0].query.queryItemValue("y", QUrl::FullyDecoded), "a b c");
  EXPECT_EQ(got[0].body, "hello");
  // The chunks of 3 and 2 bytes join to "abcde"; neither the ";ext=1" extension nor the trailer
  // may leak into the body.
  EXPECT_EQ(got[1].body, "abcde");
  EXPECT_EQ(got[2].method, "GET");
  EXPECT_TRUE(got[2].body.isEmpty());
  EXPECT_TRUE(parser.idle());
}

TEST(FakeHttpParserTest, RejectsBadInputWithTheStatusToAnswer) {
  struct Case {
    const char* name;
    QByteArray wire;
    int status;
  };
  // Some inputs are unfinished, yet must fail without waiting for more. The last has 71680 header
  // bytes and no closing blank line, so 431 comes from size alone. In "1\r\nabX" the chunk is "a",
  // and "bX" stands where CRLF must be.
  const QList<Case> cases = {
      {"request line", "GARBAGE\r\n\r\n", 400},
      {"version", "GET / HTTP/2.0\r\n\r\n", 400},
      {"header without colon", "GET / HTTP/1.1\r\nBroken header\r\n\r\n", 400},
      {"folded header", "GET / HTTP/1.1\r\nA: b\r\n  c\r\n\r\n", 400},
      {"conflicting lengths", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n", 400},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413},
      {"bad chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"chunk without CRLF", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabX", 400},
      {"unknown coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 400},
      {"head too large", "GET / HTTP/1.1\r\nA: " + QByteArray(70 * 1024, 'a'), 431},
  };
  for (const Case& c : cases) {
    FakeHttpParser parser;
    parser.feed(c.wire);
    EXPECT_EQ(parser.next(), FakeHttpParser::Result::Error) << c.name;
    EXPECT_EQ(parser.errorStatus(), c.status) << c.name;
  }
}

TEST(FakeHttpParserTest, SurvivesRandomBytes) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  QRandomGenerator random(42);
  const QByteArray alphabet =
      "GET POST / HTTP/1.1\r\n:Content-Length: 5Transfer-Encoding: chunked0123456789abcdef;\r\n";
  for (int round = 0; round < 300; ++round) {
    FakeHttpParser parser;
    for (int part = 0; part < 20; ++part) {
      QByteArray bytes;
      // The upper bound is exclusive: 1 to 39 bytes a part, at most 780 bytes a round.
      const int n = random.bounded(1, 40);
      for (int i = 0; i < n; ++i) {
        bytes += random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(int(alphabet.size()))];
      }
      parser.feed(bytes);
      // Declared outside the loop because the value that ends it is needed afterwards, to tell an
      // error from a mere lack of bytes.
      FakeHttpParser::Result result;
      while ((result = parser.next()) == FakeHttpParser::Result::Request) parser.take();
      if (result == FakeHttpParser::Result::Error) break;
    }
  }
  // No output is compared; the test passes when every round ends without a crash or a hang.
  SUCCEED();
}

class FakeBackendHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.listen());
    // One handler serves GET and POST, and its path works as a prefix: /echo/one and /echo/two
    // both land here.
    backend.onRoute("", "/echo", [](const FakeRequest& r) {
      return FakeReply::json(QJsonObject{{"method", QString::fromUtf8(r.method)}, {"body", QString::fromUtf8(r.body)}});
    });
  }
  FakeBackend backend;
};

TEST_F(FakeBackendHttpTest, KeepsTheConnectionAliveAndRecordsEachRequest) {
  RawHttpClient client(backend);
  auto first = client.request("GET", "/echo/one?select=id,name&id=eq.5&name=eq.a%2Cb", {},
                              {{"apikey", "key-1"}, {"X-Client-Info", "qor/1.0"}});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  auto second = client.request("POST", "/echo/two", "payload");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->json()["body"].toString(), "payload");
  EXPECT_EQ(backend.connectionCount(), 1);

  RawHttpClient other(backend);
  ASSERT_TRUE(other.request("GET", "/echo/three"));
  EXPECT_EQ(backend.connectionCount(), 2);

  const QList<FakeRequest> all = backend.requests();
  ASSERT_EQ(all.size(), 3);
  // Ids count up from 1. The first client's two requests share id 1, which shows the connection
  // was reused; the second client gets 2.
  EXPECT_EQ(all[0].connectionId, 1);
  EXPECT_EQ(all[1].connectionId, 1);
  EXPECT_EQ(all[2].connectionId, 2);
  EXPECT_EQ(all[0].header("APIKEY"), "key-1");
  // The raw query keeps "%2C", while queryItems holds the decoded "eq.a,b". Only the raw form can
  // tell an encoded comma from a separating one.
  EXPECT_EQ(all[0].rawQuery, "select=id,name&id=eq.5&name=eq.a%2Cb");
  const QList<QPair<QString, QString>> expected = {{"select", "id,name"}, {"id", "eq.5"}, {"name", "eq.a,b"}};
  EXPECT_EQ(all[0].queryItems, expected);
  // The path is matched as a prefix: "/echo/t" finds two and three, but not one.
  EXPECT_EQ(backend.requestsTo("/echo/t").size(), 2);
  EXPECT_EQ(backend.lastRequest().path, "/echo/three");
  backend.clearRequests();
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(FakeBackendHttpTest, AnswersExpectContinueAndReadsAChunkedBody) {
  RawHttpClient client(backend);
  client.sendRaw("POST /echo HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nTransfer-Encoding: chunked\r\n\r\n");
  // The body is held back until the interim answer arrives. A backend that waited for the body
  // first would leave both sides waiting.
  ASSERT_TRUE(waitUntil([&] { return client.pending().startsWith("HTTP/1.1 100 Continue\r\n\r\n"); }));
  client.sendRaw("4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n");
  auto reply = client.readResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(backend.lastRequest().body, "abcdefg");
}

TEST_F(FakeBackendHttpTest, AnswersGarbageWith400AndKeepsServing) {
  RawHttpClient bad(backend);
  bad.sendRaw("\x01\x02 nonsense \xff\r\n\r\n");
  auto reply = bad.readResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  // Once a head cannot be parsed, the start of the next request is unknown, so the connection has
  // to end.
  EXPECT_TRUE(bad.waitForClose());

  RawHttpClient good(backend);
  auto ok = good.request("GET", "/echo");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
}

TEST_F(FakeBackendHttpTest, HeadCarriesTheLengthButNoBodyAndCloseIsHonoured) {
  backend.setTable("t", QJsonArray{QJsonObject{{"id", 1}}});
  RawHttpClient client(backend);
  auto get = client.request("GET", "/rest/v1/t");
  auto head = client.request("HEAD", "/rest/v1/t");
  ASSERT_TRUE(get && head);
  // toInt() gives 0 for a missing header, so the check needs a GET body that is not empty, which
  // the table row provides.
  EXPECT_EQ(head->header("Content-Length").toInt(), get->body.size());
  EXPECT_TRUE(head->body.isEmpty());
  auto last = client.request("GET", "/echo", {}, {{"Connection", "close"}});
  ASSERT_TRUE(last);
  EXPECT_EQ(last->header("Connection"), "close");
  EXPECT_TRUE(client.waitForClose());
}

TEST_F(FakeBackendHttpTest, StreamsChunkedAnswers) {
  backend.onRoute("GET", "/stream", [](const FakeRequest&) {
    FakeReply reply;
    reply.chunks = {"one,", "two,", "three"};
    reply.chunkIntervalMs = 1;
    return std::optional<FakeReply>(reply);
  });
  RawHttpClient client(backend);
  auto reply = client.request("GET", "/stream");
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->chunked);
  EXPECT_EQ(reply->body, "one,two,three");
  // The connection stays usable after a streamed answer.
  ASSERT_TRUE(client.request("GET", "/echo"));
  EXPECT_EQ(backend.connectionCount(), 1);
}

TEST_F(FakeBackendHttpTest, ClosesIdleKeepAliveConnectionsOnRequest) {
  RawHttpClient client(backend);
  ASSERT_TRUE(client.request("GET", "/echo"));
  EXPECT_EQ(backend.openConnectionCount(), 1);
  backend.closeIdleConnections();
  EXPECT_TRUE(client.waitForClose());
  // Polled, because the client may see the close before the backend has updated its own count.
  EXPECT_TRUE(waitUntil([&] { return backend.openConnectionCount() == 0; }));
}

TEST_F(FakeBackendHttpTest, HandsWebsocketUpgradesToTheRealtimeServerUnread) {
  QWebSocket socket;
  bool connected = false;
  QObject::connect(&socket, &QWebSocket::connected, &socket, [&] { connected = true; });
  QUrl url = backend.url();
  url.setScheme(QStringLiteral("ws"));
  url.setPath(QStringLiteral("/realtime/v1/websocket"));
  url.setQuery(QStringLiteral("apikey=key-1&vsn=1.0.0"));
  socket.open(url);
  ASSERT_TRUE(waitUntil([&] { return connected; }));
  EXPECT_EQ(backend.realtime().connectionCount(), 1);
  // The socket counts in both places: the HTTP layer accepted and recorded the upgrade request,
  // and the realtime server then took the connection over.
  EXPECT_EQ(backend.connectionCount(), 1);
  EXPECT_EQ(backend.lastRequest().path, "/realtime/v1/websocket");
  EXPECT_EQ(backend.lastRequest().queryValue(u"apikey"), "key-1");

  // Plain HTTP still works beside it.
  RawHttpClient client(backend);
  ASSERT_TRUE(client.request("GET", "/echo"));
  socket.close();
}

TEST_F(FakeBackendHttpTest, UnknownPathsAnswer404) {
  RawHttpClient client(backend);
  auto reply = client.request("GET", "/nowhere");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
}

}  // namespace
}  // namespace qor::test
