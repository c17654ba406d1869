// Requests and responses of the socket HTTP client against a scripted loopback peer.
#include "lib/net/curl_http_client.h"

#include "lib/net/net_errors.h"
#include "tests/lib/net/net_test_support.h"
#include "tests/lib/net/scripted_tcp_peer.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace qor::net {
namespace {

using qor::test::PeerExchange;
using qor::test::ScriptedTcpPeer;
using namespace qor::net::test;

// The client lives for a whole test, so a connection or handle left by one request is there for
// the next; several tests below depend on that. As the peer is declared first, the client is
// destroyed before it.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  QByteArray host() const { return "127.0.0.1:" + QByteArray::number(peer.port()); }

  ScriptedTcpPeer peer;
  CurlHttpClient client;
};

// --- What goes out ---

TEST_F(CurlHttpClientTest, RequestsGoOutExactlyAsGiven) {
  await(fetch(&client, HttpRequest::plain("GET", peer.url("/rest/v1/teams?select=id,name&id=eq.5"), {},
                                          {{"apikey", "k"}, {"X-Client-Info", "qor/1.0"}, {"X-Empty", ""}})));
  await(fetch(&client, HttpRequest::plain("POST", peer.url("/rest/v1/rpc/fn"), R"({"a":1})",
                                          {{"Content-Type", "application/json"}, {"Prefer", "return=minimal"}})));

  // An ASSERT, as the lines below index into the list. The raw text is compared whole, so a
  // changed field order, an added field or a re-encoded query would fail the test. The second
  // request has Content-Length 7 for the seven characters of {"a":1}.
  ASSERT_EQ(peer.requests().size(), 2);
  // No Accept, User-Agent or Expect of libcurl's own; an empty field goes out empty.
  EXPECT_EQ(peer.requests()[0].raw,
            "GET /rest/v1/teams?select=id,name&id=eq.5 HTTP/1.1\r\n"
            "Host: " +
                host() +
                "\r\n"
                "apikey: k\r\n"
                "X-Client-Info: qor/1.0\r\n"
                "X-Empty:\r\n"
                "\r\n");
  EXPECT_EQ(peer.requests()[1].raw,
            "POST /rest/v1/rpc/fn HTTP/1.1\r\n"
            "Host: " +
                host() +
                "\r\n"
                "Content-Type: application/json\r\n"
                "Prefer: return=minimal\r\n"
                "Content-Length: 7\r\n"
                "\r\n"
                R"({"a":1})");
}

TEST_F(CurlHttpClientTest, MethodsCarryABodyOnlyWhenTheyHaveOne) {
  struct Case {
    QByteArray method;
    QByteArray body;
    QByteArray contentLength;  // empty: no such field
  };
  // An empty POST still states a length of 0, while an empty GET, DELETE or OPTIONS sends no
  // length field. DELETE appears twice because the body decides there, not the method: with "[1]"
  // it sends a length of 3.
  const Case cases[] = {
      {"GET", {}, {}},     {"DELETE", {}, {}},   {"OPTIONS", {}, {}},    {"POST", {}, "0"},
      {"PUT", "abc", "3"}, {"PATCH", "{}", "2"}, {"DELETE", "[1]", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString() + " " + c.body.toStdString());
    const auto before = peer.requests().size();
    await(fetch(&client, HttpRequest::plain(c.method, peer.url("/m"), c.body)));
    ASSERT_EQ(peer.requests().size(), before + 1);
    const auto& got = peer.requests().last();
    EXPECT_EQ(got.method, c.method);
    EXPECT_EQ(got.body, c.body);
    EXPECT_EQ(got.header("Content-Length"), c.contentLength);
    // No form content type of libcurl's own.
    EXPECT_EQ(got.header("Content-Type"), QByteArray());
  }
}

