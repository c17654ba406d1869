// A deal's logo is fetched from outside addresses: only https, every
// redirect checked before it is followed, the body capped and the whole
// fetch bounded in time on the app's clock.
#include "app/features/team_look/services/sponsor_logo_fetch.h"

#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/qor_http_client.h"
#include "lib/net/http_types.h"
#include "lib/net/net_errors.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpClient;
using test::ScriptedReply;

constexpr qint64 kCap = 10 * 1024 * 1024;

ScriptedReply redirect(int status, const QByteArray& location) {
  return ScriptedReply::text(status, {}, net::HttpHeaders{{"Location", location}});
}

struct FetchCase {
  const char* name;
  QString url;
  std::vector<ScriptedReply> replies;
  std::optional<QByteArray> expected;
  QStringList sentUrls;
  bool allowLoopbackHttp = false;
};

class SponsorLogoFetchTest : public test::VirtualTimeTest {};

TEST_F(SponsorLogoFetchTest, FetchesOnlyOverHttpsAndFollowsOnlyHttpsRedirects) {
  const QByteArray logo("\x89PNG logo bytes", 15);
  const std::vector<FetchCase> cases = {
      {"https 200", "https://cdn.example.com/a.png", {ScriptedReply::text(200, logo)}, logo,
       {"https://cdn.example.com/a.png"}},
      {"plain http is never sent", "http://cdn.example.com/a.png", {}, std::nullopt, {}},
      {"no scheme", "cdn.example.com/a.png", {}, std::nullopt, {}},
      {"file address", "file:///etc/passwd", {}, std::nullopt, {}},
      {"credentials in the address", "https://user:secret@cdn.example.com/a.png", {}, std::nullopt, {}},
      {"empty", "", {}, std::nullopt, {}},
      {"redirect to http is refused before it is sent",
       "https://cdn.example.com/a.png",
       {redirect(302, "http://cdn.example.com/a.png")},
       std::nullopt,
       {"https://cdn.example.com/a.png"}},
      {"redirect to another scheme", "https://cdn.example.com/a.png", {redirect(301, "ftp://x.example.com/a.png")},
       std::nullopt, {"https://cdn.example.com/a.png"}},
      {"relative https redirect is followed",
       "https://cdn.example.com/a.png",
       {redirect(307, "/logos/b.png"), ScriptedReply::text(200, logo)},
       logo,
       {"https://cdn.example.com/a.png", "https://cdn.example.com/logos/b.png"}},
      {"two https hops",
       "https://a.example.com/1",
       {redirect(301, "https://b.example.com/2"), redirect(308, "https://c.example.com/3"),
        ScriptedReply::text(200, logo)},
       logo,
       {"https://a.example.com/1", "https://b.example.com/2", "https://c.example.com/3"}},
      {"https then http",
       "https://a.example.com/1",
       {redirect(301, "https://b.example.com/2"), redirect(302, "http://c.example.com/3")},
       std::nullopt,
       {"https://a.example.com/1", "https://b.example.com/2"}},
      {"redirect without a location", "https://a.example.com/1", {ScriptedReply::text(302, {})}, std::nullopt,
       {"https://a.example.com/1"}},
      {"not found", "https://a.example.com/1", {ScriptedReply::text(404, "nope")}, std::nullopt,
       {"https://a.example.com/1"}},
      {"other success status", "https://a.example.com/1", {ScriptedReply::text(204, {})}, std::nullopt,
       {"https://a.example.com/1"}},
      {"failed transfer", "https://a.example.com/1",
       {ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("reset")))},
       std::nullopt, {"https://a.example.com/1"}},
      {"body at the cap", "https://a.example.com/1", {ScriptedReply::text(200, QByteArray(kCap, 'x'))},
       QByteArray(kCap, 'x'), {"https://a.example.com/1"}},
      {"body over the cap", "https://a.example.com/1", {ScriptedReply::text(200, QByteArray(kCap + 1, 'x'))},
       std::nullopt, {"https://a.example.com/1"}},
      {"announced length over the cap",
       "https://a.example.com/1",
       {ScriptedReply::text(200, logo, net::HttpHeaders{{"Content-Length", QByteArray::number(kCap + 1)}})},
       std::nullopt,
       {"https://a.example.com/1"}},
      {"loopback http in a local run", "http://127.0.0.1:54321/storage/logo.png", {ScriptedReply::text(200, logo)},
       logo, {"http://127.0.0.1:54321/storage/logo.png"}, true},
      {"other http hosts even in a local run", "http://cdn.example.com/a.png", {}, std::nullopt, {}, true},
  };
  for (const FetchCase& c : cases) {
    auto client = std::make_shared<ScriptedHttpClient>();
    for (const ScriptedReply& r : c.replies) client->enqueue(r);
    SponsorLogoFetchLimits limits;
    limits.allowLoopbackHttp = c.allowLoopbackHttp;
    const std::optional<QByteArray> got = test::run(fetchSponsorLogoWith(client, c.url, limits), &clock);
    EXPECT_EQ(got, c.expected) << c.name;
    QStringList sent;
    for (const net::HttpRequest& r : client->requests()) {
      sent << r.url.toString();
      // Redirects are never left to the client, which would follow them unchecked.
      EXPECT_FALSE(r.followRedirects) << c.name;
      EXPECT_EQ(r.method, "GET") << c.name;
    }
    EXPECT_EQ(sent, c.sentUrls) << c.name;
  }
}

