/*
 * Drives SharedLoad with loader calls that stay open until the test answers them, then checks what
 * was stored, what the waiters got and whether a load is still in flight. HeldLoader queues the
 * open calls, and collect starts a coroutine that awaits a joined load and writes the outcome into
 * a shared Got. No event loop is pumped: answering a call resumes its waiters before answer
 * returns, so the expectations can follow on the next line.
 */
#include "lib/base/shared_load.h"

#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace qor {
namespace {

using Load = SharedLoad<std::optional<int>>;
using Discarded = Load::Discarded;

// Loader calls that the test answers one by one, in call order.
struct HeldLoader {
  int calls = 0;
  // Oldest call at the front, so with two loads running the first answer goes to the older one.
  std::deque<Completer<std::optional<int>>> pending;

  // The lambda keeps a pointer to this HeldLoader, which therefore has to outlive the loads it is
  // handed to.
  auto loader() {
    return [this] {
      ++calls;
      pending.emplace_back();
      return pending.back().future();
    };
  }
  void answer(int value) {
    // Taken off the queue before it completes: completing resumes waiters, and one of them could
    // call the loader again and change the queue. A call must be pending, since front() of an
    // empty deque is undefined.
    auto c = pending.front();
    pending.pop_front();
    c.complete(value);
  }
  void fail() {
    auto c = pending.front();
    pending.pop_front();
    c.fail(std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down"))));
  }
  // The queue is looked at afresh after each answer, so a call added by a resumed waiter is
  // answered as well.
  void drain() {
    while (!pending.empty()) answer(0);
  }
};

// What a waiter got.
struct Got {
  // Tells a load that gave nullopt from one that has not ended yet; both leave value empty.
  bool done = false;
  std::optional<int> value;
  bool failed = false;
};

// Both parameters are taken by value, so the coroutine's frame owns them while it is suspended and
// the caller's copies may go.
QCoro::Task<> collectInto(Completer<std::optional<int>> load, std::shared_ptr<Got> out) {
  try {
    out->value = co_await load;
  } catch (...) {
    // Caught here because nobody awaits this task; the failure would otherwise not reach the test.
    out->failed = true;
  }
  out->done = true;
}

std::shared_ptr<Got> collect(Completer<std::optional<int>> load) {
  auto out = std::make_shared<Got>();
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle. The Got may thus be unfinished on return and fills in later.
  collectInto(std::move(load), out);
  return out;
}

QCoro::Task<> noteWhenDone(Completer<std::optional<int>> load, QStringList* order, QString name) {
  co_await load;
  order->append(name);
}

// Invalidates from inside a waiter, which is after the result has arrived but before the load's
// follow-up has had its turn.
QCoro::Task<> invalidateWhenDone(Completer<std::optional<int>> load, Load* owner) {
  co_await load;
  owner->invalidate();
}

class SharedLoadTest : public ::testing::Test {
 protected:
  // The test body's own Load is gone by now; answering what is left lets coroutines that still
  // wait run to their end.
  void TearDown() override { loads.drain(); }

  // A store that records what it kept.
  auto storeInto(std::optional<int>* kept, bool accept = true) {
    // The returned bool is the store's verdict: false refuses the result and leaves kept as it
    // was.
    return [kept, accept](const std::optional<int>& v) {
      if (accept) *kept = v;
      return accept;
    };
  }

