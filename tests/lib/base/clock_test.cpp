#include "lib/base/clock.h"
#include "lib/base/async.h"
#include "lib/base/virtual_clock.h"
#include "tests/support/harness/test_helpers.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace qor {
namespace {

using ClockTest = test::VirtualTimeTest;

TEST_F(ClockTest, TimersFireInTimeOrderIncludingOnesCreatedByCallbacks) {
  QStringList fired;
  TimerHandle nested;
  auto a = clock.singleShot(15s, [&] { fired << "15s"; });
  auto b = clock.singleShot(5s, [&] {
    fired << "5s";
    nested = clock.singleShot(3s, [&] { fired << "8s"; });
  });
  auto c = clock.singleShot(5s, [&] { fired << "5s-second"; });
  QElapsedTimer real;
  real.start();
  clock.advance(20s);
  EXPECT_LT(real.elapsed(), 1000);
  EXPECT_EQ(fired, (QStringList{"5s", "5s-second", "8s", "15s"}));
  EXPECT_EQ(clock.monotonic(), Micros(20s));
}

TEST_F(ClockTest, TimerFiresExactlyAtItsDueTime) {
  bool fired = false;
  auto t = clock.singleShot(15s, [&] { fired = true; });
  clock.advance(15s - 1us);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(t.isActive());
  clock.advance(1us);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(t.isActive());
}

TEST_F(ClockTest, DestroyingOrCancellingAHandleStopsTheTimer) {
  int count = 0;
  {
    auto t = clock.singleShot(1s, [&] { ++count; });
  }
  auto p = clock.periodic(1s, [&] { ++count; });
  clock.advance(3s);
  EXPECT_EQ(count, 3);
  p.cancel();
  clock.advance(3s);
  EXPECT_EQ(count, 3);
}

TEST_F(ClockTest, PeriodicTimerMayCancelItselfFromItsCallback) {
  int count = 0;
  TimerHandle p;
  p = clock.periodic(1s, [&] {
    if (++count == 2) p.cancel();
  });
  clock.advance(10s);
  EXPECT_EQ(count, 2);
}

TEST_F(ClockTest, WallClockMovesWithVirtualTime) {
  const UtcTime start = clock.now();
  clock.advance(1500ms);
  EXPECT_EQ(clock.now() - start, Micros(1500ms));
  EXPECT_EQ(toDateTime(clock.now()).toString(Qt::ISODateWithMs), QStringLiteral("2026-01-01T00:00:01.500Z"));
}

QCoro::Task<int> delayedSum(QStringList* trace) {
  trace->append("start");
  co_await delay(300ms);
  trace->append("after 300ms");
  co_await delay(15s);
  trace->append("after 15s");
  co_return 42;
}

TEST_F(ClockTest, DelayResumesOnVirtualTime) {
  QStringList trace;
  auto task = delayedSum(&trace);
  EXPECT_EQ(trace, QStringList{"start"});
  clock.advance(299ms);
  EXPECT_EQ(trace.size(), 1);
  clock.advance(1ms);
  EXPECT_EQ(trace.size(), 2);
  EXPECT_EQ(test::run(std::move(task), &clock), 42);
  EXPECT_EQ(trace.last(), QStringLiteral("after 15s"));
}

QCoro::Task<QString> awaitCompleter(Completer<QString> c) {
  co_return co_await c;
}

TEST(CompleterTest, WaitersResumeWithTheValueOrTheFailure) {
  Completer<QString> c;
  auto t1 = awaitCompleter(c);
  auto t2 = awaitCompleter(c);
  c.complete(QStringLiteral("done"));
  c.complete(QStringLiteral("ignored"));
  EXPECT_EQ(test::run(std::move(t1)), QStringLiteral("done"));
  EXPECT_EQ(test::run(std::move(t2)), QStringLiteral("done"));

  Completer<QString> failing;
  auto t3 = awaitCompleter(failing);
  failing.fail(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_THROW(test::run(std::move(t3)), std::runtime_error);
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// The real clock shares one Qt timer between all timers: order, cancellation
// and periodic timers must still behave (a few milliseconds of real time).
TEST(SystemClockTest, TimersFireInOrderAndCancelledOnesDoNot) {
  Clock& real = clock();
  QStringList fired;
  auto late = real.singleShot(std::chrono::milliseconds(6), [&] { fired << "late"; });
  auto early = real.singleShot(std::chrono::milliseconds(1), [&] { fired << "early"; });
  auto cancelled = real.singleShot(std::chrono::milliseconds(2), [&] { fired << "cancelled"; });
  int ticks = 0;
  TimerHandle periodic;
  periodic = real.periodic(std::chrono::milliseconds(1), [&] {
    if (++ticks == 3) periodic.cancel();
  });
  cancelled.cancel();
  ASSERT_TRUE(test::waitUntil([&] { return fired.size() == 2 && ticks == 3; }, 2000));
  EXPECT_EQ(fired, (QStringList{"early", "late"}));
  EXPECT_FALSE(periodic.isActive());
}

}  // namespace
}  // namespace qor
