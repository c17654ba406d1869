#pragma once

#include "lib/base/async.h"
#include "lib/base/cache_read.h"

#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qor::test {

// The outcome of a read that the test does not block on.
template <class T>
struct Got {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};

template <class T>
QCoro::Task<> collectInto(CacheRead<T> read, std::shared_ptr<Got<T>> out) {
  try {
    out->value = co_await std::move(read);
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

template <class T>
QCoro::Task<> collectTaskInto(QCoro::Task<T> task, std::shared_ptr<Got<T>> out) {
  try {
    out->value = co_await std::move(task);
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Starts awaiting the read and hands back where its outcome lands.
template <class T>
std::shared_ptr<Got<T>> collect(CacheRead<T> read) {
  auto out = std::make_shared<Got<T>>();
  collectInto<T>(std::move(read), out);
  return out;
}

template <class T>
std::shared_ptr<Got<T>> collect(QCoro::Task<T> task) {
  auto out = std::make_shared<Got<T>>();
  collectTaskInto<T>(std::move(task), out);
  return out;
}

// A loader whose calls the test answers one by one, in call order.
template <class T>
class HeldLoads {
 public:
  int calls() const { return calls_; }
  int pending() const { return static_cast<int>(pending_.size()); }

  // A loader function; each call waits for answer() or fail().
  std::function<QCoro::Task<T>()> loader() {
    return [this] { return next(); };
  }
  QCoro::Task<T> next() {
    ++calls_;
    Completer<T> c;
    pending_.push_back(c);
    return c.future();
  }

  void answer(T value) {
    auto c = pending_.front();
    pending_.pop_front();
    c.complete(std::move(value));
  }
  // Answers every load still waiting, so no suspended coroutine outlives the test.
  void drain(T value = T{}) {
    while (!pending_.empty()) answer(value);
  }
  template <class E>
  void fail(E error) {
    auto c = pending_.front();
    pending_.pop_front();
    c.fail(std::make_exception_ptr(std::move(error)));
  }

 private:
  int calls_ = 0;
  std::deque<Completer<T>> pending_;
};

}  // namespace qor::test
