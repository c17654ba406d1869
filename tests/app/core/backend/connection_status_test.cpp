/*
 * Checks how reported answers, failures and stalls switch the offline state, and how probes look
 * for the backend's return. Probes run on a virtual clock that moves only when a test advances it,
 * so their times are exact. A probe alone changes nothing; it is the answer reported during it
 * that ends the offline state and counts a recovery.
 */
#include "app/core/backend/connection_status.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/net/net_errors.h"
#include "tests/support/harness/test_helpers.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

std::exception_ptr socketError() {
  return std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("reset")));
}

class ConnectionStatusTest : public test::VirtualTimeTest {
 protected:
  // A probe that records when it ran and, when told, answers (the backend is back).
  void installProbe() {
    status.setProbe([this]() -> QCoro::Task<> { return probe(); });
  }
  QCoro::Task<> probe() {
    // Noted before the gate, so a probe that is still held counts as started.
    probeTimes.append(std::chrono::duration_cast<Millis>(clock.monotonic()).count());
    if (gate) co_await *gate;
    if (answerOnProbe) status.reportAnswer();
  }

  ConnectionStatus status;
  QList<qint64> probeTimes;
  bool answerOnProbe = false;
  std::optional<Completer<>> gate;
};

TEST_F(ConnectionStatusTest, ConnectionErrorsWithinTheGraceAreIgnored) {
  status.reportAnswer();
  clock.advance(2s);
  status.reportFailure(socketError());
  EXPECT_FALSE(status.isOffline());
  clock.advance(1s);  // exactly 3 s after the answer: no longer within the grace
  status.reportFailure(socketError());
  EXPECT_TRUE(status.isOffline());
}

TEST_F(ConnectionStatusTest, ServerRefusalsNeverSetOffline) {
  // A 403 shows that the backend was reached, and an aborted request says nothing about the
  // connection.
  status.reportFailure(std::make_exception_ptr(
      backend::RestError(QStringLiteral("permission denied for table x"), QStringLiteral("42501"), {}, {}, 403)));
  status.reportFailure(std::make_exception_ptr(net::AbortedError()));
  EXPECT_FALSE(status.isOffline());
}

TEST_F(ConnectionStatusTest, StallsCountOnlyWithoutALaterAnswer) {
  const UtcTime before = clock.now();
  clock.advance(1s);
  status.reportAnswer();
  // The stalled request began at 0 s and an answer came at 1 s, so the stall is outdated and
  // ignored.
  status.reportStall(before);
  EXPECT_FALSE(status.isOffline());
  clock.advance(1s);
  status.reportStall(clock.now());  // started after the answer, within the grace
  EXPECT_TRUE(status.isOffline());
}

TEST_F(ConnectionStatusTest, ProbesBackOffAndOneAnswerEndsThem) {
  installProbe();
  status.reportFailure(socketError());
  ASSERT_TRUE(status.isOffline());
  clock.advance(2s + 5s + 10s + 20s + 30s + 30s);
  // The waits of 2, 5, 10, 20, 30 and 30 s add up to these start times, such as 2 + 5 + 10 = 17 s;
  // from the fifth on the wait stays at 30 s.
  EXPECT_EQ(probeTimes, (QList<qint64>{2000, 7000, 17000, 37000, 67000, 97000}));

  int recoveries = 0;
  QObject::connect(&status.recoveries(), &Notifier::changed, &status, [&] { ++recoveries; });
  answerOnProbe = true;
  // The seventh probe, at 127 s, is the one that answers, and the ten minutes after it bring no
  // eighth.
  clock.advance(30s);
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(recoveries, 1);
  clock.advance(10min);
  EXPECT_EQ(probeTimes.size(), 7);
}

TEST_F(ConnectionStatusTest, RetryNowIsIgnoredWhileOnlineOrWhileProbing) {
  installProbe();
  test::run(status.retryNow(), &clock);
  EXPECT_TRUE(probeTimes.isEmpty());

  status.reportFailure(socketError());
  // Holds the first probe open, so the second retry meets one under way and starts none.
  gate.emplace();
  auto first = status.retryNow();
  auto second = status.retryNow();
  EXPECT_EQ(probeTimes.size(), 1);
  gate->complete();
  gate.reset();
  test::run(std::move(first), &clock);
  test::run(std::move(second), &clock);
  EXPECT_EQ(probeTimes.size(), 1);
  // The manual probe took the first step's place: the next one comes 5 s after it ended.
  clock.advance(2s);
  EXPECT_EQ(probeTimes.size(), 1);
  clock.advance(3s);
  EXPECT_EQ(probeTimes.size(), 2);
}

TEST_F(ConnectionStatusTest, EachReturnFromOfflineCountsOneRecovery) {
  for (int i = 0; i < 2; ++i) {
    // Takes the clock past the 3 s grace after the previous round's answer, within which the
    // failure would be ignored.
    clock.advance(5s);
    status.reportFailure(socketError());
    ASSERT_TRUE(status.isOffline());
    status.reportAnswer();
    // Already online again, so this second answer adds no recovery: two rounds give 2, not 4.
    status.reportAnswer();
  }
  EXPECT_EQ(status.recoveries().value(), 2);
}

TEST_F(ConnectionStatusTest, WithoutAProbeNoTimerIsArmedAfterTheFirstExpiry) {
  status.reportFailure(socketError());
  // The first 2 s timer is armed even without a probe; when it expires, no other follows.
  EXPECT_EQ(clock.pendingTimers(), 1);
  clock.advance(2s);
  EXPECT_EQ(clock.pendingTimers(), 0);
  EXPECT_TRUE(status.isOffline());
}

}  // namespace
}  // namespace qor
