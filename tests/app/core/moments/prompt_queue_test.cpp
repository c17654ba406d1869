#include "app/core/moments/prompt_queue.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <stdexcept>

namespace qor {
namespace {

class PromptQueueTest : public test::MomentsTest {
 protected:
  struct Held {
    bool done = false;
    std::optional<PromptQueue::Release> release;
  };
  std::shared_ptr<Held> acquire(const QString& key) {
    auto held = std::make_shared<Held>();
    startDetached(take(queue->acquire(key), held));
    return held;
  }
  static QCoro::Task<> take(QCoro::Task<std::optional<PromptQueue::Release>> task, std::shared_ptr<Held> held) {
    held->release = co_await std::move(task);
    held->done = true;
  }
};

TEST_F(PromptQueueTest, PromptsTakeTurnsAndAQueuedKeyIsRefused) {
  auto whatsNew = acquire("whats-new");
  ASSERT_TRUE(whatsNew->done && whatsNew->release);
  EXPECT_EQ(queue->current().value(), QStringLiteral("whats-new"));
  auto consent = acquire("consent");
  auto discord = acquire("discord-t1");
  auto again = acquire("whats-new");
  EXPECT_FALSE(consent->done);
  EXPECT_TRUE(again->done);
  EXPECT_FALSE(again->release);  // refused, not queued twice

  (*whatsNew->release)();
  EXPECT_TRUE(consent->done);
  EXPECT_FALSE(discord->done);
  EXPECT_EQ(queue->current().value(), QStringLiteral("consent"));
  (*whatsNew->release)();  // a second call does nothing
  EXPECT_FALSE(discord->done);
  EXPECT_EQ(queue->current().value(), QStringLiteral("consent"));

  (*consent->release)();
  ASSERT_TRUE(discord->done);
  (*discord->release)();
  EXPECT_FALSE(queue->isBusy());
  EXPECT_FALSE(queue->current().value());
  EXPECT_TRUE(acquire("whats-new")->release);  // released keys may come again
}

TEST_F(PromptQueueTest, APromptWaitsUntilTheBigMomentIsDismissed) {
  ledger->setHostReady(true);
  QorBigMomentRequest big;
  big.spec = moment::welcome;
  big.onceKey = "welcome:t1";
  big.title = "Welcome";
  big.awayLabel = "Welcome";
  startDetached(ledger->requestBig(big));
  ASSERT_TRUE(ledger->current());
  auto invite = acquire("sound-invite");
  EXPECT_FALSE(invite->done);
  EXPECT_TRUE(queue->isBusy());  // it holds the slot while it waits
  auto consent = acquire("consent");
  ledger->dismissCurrent();
  EXPECT_TRUE(invite->done);
  EXPECT_EQ(queue->current().value(), QStringLiteral("sound-invite"));
  EXPECT_FALSE(consent->done);
}

QCoro::Task<int> answer() {
  co_return 42;
}
QCoro::Task<int> failing() {
  throw std::runtime_error("prompt failed");
  co_return 0;
}

TEST_F(PromptQueueTest, RunReleasesAfterTheBodyAlsoWhenItThrows) {
  EXPECT_EQ(test::run(queue->run<int>("whats-new", answer)), 42);
  EXPECT_FALSE(queue->isBusy());
  EXPECT_THROW(test::run(queue->run<int>("consent", failing)), std::runtime_error);
  EXPECT_FALSE(queue->isBusy());
  auto held = acquire("whats-new");
  EXPECT_EQ(test::run(queue->run<int>("whats-new", answer)), std::nullopt);  // refused while held
  (*held->release)();
}

// A queue closes with prompts still waiting at every exit: they are refused
// (none, as for a taken key), not failed into callers nobody awaits, and
// nothing touches the queue after it has gone.
TEST_F(PromptQueueTest, ClosingTheQueueRefusesWhatWaitsQuietly) {
  std::vector<std::exception_ptr> unhandled;
  setUnhandledErrorHook([&unhandled](std::exception_ptr e) { unhandled.push_back(e); });
  ledger->setHostReady(true);
  QorBigMomentRequest big;
  big.spec = moment::welcome;
  big.onceKey = "welcome:t1";
  big.title = "Welcome";
  big.awayLabel = "Welcome";
  startDetached(ledger->requestBig(big));
  auto first = acquire("sound-invite");  // holds the slot, waits for the big moment
  auto second = acquire("consent");      // waits for the slot
  bool bodyRan = false;
  std::function<QCoro::Task<int>()> body = [&bodyRan] {
    bodyRan = true;
    return answer();
  };
  startDetached(queue->run<int>("whats-new", body));
  ASSERT_FALSE(first->done || second->done);

  queue.reset();
  EXPECT_TRUE(second->done);
  EXPECT_FALSE(second->release);
  ledger->dismissCurrent();  // the first wait ends after the close
  EXPECT_TRUE(first->done);
  EXPECT_FALSE(first->release);
  EXPECT_FALSE(bodyRan);
  EXPECT_TRUE(unhandled.empty());
  setUnhandledErrorHook(nullptr);
}

TEST_F(PromptQueueTest, AReleaseAfterTheCloseDoesNothing) {
  auto held = acquire("whats-new");
  ASSERT_TRUE(held->release);
  auto waiting = acquire("consent");
  queue.reset();
  (*held->release)();
  EXPECT_TRUE(waiting->done);
  EXPECT_FALSE(waiting->release);
  // The closed queue is no longer the one handed out.
  EXPECT_FALSE(PromptQueue::instance().isBusy());
}

}  // namespace
}  // namespace qor