TEST_F(SponsorLogoFetchTest, FollowsAtMostFiveRedirects) {
  for (int hops : {5, 6}) {
    auto client = std::make_shared<ScriptedHttpClient>();
    for (int i = 0; i < hops; ++i) client->enqueue(redirect(302, "https://a.example.com/" + QByteArray::number(i)));
    client->enqueue(ScriptedReply::text(200, "logo"));
    const auto got = test::run(fetchSponsorLogoWith(client, QStringLiteral("https://a.example.com/start")), &clock);
    if (hops == 5) {
      EXPECT_EQ(got, QByteArray("logo"));
    } else {
      EXPECT_EQ(got, std::nullopt);
    }
  }
}

// An answer that has not come in 20 s gives none; one at 19.9 s still counts.
TEST_F(SponsorLogoFetchTest, GivesUpAfterTwentySecondsOnTheAppClock) {
  for (const auto answerAfter : {19900ms, 20100ms}) {
    auto client = std::make_shared<ScriptedHttpClient>();
    ScriptedReply held = ScriptedReply::text(200, "logo");
    Completer<> gate;
    held.gate = gate;
    client->enqueue(held);
    TimerHandle opener = clock.singleShot(answerAfter, [gate]() mutable { gate.complete(); });
    const Micros start = clock.monotonic();
    const auto got = test::run(fetchSponsorLogoWith(client, QStringLiteral("https://a.example.com/slow.png")), &clock);
    const Micros took = clock.monotonic() - start;
    if (answerAfter < 20s) {
      EXPECT_EQ(got, QByteArray("logo"));
      EXPECT_EQ(took, Micros(answerAfter));
    } else {
      EXPECT_EQ(got, std::nullopt);
      EXPECT_EQ(took, Micros(20s));
    }
    // The held request ends, so nothing stays suspended.
    test::detail::pumpUntil([&] { return gate.isCompleted(); }, &clock, 5000);
    test::pumpEvents();
  }
}

// A client whose body arrives as the test pushes it and never ends by itself.
class StreamingClient final : public net::HttpClient {
 public:
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    ++sends;
    net::HttpResponse response;
    response.status = 200;
    response.finalUrl = request.url;
    response.body = stream;
    stream->setOnCancel([this] { ++cancels; });
    for (const QByteArray& chunk : chunks) stream->push(chunk);
    co_return response;
  }
  void close(bool, std::function<void()> onClosed) override {
    if (onClosed) onClosed();
  }
  std::shared_ptr<net::BodyStream> stream = std::make_shared<net::BodyStream>();
  QList<QByteArray> chunks;
  int sends = 0;
  int cancels = 0;
};