  HeldLoader loads;
};

TEST_F(SharedLoadTest, CallersDuringALoadShareOneLoaderCall) {
  Load load;
  std::optional<int> kept;
  auto a = collect(load.join(loads.loader(), storeInto(&kept)));
  // This loader is not called, as the first load is still open: calls stays 1 and the one answer,
  // 5, reaches both waiters.
  auto b = collect(load.join(loads.loader(), storeInto(&kept)));
  EXPECT_EQ(loads.calls, 1);
  EXPECT_TRUE(load.isLoading());
  loads.answer(5);
  EXPECT_EQ(kept, 5);
  EXPECT_EQ(a->value, 5);
  EXPECT_EQ(b->value, 5);
  EXPECT_FALSE(load.isLoading());

  int direct = 0;
  // This coroutine never suspends, so it has finished by the time join gets its task. A load that
  // ends inside join must not stay behind as running, or the next join would share it and direct
  // would stay 1.
  auto atOnce = load.join([&direct]() -> QCoro::Task<std::optional<int>> { co_return ++direct; });
  EXPECT_TRUE(atOnce.isCompleted()) << "a loader that answers at once";
  EXPECT_FALSE(load.isLoading()) << "leaves no load in flight";
  (void)load.join([&direct]() -> QCoro::Task<std::optional<int>> { co_return ++direct; });
  EXPECT_EQ(direct, 2) << "the next join loads again";
}

// What happens to a first load when something comes in while it runs.
struct OvertakeCase {
  const char* name;
  enum { nothing, invalidate, startNew, restart } between;
  // Decides what the waiters of a discarded result get: passOn hands them the loaded value, empty
  // gives nullopt.
  Discarded policy;
  bool firstStores;
  std::optional<int> firstWaiterGets;
};

TEST_F(SharedLoadTest, ANewerGenerationDiscardsAnOlderResult) {
  const OvertakeCase cases[] = {
      {"nothing", OvertakeCase::nothing, Discarded::empty, true, 1},
      {"invalidate, pass on", OvertakeCase::invalidate, Discarded::passOn, false, 1},
      {"invalidate, empty", OvertakeCase::invalidate, Discarded::empty, false, std::nullopt},
      {"start new: the older may still store", OvertakeCase::startNew, Discarded::empty, true, 1},
      {"restart, pass on", OvertakeCase::restart, Discarded::passOn, false, 1},
      {"restart, empty", OvertakeCase::restart, Discarded::empty, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with no calls counted and an empty queue, so the totals of 1 and 2 below
    // hold per case.
    loads = HeldLoader();
    Load load(c.policy);
    std::optional<int> firstKept;
    std::optional<int> secondKept;
    auto first = collect(load.join(loads.loader(), storeInto(&firstKept)));
    const quint64 generation = load.generation();
    std::shared_ptr<Got> second;
    switch (c.between) {
      case OvertakeCase::nothing:
        break;
      case OvertakeCase::invalidate:
        // The slot is free at once although the old loader call is still unanswered, so the join
        // that follows has to call its loader again.
        load.invalidate();
        EXPECT_FALSE(load.isLoading());
        second = collect(load.join(loads.loader(), storeInto(&secondKept)));
        break;
      case OvertakeCase::startNew:
        // Unlike restart, this leaves the generation alone, which is why the older result, 1, may
        // still be stored.
        second = collect(load.startNew(loads.loader(), storeInto(&secondKept)));
        break;
      case OvertakeCase::restart:
        second = collect(load.restart(loads.loader(), storeInto(&secondKept)));
        break;
    }
    EXPECT_EQ(load.generation() != generation,
              c.between == OvertakeCase::invalidate || c.between == OvertakeCase::restart);
    EXPECT_EQ(loads.calls, c.between == OvertakeCase::nothing ? 1 : 2) << "a new loader call while the old one runs";

    // Goes to the first load, whose call is the older one; the second load stays open until the
    // answer of 2.
    loads.answer(1);
    ASSERT_TRUE(first->done);
    EXPECT_EQ(first->value, c.firstWaiterGets);
    EXPECT_EQ(firstKept.has_value(), c.firstStores);
    // With nothing in between there is no second load to look at.
    if (!second) continue;
    EXPECT_TRUE(load.isLoading()) << "the old load did not empty the new load's slot";
    auto joined = collect(load.join(loads.loader(), storeInto(&secondKept)));
    EXPECT_EQ(loads.calls, 2) << "a join after the old load ended shares the new one";
    loads.answer(2);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(joined->value, 2);
    EXPECT_EQ(secondKept, 2);
    EXPECT_FALSE(load.isLoading());
  }
}

TEST_F(SharedLoadTest, ARefusedResultIsNotStoredAndItsWaitersGetThePolicysOutcome) {
  for (const Discarded policy : {Discarded::passOn, Discarded::empty}) {
    SCOPED_TRACE(policy == Discarded::passOn ? "pass on" : "empty");
    Load load(policy);
    std::optional<int> kept;
    // The generation is still current here; it is the store that says no. The waiters are treated
    // as for an overtaken load: 3 under passOn, nullopt under empty.
    auto waiter = collect(load.join(loads.loader(), storeInto(&kept, false)));
    loads.answer(3);
    EXPECT_EQ(kept, std::nullopt);
    EXPECT_EQ(waiter->value, policy == Discarded::passOn ? std::optional<int>(3) : std::nullopt);
  }
}

TEST_F(SharedLoadTest, AFailingLoaderOrStoreFailsTheWaitersAndTheNextJoinLoadsAgain) {
  Load load;
  auto failed = collect(load.join(loads.loader()));
  loads.fail();
  EXPECT_TRUE(failed->failed);
  EXPECT_FALSE(load.isLoading());

  auto throwing = collect(load.join(loads.loader(), [](const std::optional<int>&) -> bool {
    throw Error(QStringLiteral("StateError"), QStringLiteral("full"));
  }));
  loads.answer(4);
  EXPECT_TRUE(throwing->failed) << "a store that throws fails the waiters too";
  EXPECT_FALSE(load.isLoading());
  (void)load.join(loads.loader());
  // One call each for the failed load, the one whose store threw, and the last join, which is
  // still open and gets its answer in TearDown.
  EXPECT_EQ(loads.calls, 3);
}

TEST_F(SharedLoadTest, TheOwnerMayGoAwayWhileALoadRuns) {
  for (const Discarded policy : {Discarded::passOn, Discarded::empty}) {
    SCOPED_TRACE(policy == Discarded::passOn ? "pass on" : "empty");
    // Held by pointer so that the owner can be destroyed in the middle of its load.
    auto load = std::make_unique<Load>(policy);
    std::optional<Load::Ticket> ticket;
    bool stored = false;
    auto waiter = collect(load->join(
        [this, &ticket](const Load::Ticket& t) {
          // Copied out so that it can still be questioned once the owner is gone. The loader runs
          // within join, so the ticket is set when join returns.
          ticket = t;
          return loads.loader()();
        },
        [&stored](const std::optional<int>&) { stored = true; }));
    ASSERT_TRUE(ticket);
    EXPECT_TRUE(ticket->isCurrent());
    EXPECT_TRUE(ticket->ownerAlive());
    load.reset();
    EXPECT_FALSE(ticket->ownerAlive());
    EXPECT_FALSE(ticket->isCurrent());
    loads.answer(6);
    EXPECT_FALSE(stored) << "nothing is stored into an owner that went away";
    ASSERT_TRUE(waiter->done);
    EXPECT_EQ(waiter->value, policy == Discarded::passOn ? std::optional<int>(6) : std::nullopt);
  }
}

// The follow-up runs after every waiter, and only while no invalidation came in between.
TEST_F(SharedLoadTest, AfterWaitersRunsLastAndNotAfterAnInvalidation) {
  QStringList order;
  Load::Options options;
  options.afterWaiters = [&order](const Load::Ticket& load, bool stored) {
    order.append(QStringLiteral("after %1 %2").arg(load.id()).arg(stored ? "stored" : "not stored"));
  };
  Load load(std::move(options));
  auto first = load.join(loads.loader());
  // Ids count a Load's loads from 1, which gives the "after 1" and "after 2" below.
  ASSERT_EQ(load.running()->id(), 1u);
  noteWhenDone(first, &order, QStringLiteral("waiter a"));
  noteWhenDone(first, &order, QStringLiteral("waiter b"));
  loads.answer(1);
  EXPECT_EQ(order, (QStringList{"waiter a", "waiter b", "after 1 stored"}));

  order.clear();
  // A refused result still has its follow-up, which is told that nothing was stored.
  auto second = load.join(loads.loader(), [](const std::optional<int>&) { return false; });
  noteWhenDone(second, &order, QStringLiteral("waiter"));
  loads.answer(2);
  EXPECT_EQ(order, (QStringList{"waiter", "after 2 not stored"}));

  order.clear();
  auto third = load.join(loads.loader());
  invalidateWhenDone(third, &load);
  loads.answer(3);
  EXPECT_TRUE(order.isEmpty()) << "a waiter invalidated";

  (void)load.join(loads.loader());
  // Comes before the answer this time, so the load is already discarded when 4 arrives.
  load.invalidate();
  loads.answer(4);
  EXPECT_TRUE(order.isEmpty()) << "a discarded load has no follow-up";
}

}  // namespace
}  // namespace qor
