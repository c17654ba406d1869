#include "app/core/moments/prompt_queue.h"

#include "app/core/moments/moment_ledger.h"

#include <memory>
#include <utility>

namespace qor {

namespace {
PromptQueue* g_testQueue = nullptr;
}

PromptQueue::PromptQueue() = default;
// Prompts still waiting for their turn are refused rather than left waiting
// for ever: a closed queue is no failure (it happens at every exit), so
// nothing is thrown into their callers.
PromptQueue::~PromptQueue() {
  if (g_testQueue == this) g_testQueue = nullptr;  // a refused caller may ask for the queue again
  *open_ = false;
  const QList<Completer<bool>> waiters = std::exchange(waiters_, {});
  for (Completer<bool> waiter : waiters) waiter.complete(false);
}

PromptQueue& PromptQueue::instance() {
  if (g_testQueue) return *g_testQueue;
  static PromptQueue queue;
  return queue;
}

void PromptQueue::setInstanceForTesting(PromptQueue* queue) {
  g_testQueue = queue;
}

QCoro::Task<> PromptQueue::untilNoBigMoment() {
  MomentLedger& ledger = MomentLedger::instance();
  while (ledger.current()) {
    Completer<> changed;
    QObject context;
    QObject::connect(&ledger.currentChanged(), &Notifier::changed, &context,
                     [changed]() mutable { changed.complete(); });
    co_await changed;
  }
}

QCoro::Task<std::optional<PromptQueue::Release>> PromptQueue::acquire(QString key) {
  if (keys_.contains(key)) co_return std::nullopt;
  keys_.insert(key);
  // Once the queue has closed, `this` is gone: nothing of it is touched again.
  const std::shared_ptr<bool> open = open_;
  if (busy_) {
    Completer<bool> turn;
    waiters_.append(turn);
    const bool mine = co_await turn;
    if (!mine) co_return std::nullopt;
  } else {
    busy_ = true;
  }
  co_await untilNoBigMoment();
  if (!*open) co_return std::nullopt;
  current_.setValue(key);
  co_return releaseFor(key);
}

PromptQueue::Release PromptQueue::releaseFor(const QString& key) {
  auto done = std::make_shared<bool>(false);
  return [this, open = open_, key, done] {
    if (*done || !*open) return;
    *done = true;
    keys_.remove(key);
    if (current_.value() == key) current_.setValue(std::nullopt);
    if (!waiters_.isEmpty()) {
      Completer<bool> next = waiters_.takeFirst();
      next.complete(true);  // the slot passes on; busy stays set
    } else {
      busy_ = false;
    }
  };
}

}  // namespace qor