// Easy handles are recycled, and one last used for a plain request of the
// same kind keeps its options and header list: nothing of a request may
// leak into the next one, whatever came before.
TEST_F(CurlHttpClientTest, ARecycledHandleCarriesNothingOfTheRequestBefore) {
  using Fields = QList<QPair<QByteArray, QByteArray>>;
  const Fields auth = {{"apikey", "k"}, {"Authorization", "Bearer a"}};
  // Same field names and value lengths as auth, with a single character changed, so a comparison
  // by names or sizes alone would miss the difference and send the old token.
  const Fields renewed = {{"apikey", "k"}, {"Authorization", "Bearer c"}};
  const Fields other = {{"apikey", "k"}, {"Authorization", "Bearer b"}, {"Prefer", "count=exact"}};
  HttpRequest multipart;
  multipart.method = "POST";
  multipart.url = peer.url("/upload");
  multipart.kind = HttpRequest::Kind::Multipart;
  multipart.parts = {{"f", "data", "a.txt", "text/plain"}};
  HttpRequest noRedirects = HttpRequest::plain("GET", peer.url("/r?x=1"), {}, HttpHeaders(auth));
  noRedirects.followRedirects = false;

  struct Step {
    HttpRequest request;
    Fields expected;  // what follows Host, in order
  };
  // The order of the steps is the test, since a step can inherit the handle state left by the one
  // before. The first two differ just in the body, 2 and 5 bytes; later ones change the URL, add
  // and drop a field, renew a value, switch the method and go through multipart. The last step
  // repeats the first after all of that.
  const Step steps[] = {
      {HttpRequest::plain("POST", peer.url("/rpc/a"), "{}", HttpHeaders(auth)), auth + Fields{{"Content-Length", "2"}}},
      {HttpRequest::plain("POST", peer.url("/rpc/a"), "[1,2]", HttpHeaders(auth)),
       auth + Fields{{"Content-Length", "5"}}},
      {HttpRequest::plain("POST", peer.url("/rpc/b"), "{}", HttpHeaders(other)),
       other + Fields{{"Content-Length", "2"}}},
      {HttpRequest::plain("POST", peer.url("/rpc/b"), "{}", HttpHeaders(auth)), auth + Fields{{"Content-Length", "2"}}},
      {HttpRequest::plain("POST", peer.url("/rpc/b"), "{}", HttpHeaders(renewed)),
       renewed + Fields{{"Content-Length", "2"}}},
      {HttpRequest::plain("GET", peer.url("/t?id=eq.1"), {}, HttpHeaders(auth)), auth},
      {HttpRequest::plain("HEAD", peer.url("/t"), {}, HttpHeaders(auth)), auth},
      {HttpRequest::plain("GET", peer.url("/t"), {}, {}), {}},
      {noRedirects, auth},
      {HttpRequest::plain("DELETE", peer.url("/t?id=eq.1"), {}, HttpHeaders(auth)), auth},
      {multipart, {}},
      {HttpRequest::plain("POST", peer.url("/rpc/a"), "{}", HttpHeaders(auth)), auth + Fields{{"Content-Length", "2"}}},
  };
  for (const Step& step : steps) {
    const HttpRequest& r = step.request;
    SCOPED_TRACE(QByteArray(r.method + " " + r.url.toEncoded()).toStdString());
    const auto before = peer.requests().size();
    await(fetch(&client, r));
    ASSERT_EQ(peer.requests().size(), before + 1);
    const auto& got = peer.requests().last();
    EXPECT_EQ(got.method, r.method);
    EXPECT_EQ(got.target, r.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    // The boundary is not known in advance, so the exact field list cannot be stated. This step
    // checks the type and the content and skips the comparison, which is why its expected list is
    // empty.
    if (r.kind == HttpRequest::Kind::Multipart) {
      EXPECT_TRUE(got.header("Content-Type").startsWith("multipart/form-data; boundary="));
      EXPECT_TRUE(got.body.contains("data"));
      continue;
    }
    EXPECT_EQ(got.body, r.body);
    // A copy, since Host is taken off its front. The rest is compared as a list, so order, extra
    // fields and missing fields count too. The ASSERT is needed because takeFirst() must not be
    // called on an empty list.
    Fields headers = got.headers;
    ASSERT_FALSE(headers.isEmpty());
    EXPECT_EQ(headers.takeFirst().first, "Host");
    EXPECT_EQ(headers, step.expected);
  }
}

TEST_F(CurlHttpClientTest, GeneratorBodyGoesOutChunked) {
  QList<QByteArray> pieces{"ab", "", "cde"};  // an empty piece ends the body
  int calls = 0;
  HttpRequest r;
  r.method = "POST";
  r.url = peer.url("/upload");
  r.kind = HttpRequest::Kind::Streamed;
  r.headers.set("Content-Type", "application/octet-stream");
  // The first call gives "ab" and the second gives "", which ends the body, so "cde" is not asked
  // for and calls stops at 2.
  r.bodyGenerator = [&]() -> QByteArray { return calls < pieces.size() ? pieces[calls++] : QByteArray(); };
  await(fetch(&client, r));

  ASSERT_EQ(peer.requests().size(), 1);
  const auto& got = peer.requests()[0];
  EXPECT_TRUE(got.chunked);
  EXPECT_EQ(got.header("Content-Length"), QByteArray());
  EXPECT_EQ(got.body, "ab");
  EXPECT_TRUE(got.raw.endsWith("\r\n\r\n2\r\nab\r\n0\r\n\r\n")) << got.raw.toStdString();
  EXPECT_EQ(calls, 2);
}

TEST_F(CurlHttpClientTest, DeviceBodyWithAKnownLengthGoesOutWithContentLength) {
  auto buffer = std::make_shared<QBuffer>();
  // That makes 70003 bytes, more than a 64 KiB buffer holds, and "end" at the tail would expose a
  // body that was cut short. setData() has to come before open(), as an open QBuffer does not take
  // new data.
  buffer->setData(QByteArray(70000, 'x') + "end");
  buffer->open(QIODevice::ReadOnly);
  HttpRequest r;
  r.method = "PUT";
  r.url = peer.url("/object/b/p");
  r.kind = HttpRequest::Kind::Streamed;
  r.bodyDevice = buffer;  // length left unknown: a buffer knows it
  await(fetch(&client, r));

  ASSERT_EQ(peer.requests().size(), 1);
  const auto& got = peer.requests()[0];
  EXPECT_EQ(got.method, "PUT");
  EXPECT_FALSE(got.chunked);
  EXPECT_EQ(got.header("Content-Length"), "70003");
  EXPECT_EQ(got.body, QByteArray(70000, 'x') + "end");
}

TEST_F(CurlHttpClientTest, StreamedBodyThatBreaksItsLengthOrThrowsFailsTheSend) {
  // Builds a POST whose generator and stated length can disagree. The -1 used for the throwing
  // case is no possible length, so there the generator alone decides the outcome.
  auto streamed = [this](std::function<QByteArray()> gen, qint64 length) {
    HttpRequest r;
    r.method = "POST";
    r.url = peer.url("/upload");
    r.kind = HttpRequest::Kind::Streamed;
    r.bodyGenerator = std::move(gen);
    r.bodyLength = length;
    return r;
  };
  int n = 0;
  // The first call gives 3 bytes and the second ends the body, which leaves 3 of the 10 stated.
  // The next case is the reverse: one piece of 6 bytes against a stated 3. Just send() is run
  // here, so the error has to come from there and not from a body stream.
  auto shorter = errorOf(client.send(streamed([&] { return n++ == 0 ? QByteArray("abc") : QByteArray(); }, 10)));
  auto longer = errorOf(client.send(streamed([] { return QByteArray("abcdef"); }, 3)));
  auto throwing = errorOf(client.send(streamed([]() -> QByteArray { throw Error("Disk", "file vanished"); }, -1)));

  EXPECT_TRUE(errorAs<ClientError>(shorter)) << describe(shorter).toStdString();
  EXPECT_TRUE(errorAs<ClientError>(longer)) << describe(longer).toStdString();
  auto thrown = errorAs<Error>(throwing);
  ASSERT_TRUE(thrown) << describe(throwing).toStdString();
  EXPECT_EQ(thrown->message(), "file vanished");
}

TEST_F(CurlHttpClientTest, MultipartSendsEveryPart) {
  HttpRequest r;
  r.method = "POST";
  r.url = peer.url("/form");
  r.kind = HttpRequest::Kind::Multipart;
  // The "title" part leaves file name and type empty, so it gets neither a filename parameter nor
  // a Content-Type line. The file data is given with its size, 6 bytes, and holds a line break and
  // a byte outside ASCII, which must both arrive unchanged.
  r.parts = {{"title", "Stage 3", {}, {}}, {"file", QByteArray("\x89PNG\r\n", 6), "crest.png", "image/png"}};
  await(fetch(&client, r));

  ASSERT_EQ(peer.requests().size(), 1);
  const auto& got = peer.requests()[0];
  const QByteArray type = got.header("Content-Type");
  ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.toStdString();
  // The expected body can be built only with the boundary this request used, so it is read from
  // the header. This takes everything after the first "=", so the boundary has to be the last
  // parameter and unquoted.
  const QByteArray boundary = type.mid(type.indexOf('=') + 1);
  EXPECT_EQ(got.body, "--" + boundary +
                          "\r\n"
                          "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
                          "Stage 3\r\n"
                          "--" +
                          boundary +
                          "\r\n"
                          "Content-Disposition: form-data; name=\"file\"; filename=\"crest.png\"\r\n"
                          "Content-Type: image/png\r\n\r\n" +
                          QByteArray("\x89PNG\r\n", 6) +
                          "\r\n"
                          "--" +
                          boundary + "--\r\n");
  EXPECT_EQ(got.header("Expect"), QByteArray());
}

// --- What comes back ---

TEST_F(CurlHttpClientTest, ResponseKeepsStatusHeadersInOrderAndBody) {
  // Content-Length 11 is the ten characters of {"code":1} and the newline, which stands in its own
  // literal because a raw string does not read "\n" as an escape.
  peer.replyWith(
      "HTTP/1.1 503 Service Unavailable\r\n"
      "Content-Type: application/json\r\n"
      "Set-Cookie: a=1\r\n"
      "Set-Cookie: b=2\r\n"
      "X-Folded: one\r\n  two\r\n"
      "Content-Length: 11\r\n\r\n"
      R"({"code":1})"
      "\n");
  auto f = await(fetch(&client, HttpRequest::plain("GET", peer.url("/x"))));

  EXPECT_EQ(f.response.status, 503);  // an error status is an answer
  EXPECT_EQ(f.body, "{\"code\":1}\n");
  const auto& fields = f.response.headers.fields();
  // Five fields from six header lines: the indented line continues X-Folded, and its line break
  // and spaces become one space. The two Set-Cookie fields stay separate and in order, so they are
  // found at 1 and 2.
  ASSERT_EQ(fields.size(), 5);
  EXPECT_EQ(fields[1], (QPair<QByteArray, QByteArray>("Set-Cookie", "a=1")));
  EXPECT_EQ(fields[2], (QPair<QByteArray, QByteArray>("Set-Cookie", "b=2")));
  EXPECT_EQ(f.response.headers.value("x-folded"), "one two");
  EXPECT_EQ(f.response.finalUrl, peer.url("/x"));
}

TEST_F(CurlHttpClientTest, AnswersWithoutABodyEndAtTheirHeaders) {
  struct Case {
    QByteArray method;
    QByteArray reply;
  };
  // A HEAD answer names the length of a body it does not carry; 204 and 304 have none.
  const Case cases[] = {
      {"HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n"},
      {"DELETE", "HTTP/1.1 204 No Content\r\n\r\n"},
      {"GET", "HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    peer.replyWith(c.reply);
    auto f = await(fetch(&client, HttpRequest::plain(c.method, peer.url("/r"))));
    // "HTTP/1.1 " is 9 characters long, so the three from index 9 are the status code, for example
    // "204".
    EXPECT_EQ(f.response.status, c.reply.mid(9, 3).toInt());
    EXPECT_EQ(f.body, QByteArray());
  }
  // Each one left the connection fit for the next request.
  EXPECT_EQ(peer.connectionCount(), 1);
}

TEST_F(CurlHttpClientTest, InterimAnswersAreSkipped) {
  // The interim answers and the final one go out in one write, so the client has to go on reading
  // header blocks until it meets a status outside 1xx. The Link field of the 103 must not end up
  // among the final headers.
  peer.replyWith(
      "HTTP/1.1 100 Continue\r\n\r\n"
      "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n" +
      ScriptedTcpPeer::response(201, "made", {{"X-Final", "yes"}}));
  auto f = await(fetch(&client, HttpRequest::plain("POST", peer.url("/c"), "x")));
  EXPECT_EQ(f.response.status, 201);
  EXPECT_EQ(f.response.headers.value("X-Final"), "yes");
  EXPECT_FALSE(f.response.headers.contains("Link"));
  EXPECT_EQ(f.body, "made");
}

TEST_F(CurlHttpClientTest, ResponseIsGivenAtItsHeadersAndTheBodyStreams) {
  std::shared_ptr<PeerExchange> held;
  peer.setHandler([&](std::shared_ptr<PeerExchange> ex) {
    // The chunk is complete but the body is not, so the await below can finish only if send()
    // returns at the headers. Storing the exchange in held lets the test write the rest later.
    ex->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n");
    held = ex;
  });
  auto response = await(client.send(HttpRequest::plain("GET", peer.url("/download"))));
  EXPECT_EQ(response.status, 200);
  ASSERT_TRUE(held && held->isOpen());

  EXPECT_EQ(await(nextChunk(response.body)), "first");
  held->write("6\r\nsecond\r\n");
  EXPECT_EQ(await(nextChunk(response.body)), "second");
  held->write("0\r\n\r\n");
  // The zero-length chunk ends the body, and nextChunk() reports that end as nullopt, not as an
  // error or an empty chunk.
  EXPECT_EQ(await(nextChunk(response.body)), std::nullopt);
  EXPECT_TRUE(response.body->isFinished());
}

// --- Connections ---

TEST_F(CurlHttpClientTest, KeptAliveConnectionIsReused) {
  await(fetch(&client, HttpRequest::plain("GET", peer.url("/one"))));
  await(fetch(&client, HttpRequest::plain("POST", peer.url("/two"), "{}")));
  EXPECT_EQ(peer.connectionCount(), 1);
  EXPECT_EQ(peer.requestsOn(1), 2);
}

TEST_F(CurlHttpClientTest, ConnectionTheServerClosedWhileIdleIsNotUsedAgain) {
  peer.setHandler([](std::shared_ptr<PeerExchange> ex) {
    ex->write(ScriptedTcpPeer::response(200, "ok"));
    ex->close();  // without saying so in the answer
  });
  await(fetch(&client, HttpRequest::plain("GET", peer.url("/one"))));
  // Let the idle connection's end reach the client first.
  qor::test::waitUntil([] { return false; }, 50);
  // The condition of the wait above is constantly false, so it just runs the event loop for 50 ms.
  // A POST sent on the closed connection could not have been answered; the "ok" and the count of 2
  // show that a new one was opened.
  auto f = await(fetch(&client, HttpRequest::plain("POST", peer.url("/two"), "{}")));
  EXPECT_EQ(f.body, "ok");
  EXPECT_EQ(peer.connectionCount(), 2);
  EXPECT_EQ(peer.requests().size(), 2);
}

TEST_F(CurlHttpClientTest, NonPersistentRequestClosesItsConnection) {
  auto r = HttpRequest::plain("GET", peer.url("/once"));
  r.persistentConnection = false;
  await(fetch(&client, r));
  await(fetch(&client, HttpRequest::plain("GET", peer.url("/again"))));
  EXPECT_EQ(peer.connectionCount(), 2);
}

TEST_F(CurlHttpClientTest, RequestsBeyondThePerHostLimitWaitForAConnection) {
  CurlClientOptions options;
  options.maxConnectionsPerHost = 2;
  CurlHttpClient limited(options);
  QList<std::shared_ptr<PeerExchange>> held;
  // Holds the exchanges without an answer, so their connections stay busy until the test writes to
  // them.
  peer.setHandler([&](std::shared_ptr<PeerExchange> ex) { held.append(ex); });

  std::vector<QCoro::Task<Fetched>> tasks;
  // QCoro tasks start running when they are created, so the three requests are under way before
  // one of them is awaited.
  for (int i = 0; i < 3; ++i) tasks.push_back(fetch(&limited, HttpRequest::plain("GET", peer.url("/r"))));
  ASSERT_TRUE(qor::test::waitUntil([&] { return held.size() == 2; }, kWaitMs));
  // The third request does not get a third connection while two are busy.
  EXPECT_FALSE(qor::test::waitUntil([&] { return held.size() > 2 || peer.connectionCount() > 2; }, 150));

  // Taking one out leaves a single exchange in held. Its answer frees that connection, the waiting
  // third request goes out, and held is back at 2. The connection count, still 2 at the end, shows
  // that the freed connection was reused.
  held.takeFirst()->write(ScriptedTcpPeer::response(200, "1"));
  ASSERT_TRUE(qor::test::waitUntil([&] { return held.size() == 2; }, kWaitMs));
  for (auto& ex : held) ex->write(ScriptedTcpPeer::response(200, "2"));
  for (auto& t : tasks) EXPECT_EQ(await(std::move(t)).response.status, 200);
  EXPECT_EQ(peer.connectionCount(), 2);
}

// --- Redirects ---

TEST_F(CurlHttpClientTest, RedirectsAreFollowedUpToTheLimitOrNotAtAll) {
  peer.setHandler([](std::shared_ptr<PeerExchange> ex) {
    const QByteArray t = ex->request().target;
    if (t == "/a") return ex->write(ScriptedTcpPeer::response(302, "moved", {{"Location", "/b"}}));
    if (t == "/b") return ex->write(ScriptedTcpPeer::response(307, {}, {{"Location", "/c"}}));
    ex->write(ScriptedTcpPeer::response(200, "at " + t));
  });
  struct Case {
    bool follow;
    int max;
    int status;  // 0: fails with "Redirect limit exceeded"
    QString finalPath;
    QByteArray body;
    qsizetype requests;
  };
  // From "/a" it takes two redirects, and so three requests, to reach "/c". A maximum of 2 is just
  // enough; with 1, "/a" and "/b" are asked and the second redirect fails the request. Without
  // following, the 302 itself is the answer, with its own body and URL.
  const Case cases[] = {
      {true, 5, 200, "/c", "at /c", 3},
      {true, 2, 200, "/c", "at /c", 3},
      {true, 1, 0, {}, {}, 2},
      {false, 5, 302, "/a", "moved", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "follow " << c.follow << " max " << c.max);
    const auto before = peer.requests().size();
    auto r = HttpRequest::plain("GET", peer.url("/a"));
    r.followRedirects = c.follow;
    r.maxRedirects = c.max;
    if (c.status == 0) {
      auto error = errorOf(fetch(&client, r));
      auto e = errorAs<ClientError>(error);
      ASSERT_TRUE(e) << describe(error).toStdString();
      EXPECT_EQ(e->message(), "Redirect limit exceeded");
    } else {
      auto f = await(fetch(&client, r));
      EXPECT_EQ(f.response.status, c.status);
      EXPECT_EQ(f.response.finalUrl, peer.url(c.finalPath));
      EXPECT_EQ(f.body, c.body);
    }
    EXPECT_EQ(peer.requests().size() - before, c.requests);
  }
}

TEST_F(CurlHttpClientTest, SeeOtherTurnsAPostIntoAGetAndOtherSchemesAreNotFollowed) {
  peer.setHandler([](std::shared_ptr<PeerExchange> ex) {
    const QByteArray t = ex->request().target;
    if (t == "/post") return ex->write(ScriptedTcpPeer::response(303, {}, {{"Location", "/result"}}));
    // This redirect leaves http for a file URL. The fetch has to fail with a ClientError, and not
    // hand back the 302 as an answer.
    if (t == "/away") return ex->write(ScriptedTcpPeer::response(302, {}, {{"Location", "file:///etc/passwd"}}));
    ex->write(ScriptedTcpPeer::response(200, "ok"));
  });
  auto f = await(fetch(&client, HttpRequest::plain("POST", peer.url("/post"), "{}")));
  EXPECT_EQ(f.body, "ok");
  // The 303 leads to a GET of the new URL, so the last request recorded is the one to "/result"
  // and no longer a POST.
  EXPECT_EQ(peer.requests().last().method, "GET");

  auto error = errorOf(fetch(&client, HttpRequest::plain("GET", peer.url("/away"))));
  EXPECT_TRUE(errorAs<ClientError>(error)) << describe(error).toStdString();
}

}  // namespace
}  // namespace qor::net
