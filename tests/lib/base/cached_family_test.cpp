/*
 * Checks a family of caches with one member per key, on a virtual clock and with loads the test
 * answers by hand. The loader sends each key to the HeldLoads of its division; a test starts
 * reads, settles them with answer() and looks at what the waiters and peek() get. Time passes only
 * through clock.advance, so expiry can be tested to the microsecond.
 */
#include "lib/base/cached_family.h"

#include "tests/lib/base/cache_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::collect;

// A key of two optional texts, as the standings family uses.
struct PairKey {
  std::optional<QString> season;
  std::optional<QString> division;
  bool operator==(const PairKey&) const = default;
};

class CachedFamilyTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override {
    // The family is local to the test body and already gone here, but loads still exists, so reads
    // left waiting can finish before the fixture is destroyed.
    for (auto& [key, held] : loads) held.drain();
  }

  CachedFamily<PairKey, QString> makeFamily() {
    CachedFamily<PairKey, QString>::Options options;
    // This callback and the loader below capture the fixture, so a family must not outlive it.
    options.onRevalidated = [this] { ++revalidations; };
    return CachedFamily<PairKey, QString>(
        [this](PairKey key) { return loads[key.division.value_or(QStringLiteral("-"))].next(); }, std::move(options));
  }

  // Keys that differ only in season would share one entry and its queue of loads.
  std::map<QString, test::HeldLoads<QString>> loads;  // by division ("-" for none)
  int revalidations = 0;
};

TEST_F(CachedFamilyTest, MembersAreIndependentAndKeyedByValue) {
  auto family = makeFamily();
  auto none = collect(family.get({std::nullopt, std::nullopt}));
  auto d1 = collect(family.get({std::nullopt, QStringLiteral("d1")}));
  // The text is put together at run time in its own buffer, so a match shows that contents are
  // compared, not pointers.
  auto d1Again = collect(family.get({std::nullopt, QString(QStringLiteral("d") + QChar(u'1'))}));
  EXPECT_EQ(family.size(), 2u);
  EXPECT_EQ(loads["-"].calls(), 1);
  EXPECT_EQ(loads["d1"].calls(), 1) << "an equal key shares the member and its load";
  loads["d1"].answer(QStringLiteral("board d1"));
  EXPECT_EQ(d1->value, QStringLiteral("board d1"));
  EXPECT_EQ(d1Again->value, QStringLiteral("board d1"));
  EXPECT_FALSE(none->done);
  loads["-"].answer(QStringLiteral("board"));
  EXPECT_EQ(none->value, QStringLiteral("board"));
}

TEST_F(CachedFamilyTest, PeekNeverCreatesOrLoadsAndGivesStaleValues) {
  auto family = makeFamily();
  const PairKey d1{std::nullopt, QStringLiteral("d1")};
  EXPECT_EQ(family.peek(d1), std::nullopt);
  EXPECT_EQ(family.size(), 0u);

  (void)family.get(d1);
  EXPECT_EQ(family.peek(d1), std::nullopt) << "a member without a value yet";
  loads["d1"].answer(QStringLiteral("v1"));
  clock.advance(61s);
  EXPECT_EQ(family.peek(d1), QStringLiteral("v1")) << "stale values are peeked too";
  // Peeking at a stale value does not start a reload either.
  EXPECT_EQ(loads["d1"].calls(), 1);
}

TEST_F(CachedFamilyTest, MembersLiveSixtySecondsAndShareTheRevalidationCallback) {
  auto family = makeFamily();
  const PairKey a{std::nullopt, QStringLiteral("a")};
  const PairKey b{std::nullopt, QStringLiteral("b")};
  (void)family.get(a);
  (void)family.get(b);
  loads["a"].answer(QStringLiteral("a1"));
  loads["b"].answer(QStringLiteral("b1"));
  // Exactly 60 seconds is still fresh; one microsecond more makes the member stale.
  clock.advance(60s);
  EXPECT_FALSE(family.member(a).isStale());
  clock.advance(1us);
  // A stale read gives the old value at once and starts a load behind it, which the answers below
  // complete.
  EXPECT_EQ(test::run(family.get(a).task()), QStringLiteral("a1"));
  EXPECT_EQ(test::run(family.get(b).task()), QStringLiteral("b1"));
  loads["a"].answer(QStringLiteral("a2"));
  loads["b"].answer(QStringLiteral("b2"));
  // One call for each reloaded member. The two first loads do not count, or this would be 4.
  EXPECT_EQ(revalidations, 2);
  EXPECT_EQ(family.peek(a), QStringLiteral("a2"));
}

TEST_F(CachedFamilyTest, InvalidateKeepsMembersAndClearRemovesThem) {
  auto family = makeFamily();
  const PairKey a{QStringLiteral("s1"), QStringLiteral("a")};
  (void)family.get(a);
  loads["a"].answer(QStringLiteral("a1"));
  family.member(a).notifier();

  family.invalidate();
  EXPECT_EQ(family.size(), 1u);
  EXPECT_EQ(family.peek(a), std::nullopt);
  // Invalidating hides the value from peek(), but the notifier goes on showing the last one.
  EXPECT_EQ(family.member(a).notifier().value(), QStringLiteral("a1"));

  auto running = collect(family.get(a));
  family.clear();
  EXPECT_EQ(family.size(), 0u);
  EXPECT_FALSE(family.contains(a));
  auto fresh = collect(family.get(a));
  // The three loads are the first one, the one after invalidate() and the one after clear().
  EXPECT_EQ(loads["a"].calls(), 3) << "after clear a key gets a new member that loads";
  // Loads are answered in call order, so this settles the one begun before clear() and the next
  // answer settles the new member's.
  loads["a"].answer(QStringLiteral("old"));
  EXPECT_EQ(running->value, QStringLiteral("old")) << "a waiter of a removed member still gets its load";
  EXPECT_EQ(family.peek(a), std::nullopt) << "the removed member's load stores nowhere";
  loads["a"].answer(QStringLiteral("new"));
  EXPECT_EQ(fresh->value, QStringLiteral("new"));
  EXPECT_EQ(family.peek(a), QStringLiteral("new"));
}

}  // namespace
}  // namespace qor
