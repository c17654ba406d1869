#pragma once

#include "lib/base/async.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <optional>
#include <utility>
#include <variant>

namespace qor {

// What a cache read gives: the stored value at hand (a fresh or stale hit),
// or the shared load to wait for. A hit costs nothing beyond copying the
// value, so hot reads never build a coroutine frame:
//   const auto season = co_await LeagueCache::instance().leagueSeason();
// A read can also be kept and awaited later (to run several together), or
// turned into a task where one is needed (a task allocates; a hit does not).
template <class T>
class CacheRead {
 public:
  explicit CacheRead(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  explicit CacheRead(Completer<T> load) : state_(std::in_place_index<1>, std::move(load)) {}

  // The value was at hand, or the load it waits for has already ended.
  bool isReady() const { return state_.index() == 0 || std::get<1>(state_).isCompleted(); }
  // The value was at hand when the read was made (no load was waited for).
  bool isHit() const { return state_.index() == 0; }
  // That value; nullptr when the read waits for a load.
  const T* hitValue() const { return std::get_if<0>(&state_); }

  class Awaiter {
   public:
    explicit Awaiter(std::variant<T, Completer<T>> state) : state_(std::move(state)) {
      if (state_.index() == 1) load_.emplace(std::get<1>(state_).operator co_await());
    }
    bool await_ready() const noexcept { return !load_ || load_->await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { load_->await_suspend(h); }
    T await_resume() {
      if (!load_) return std::move(std::get<0>(state_));
      return load_->await_resume();
    }

   private:
    std::variant<T, Completer<T>> state_;
    std::optional<typename Completer<T>::Awaiter> load_;
  };

  Awaiter operator co_await() && { return Awaiter(std::move(state_)); }
  Awaiter operator co_await() const& { return Awaiter(state_); }

  // The read as a task, for callers that must hold, combine or drop one.
  QCoro::Task<T> task() && { return awaitRead(std::move(*this)); }
  operator QCoro::Task<T>() && { return awaitRead(std::move(*this)); }  // NOLINT: reads pass where tasks are expected

 private:
  static QCoro::Task<T> awaitRead(CacheRead read) {
    // A named awaiter: GCC 12 destroys a temporary awaiter twice across the suspension.
    Awaiter awaiter = std::move(read).operator co_await();
    co_return co_await awaiter;
  }

  std::variant<T, Completer<T>> state_;
};

}  // namespace qor