// A body that trickles past 20 s, or grows past the cap chunk by chunk, is
// cut off: the transfer is aborted, not read on.
TEST_F(SponsorLogoFetchTest, AbortsASlowOrOversizedBody) {
  struct Case {
    const char* name;
    QList<QByteArray> chunks;
    Micros took;
  };
  const std::vector<Case> cases = {
      {"trickles", {QByteArray("first bytes")}, 20s},
      {"grows past the cap", {QByteArray(6 * 1024 * 1024, 'a'), QByteArray(6 * 1024 * 1024, 'b')}, 0s},
  };
  for (const Case& c : cases) {
    auto client = std::make_shared<StreamingClient>();
    client->chunks = c.chunks;
    const Micros start = clock.monotonic();
    const auto got = test::run(fetchSponsorLogoWith(client, QStringLiteral("https://a.example.com/big.png")), &clock);
    EXPECT_EQ(got, std::nullopt) << c.name;
    EXPECT_EQ(clock.monotonic() - start, c.took) << c.name;
    EXPECT_EQ(client->cancels, 1) << c.name;
    test::pumpEvents();
  }
}

TEST(SponsorLogoUrlTest, OnlyHttpsWithAHostIsFetchable) {
  EXPECT_TRUE(isFetchableLogoUrl(QUrl("https://cdn.example.com/x.png")));
  EXPECT_TRUE(isFetchableLogoUrl(QUrl("HTTPS://cdn.example.com/x.png")));
  EXPECT_FALSE(isFetchableLogoUrl(QUrl("http://cdn.example.com/x.png")));
  EXPECT_FALSE(isFetchableLogoUrl(QUrl("https:///x.png")));
  EXPECT_FALSE(isFetchableLogoUrl(QUrl("http://localhost/x.png")));
  SponsorLogoFetchLimits local;
  local.allowLoopbackHttp = true;
  EXPECT_TRUE(isFetchableLogoUrl(QUrl("http://localhost:8000/x.png"), local));
  EXPECT_FALSE(isFetchableLogoUrl(QUrl("http://10.0.0.1/x.png"), local));
}

using test::FakeBackend;
using test::FakeReply;
using test::FakeRequest;

// Through the app's real socket stack against a loopback server (the local
// run's case): redirects reach the fetcher instead of being followed by the
// socket client, and a streamed body over the cap is cut off.
TEST(SponsorLogoFetchStackTest, RedirectsAndCapsHoldOnTheRealStack) {
  FakeBackend server;
  ASSERT_TRUE(server.listen());
  const QString base = server.url().toString(QUrl::StripTrailingSlash);
  server.onRoute("GET", QStringLiteral("/logos/a.png"),
                 [](const FakeRequest&) { return std::optional<FakeReply>(FakeReply::text("logo-bytes", 200, "image/png")); });
  server.onRoute("GET", QStringLiteral("/go/"), [base](const FakeRequest&) {
    FakeReply reply = FakeReply::empty(302);
    reply.setHeader("Location", (base + QStringLiteral("/logos/a.png")).toUtf8());
    return std::optional<FakeReply>(reply);
  });
  server.onRoute("GET", QStringLiteral("/big/"), [](const FakeRequest&) {
    FakeReply reply;
    reply.status = 200;
    reply.setHeader("Content-Type", "image/png");
    // Chunked, with no length to refuse it by: the cap must stop the reading.
    for (int i = 0; i < 12; ++i) reply.chunks << QByteArray(1024 * 1024, 'z');
    return std::optional<FakeReply>(reply);
  });

  struct Case {
    const char* name;
    QString path;
    int maxRedirects;
    std::optional<QByteArray> expected;
    QStringList served;
  };
  const std::vector<Case> cases = {
      {"plain", "/logos/a.png", 5, QByteArray("logo-bytes"), {"/logos/a.png"}},
      {"one redirect", "/go/x", 5, QByteArray("logo-bytes"), {"/go/x", "/logos/a.png"}},
      // With no redirects allowed the server sees only the first request.
      {"redirect not followed", "/go/x", 0, std::nullopt, {"/go/x"}},
      {"over the cap", "/big/x", 5, std::nullopt, {"/big/x"}},
  };
  for (const Case& c : cases) {
    server.clearRequests();
    std::shared_ptr<net::HttpClient> client(createQorHttpClient().release());
    SponsorLogoFetchLimits limits;
    limits.allowLoopbackHttp = true;
    limits.maxRedirects = c.maxRedirects;
    const auto got = test::run(fetchSponsorLogoWith(client, base + c.path, limits));
    EXPECT_EQ(got, c.expected) << c.name;
    QStringList served;
    for (const FakeRequest& r : server.requests()) served << r.path;
    EXPECT_EQ(served, c.served) << c.name;
    client->close(true);
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace qor
