#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace qor {

// A one-time result that coroutines can await before it exists: the producer
// calls complete() or fail() once, every waiter resumes (synchronously, inside
// that call). Copies share the same result. Producers that run inside fragile
// callbacks (libcurl, socket notifiers) should complete from a posted call.
// Once complete() or fail() is called the completer is finished, whatever is
// thrown on the way (a value that cannot be stored fails it with that error).
template <class T = void>
class Completer {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  struct State {
    std::optional<Stored> value;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;
  };

 public:
  Completer() : state_(std::make_shared<State>()) {}

  bool isCompleted() const { return state_->done; }

  template <class U = T>
  requires(!std::is_void_v<U>) void complete(U value) {
    if (state_->done) return;
    try {
      state_->value.emplace(std::move(value));
    } catch (...) {
      state_->value.reset();
      state_->error = std::current_exception();
    }
    finish();
  }

  template <class U = T>
  requires std::is_void_v<U>
  void complete() {
    if (state_->done) return;
    state_->value.emplace();
    finish();
  }

  // A null error still fails: waiters get std::bad_exception rather than no value.
  void fail(std::exception_ptr error) {
    if (state_->done) return;
    state_->error = error ? std::move(error) : std::make_exception_ptr(std::bad_exception());
    finish();
  }

  // Finishes with the outcome of `work`: its value, or whatever it throws,
  // std::exception or not. The returned task needs no owner.
  static QCoro::Task<> completeFrom(Completer done, QCoro::Task<T> work) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(work);
        done.complete();
      } else {
        done.complete(co_await std::move(work));
      }
    } catch (...) {
      done.fail(std::current_exception());
    }
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };

  Awaiter operator co_await() const { return Awaiter{state_}; }

  // The result as a task, for callers that want to hold or combine it.
  QCoro::Task<T> future() const { return awaitState(state_); }

 private:
  static QCoro::Task<T> awaitState(std::shared_ptr<State> state) {
    // A named awaiter: GCC 12 destroys a temporary awaiter twice across the suspension.
    Awaiter awaiter{state};
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      co_return co_await awaiter;
    }
  }

  void finish() {
    state_->done = true;
    auto waiters = std::move(state_->waiters);
    auto keep = state_;  // a waiter may drop the last copy of this completer
    for (auto h : waiters) h.resume();
  }

  std::shared_ptr<State> state_;
};

// How an awaited task ended: `failure` is null when it succeeded, and then
// `value` holds what it answered.
template <class T = void>
struct Settled {
  std::optional<T> value;
  std::exception_ptr failure;
};

template <>
struct Settled<void> {
  std::exception_ptr failure;
};

// Awaits `task` and answers how it ended, whatever it throws, for code that
// acts on a failure with more awaits (which a catch block cannot hold) or
// after checking that its owner still lives.
template <class T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> task) {
  Settled<T> settled;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      settled.value.emplace(co_await std::move(task));
    }
  } catch (...) {
    if constexpr (!std::is_void_v<T>) settled.value.reset();
    settled.failure = std::current_exception();
  }
  co_return settled;
}

}  // namespace qor
