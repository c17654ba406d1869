// The test pump on virtual time against replies on real loopback sockets:
// virtual time waits while a reply is on its way (however slow the machine),
// moves on past a request the fake backend holds back on purpose, and a reply
// that never comes ends the pump at its cap instead of passing the app's
// deadlines. The cap counts the time the test ran, not the time that passed.
#include "lib/net/curl_http_client.h"

#include "tests/lib/net/net_test_support.h"
#include "tests/lib/net/scripted_tcp_peer.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <gtest/gtest.h>

#include <thread>

namespace qor::net {
namespace {

using namespace std::chrono_literals;
using namespace qor::net::test;
using qor::test::FakeBackend;
using qor::test::FakeReply;
using qor::test::PeerExchange;
using qor::test::ScriptedTcpPeer;

class PumpOnVirtualTimeTest : public qor::test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ASSERT_TRUE(backend.listen());
    backend.onRoute("GET", QStringLiteral("/answer"), [](const auto&) { return FakeReply::text("ok"); });
    // An app timer that a test on a real clock would never reach before a local answer.
    deadline = clock.singleShot(5s, [this] { fired = true; });
  }

  HttpRequest answer() const { return HttpRequest::plain("GET", QUrl(backend.url().toString() + "/answer")); }
  bool pumpUntilFired(int realCapMs) {
    qor::test::detail::pumpUntil([this] { return fired; }, &clock, realCapMs);
    return fired;
  }

  FakeBackend backend;
  CurlHttpClient client;
  TimerHandle deadline;
  bool fired = false;
};

TEST_F(PumpOnVirtualTimeTest, ASlowReplyArrivesBeforeAVirtualDeadline) {
  // Slower than the pump's idle rounds by far, as a loaded machine can be.
  backend.delayReplies(QStringLiteral("/answer"), 150, 1);
  const Micros before = clock.monotonic();
  const Fetched fetched = qor::test::run(fetch(&client, answer()), &clock, kWaitMs);
  EXPECT_EQ(fetched.body, "ok");
  EXPECT_FALSE(fired) << "virtual time passed the deadline while the reply was on its way";
  EXPECT_EQ(clock.monotonic(), before);
  EXPECT_TRUE(pumpUntilFired(kWaitMs)) << "with the reply in, virtual time moves on";
}

TEST_F(PumpOnVirtualTimeTest, AStalledRequestLetsVirtualTimeMoveOn) {
  // Held back on purpose: what a test of the app's own timeouts wants.
  backend.stallReplies(QStringLiteral("/answer"), 1);
  QCoro::Task<Fetched> fetching = fetch(&client, answer());
  EXPECT_TRUE(pumpUntilFired(kWaitMs));
  EXPECT_EQ(backend.stalledCount(), 1);
  backend.releaseStalled();
  EXPECT_EQ(qor::test::run(std::move(fetching), &clock, kWaitMs).body, "ok");
}

TEST_F(PumpOnVirtualTimeTest, TimeTheTestIsKeptOffItsCoreUsesNoneOfTheCap) {
  // A loaded machine keeps the test waiting for a core, or for its pages,
  // far longer than a cap: here the thread is off its core for three times
  // the cap while the backend takes the request, and the answer still counts.
  constexpr int kCapMs = 150;
  QObject::connect(&backend, &FakeBackend::requestReceived, &backend,
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(3 * kCapMs)); });
  const Fetched fetched = qor::test::run(fetch(&client, answer()), &clock, kCapMs);
  EXPECT_EQ(fetched.body, "ok");
  EXPECT_FALSE(fired);
  // And a wait for what never comes still ends, a cap's running time later.
  const qor::test::RunningTime ran;
  EXPECT_FALSE(qor::test::waitUntil([] { return false; }, kCapMs));
  EXPECT_GE(ran.elapsedMs(), kCapMs);
}

TEST_F(PumpOnVirtualTimeTest, AReplyThatNeverComesEndsThePumpAtItsCap) {
  ScriptedTcpPeer peer;
  std::shared_ptr<PeerExchange> held;
  peer.setHandler([&](std::shared_ptr<PeerExchange> exchange) { held = std::move(exchange); });
  QCoro::Task<Fetched> fetching = fetch(&client, HttpRequest::plain("GET", peer.url("/hung")));
  EXPECT_FALSE(pumpUntilFired(200)) << "a hung reply must not let virtual time run on";
  ASSERT_TRUE(held);
  held->write(ScriptedTcpPeer::response(200, "late"));
  EXPECT_EQ(qor::test::run(std::move(fetching), &clock, kWaitMs).body, "late");
  EXPECT_TRUE(pumpUntilFired(kWaitMs));
}

}  // namespace
}  // namespace qor::net
