#include "app/core/moments/prompt_queue.h"

#include "app/core/moments/moment_ledger.h"
#include "lib/base/error.h"

#include <memory>
#include <utility>

namespace qor {

namespace {
PromptQueue* g_testQueue = nullptr;
}

PromptQueue::PromptQueue() = default;
// Prompts still waiting for their turn fail rather than wait for ever; they
// touch nothing of the queue once their wait ends.
PromptQueue::~PromptQueue() {
  const QList<Completer<>> waiters = std::exchange(waiters_, {});
  for (Completer<> waiter : waiters)
    waiter.fail(std::make_exception_ptr(Error(QStringLiteral("PromptQueue"), QStringLiteral("the prompt queue closed"))));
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
  if (busy_) {
    Completer<> turn;
    waiters_.append(turn);
    co_await turn;
  } else {
    busy_ = true;
  }
  co_await untilNoBigMoment();
  current_.setValue(key);
  co_return releaseFor(key);
}

PromptQueue::Release PromptQueue::releaseFor(const QString& key) {
  auto done = std::make_shared<bool>(false);
  return [this, key, done] {
    if (*done) return;
    *done = true;
    keys_.remove(key);
    if (current_.value() == key) current_.setValue(std::nullopt);
    if (!waiters_.isEmpty()) {
      Completer<> next = waiters_.takeFirst();
      next.complete();  // the slot passes on; busy stays set
    } else {
      busy_ = false;
    }
  };
}

}  // namespace qor
