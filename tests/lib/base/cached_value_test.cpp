#include "lib/base/cached_value.h"

#include "lib/base/error.h"
#include "tests/lib/base/cache_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::collect;
using test::HeldLoads;

class CachedValueTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override { loads.drain(); }

  CachedValue<int> makeValue(Micros ttl = 60s) {
    typename CachedValue<int>::Options options;
    options.onRevalidated = [this] { ++revalidations; };
    return CachedValue<int>(loads.loader(), ttl, std::move(options));
  }

  // A value stored at the current time.
  CachedValue<int> loadedValue(int value, Micros ttl = 60s) {
    auto cached = makeValue(ttl);
    auto first = collect(cached.get());
    loads.answer(value);
    EXPECT_TRUE(first->done);
    return cached;
  }

  HeldLoads<int> loads;
  int revalidations = 0;
};

struct AgeCase {
  const char* name;
  Micros age;
  bool stale;
};

TEST_F(CachedValueTest, AValueIsFreshUpToExactlyItsLifetime) {
  const AgeCase cases[] = {
      {"just stored", 0s, false},
      {"half way", 30s, false},
      {"exactly the lifetime", 60s, false},
      {"one microsecond later", 60s + 1us, true},
      {"long after", 1h, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loads = HeldLoads<int>();
    auto cached = loadedValue(7);
    clock.advance(c.age);
    EXPECT_EQ(cached.isStale(), c.stale);
    auto read = cached.get();
    EXPECT_TRUE(read.isHit()) << "a stored value is returned at once, fresh or stale";
    EXPECT_EQ(test::run(std::move(read).task()), 7);
    EXPECT_EQ(loads.calls(), c.stale ? 2 : 1);
    EXPECT_EQ(cached.isLoading(), c.stale);
    loads.drain();
  }
}

TEST_F(CachedValueTest, TheWallClockDoesNotAgeValues) {
  auto cached = loadedValue(1);
  clock.setNow(clock.now() + std::chrono::hours(24 * 365));
  EXPECT_FALSE(cached.isStale()) << "ages run on monotonic time";
  clock.setNow(clock.now() - std::chrono::hours(24 * 365 * 2));
  clock.advance(61s);
  EXPECT_TRUE(cached.isStale());
}

TEST_F(CachedValueTest, CallersDuringAFirstLoadShareOneLoaderCall) {
  auto cached = makeValue();
  auto a = collect(cached.get());
  auto b = collect(cached.get());
  auto forced = collect(cached.get(true));
  EXPECT_EQ(loads.calls(), 1);
  EXPECT_FALSE(a->done);
  loads.answer(5);
  for (const auto& got : {a, b, forced}) {
    ASSERT_TRUE(got->done);
    EXPECT_EQ(got->value, 5);
  }
  EXPECT_EQ(revalidations, 0) << "a first load never counts as a revalidation";
  EXPECT_FALSE(cached.isLoading());
  EXPECT_EQ(cached.fetchedAt(), clock.monotonic());
}

TEST_F(CachedValueTest, AStaleValueIsServedWhileOneBackgroundReloadReplacesIt) {
  auto cached = loadedValue(1);
  clock.advance(61s);
  for (int i = 0; i < 11; ++i) {
    auto read = cached.get();
    ASSERT_TRUE(read.isHit());
    EXPECT_EQ(test::run(std::move(read).task()), 1);
  }
  EXPECT_EQ(loads.calls(), 2) << "eleven stale reads start one reload";
  clock.advance(2s);
  loads.answer(2);
  EXPECT_EQ(revalidations, 1);
  EXPECT_EQ(cached.value(), 2);
  EXPECT_EQ(cached.fetchedAt(), clock.monotonic());
  EXPECT_FALSE(cached.isStale());
  EXPECT_EQ(test::run(cached.get().task()), 2);
  EXPECT_EQ(loads.calls(), 2);
}

TEST_F(CachedValueTest, AForcedReadDuringABackgroundReloadJoinsIt) {
  auto cached = loadedValue(1);
  clock.advance(61s);
  (void)cached.get();
  auto forced = collect(cached.get(true));
  EXPECT_EQ(loads.calls(), 2);
  EXPECT_FALSE(forced->done);
  loads.answer(3);
  EXPECT_EQ(forced->value, 3);
  EXPECT_EQ(revalidations, 1) << "the stale read joined the same load";
}

TEST_F(CachedValueTest, AForcedLoadOnItsOwnIsNoRevalidation) {
  auto cached = loadedValue(1);
  auto forced = collect(cached.get(true));
  EXPECT_EQ(loads.calls(), 2);
  loads.answer(4);
  EXPECT_EQ(forced->value, 4);
  EXPECT_EQ(cached.value(), 4);
  EXPECT_EQ(revalidations, 0);
}

TEST_F(CachedValueTest, AnInvalidationKeepsARunningLoadFromStoring) {
  auto cached = makeValue();
  auto waiting = collect(cached.get());
  cached.invalidate();
  EXPECT_FALSE(cached.isLoading());
  auto next = collect(cached.get());
  EXPECT_EQ(loads.calls(), 2) << "a new load starts while the old one still runs";
  loads.answer(10);
  ASSERT_TRUE(waiting->done);
  EXPECT_EQ(waiting->value, 10) << "the waiter still receives the old load's result";
  EXPECT_FALSE(cached.hasValue());
  EXPECT_TRUE(cached.isLoading()) << "the old load did not empty the new load's slot";
  loads.answer(11);
  EXPECT_EQ(next->value, 11);
  EXPECT_EQ(cached.value(), 11);
}

TEST_F(CachedValueTest, AnInvalidatedBackgroundReloadCallsNoCallback) {
  auto cached = loadedValue(1);
  clock.advance(61s);
  (void)cached.get();
  cached.invalidate();
  EXPECT_FALSE(cached.hasValue());
  EXPECT_EQ(cached.generation(), 1u);
  loads.answer(2);
  EXPECT_FALSE(cached.hasValue());
  EXPECT_EQ(revalidations, 0);
}

TEST_F(CachedValueTest, FailedLoads) {
  auto cached = makeValue();
  auto first = collect(cached.get());
  loads.fail(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  ASSERT_TRUE(first->done);
  EXPECT_TRUE(first->error) << "a failed first load fails its readers";
  EXPECT_FALSE(cached.hasValue());
  EXPECT_FALSE(cached.isLoading());

  auto second = collect(cached.get());
  EXPECT_EQ(loads.calls(), 2) << "no retry of its own, but the next read loads again";
  loads.answer(1);
  EXPECT_EQ(second->value, 1);
  const auto storedAt = cached.fetchedAt();

  clock.advance(61s);
  EXPECT_EQ(test::run(cached.get().task()), 1);
  loads.fail(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  EXPECT_EQ(cached.value(), 1) << "a failed background reload keeps the stale value";
  EXPECT_EQ(cached.fetchedAt(), storedAt);
  EXPECT_EQ(revalidations, 0);
  EXPECT_EQ(test::run(cached.get().task()), 1);
  EXPECT_EQ(loads.calls(), 4) << "the next stale read starts another reload";

  auto forced = collect(cached.get(true));
  loads.fail(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  EXPECT_TRUE(forced->error) << "a forced reader gets the error";
  EXPECT_EQ(cached.value(), 1);
}

TEST_F(CachedValueTest, ClearEmptiesTheNotifierAndInvalidateKeepsIt) {
  auto cached = loadedValue(8);
  EXPECT_EQ(cached.notifier().value(), 8);
  cached.invalidate();
  EXPECT_FALSE(cached.hasValue());
  EXPECT_EQ(cached.notifier().value(), 8);
  cached.clear();
  EXPECT_EQ(cached.notifier().value(), std::nullopt);
  EXPECT_EQ(cached.generation(), 2u);
}

TEST_F(CachedValueTest, ALoaderThatAnswersAtOnceLeavesNoLoadInFlight) {
  int calls = 0;
  CachedValue<int> cached([&calls]() -> QCoro::Task<int> { co_return ++calls; }, 60s);
  auto read = cached.get();
  EXPECT_TRUE(read.isReady());
  EXPECT_EQ(test::run(std::move(read).task()), 1);
  EXPECT_FALSE(cached.isLoading());
  EXPECT_EQ(test::run(cached.get(true).task()), 2) << "a forced read after it starts a new load";
}

TEST_F(CachedValueTest, TheOwnerMayGoAwayWhileALoadRuns) {
  auto cached = std::make_unique<CachedValue<int>>(loads.loader(), 60s);
  auto waiting = collect(cached->get());
  cached.reset();
  loads.answer(3);
  ASSERT_TRUE(waiting->done);
  EXPECT_EQ(waiting->value, 3);
}

TEST_F(CachedValueTest, ReadsAwaitDirectlyAndAsTasks) {
  auto cached = makeValue();
  auto direct = [](CachedValue<int>* c) -> QCoro::Task<int> {
    const int a = co_await c->get();
    const int b = co_await c->get();
    co_return a + b;
  }(&cached);
  loads.answer(20);
  EXPECT_EQ(test::run(std::move(direct)), 40);
  QCoro::Task<int> asTask = cached.get();
  EXPECT_EQ(test::run(std::move(asTask)), 20);
}

}  // namespace
}  // namespace qor
