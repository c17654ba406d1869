#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

// Lets one covering prompt at a time reach the screen (what's new, consent,
// a team's Discord prompt, the sound invite), first come first served, and
// never while a big moment is on screen. A key that already holds or waits
// for the slot is refused, not queued twice. There is no time-out: a prompt
// that never releases keeps every later one waiting. Closing the queue
// (destroying it, as at exit) refuses every prompt still waiting, and a
// release after that does nothing. Main thread only.
class PromptQueue {
 public:
  // Gives the slot back; only its first call counts.
  using Release = std::function<void()>;

  PromptQueue();
  ~PromptQueue();
  PromptQueue(const PromptQueue&) = delete;
  PromptQueue& operator=(const PromptQueue&) = delete;

  static PromptQueue& instance();
  // Installs `queue` (not owned); nullptr restores the app's own (tests).
  static void setInstanceForTesting(PromptQueue* queue);

  // Waits for the slot and for the screen to be free of big moments; none
  // when the key already holds or waits for the slot, or the queue closes.
  QCoro::Task<std::optional<Release>> acquire(QString key);

  // Runs `body` while holding the slot and releases it afterwards, also when
  // the body throws (the error goes on to the caller); none when refused.
  template <class T>
  QCoro::Task<std::optional<T>> run(QString key, std::function<QCoro::Task<T>()> body) {
    auto release = co_await acquire(key);
    if (!release) co_return std::nullopt;
    std::exception_ptr error;
    std::optional<T> result;
    try {
      result = co_await body();
    } catch (...) {
      error = std::current_exception();
    }
    (*release)();
    if (error) std::rethrow_exception(error);
    co_return result;
  }

  // The key that holds the slot.
  ValueNotifier<std::optional<QString>>& current() { return current_; }
  bool isBusy() const { return busy_; }

 private:
  Release releaseFor(const QString& key);
  static QCoro::Task<> untilNoBigMoment();

  ValueNotifier<std::optional<QString>> current_{std::nullopt};
  bool busy_ = false;
  // Shared with every wait and release: false once the queue has closed,
  // so they no longer touch it.
  std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
  // Each gets true for its turn, false when the queue closes.
  QList<Completer<bool>> waiters_;
  QSet<QString> keys_;
};

}  // namespace qor
