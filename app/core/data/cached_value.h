#pragma once

#include "app/core/data/cache_read.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qor {

// The time a cache measures ages with. The default is the monotonic clock of
// qor::clock(), so a change of the system time neither revives nor expires values.
using CacheClock = std::function<Micros()>;

inline CacheClock defaultCacheClock() {
  return [] { return clock().monotonic(); };
}

// One asynchronously loaded value kept for a lifetime (stale while revalidate):
// - nothing stored: the load is started (or joined) and awaited;
// - fresh (at most `ttl` old; exactly `ttl` is still fresh): the value at once;
// - stale: the value at once, and one background load replaces it;
// - one load at a time: every caller during a load shares it;
// - invalidate(): the value is dropped and a load that started before can no
//   longer store its result (its waiters still receive it).
// A failing load stores nothing and keeps what was stored; there is no retry.
// Staleness is computed when asked; nothing runs on a timer. Main thread only.
template <class T>
class CachedValue {
 public:
  using Loader = std::function<QCoro::Task<T>()>;

  struct Options {
    CacheClock clock;                     // defaultCacheClock() when empty
    std::function<void()> onRevalidated;  // after a load that a stale read started or joined has stored
  };

  CachedValue(Loader loader, Micros ttl, Options options = {})
      : state_(std::make_shared<State>(std::move(loader), ttl, std::move(options))) {}

  CachedValue(const CachedValue&) = delete;
  CachedValue& operator=(const CachedValue&) = delete;
  CachedValue(CachedValue&&) noexcept = default;
  CachedValue& operator=(CachedValue&&) noexcept = default;

  // The value by the rules above; `force` always waits for a load (joining one that runs).
  CacheRead<T> get(bool force = false) {
    State& s = *state_;
    if (force || !s.value) return CacheRead<T>(start(false));
    if (isStale()) {
      CacheRead<T> stale(*s.value);
      start(true);
      return stale;
    }
    return CacheRead<T>(*s.value);
  }

  // True when nothing is stored or the stored value is older than the lifetime.
  bool isStale() const {
    const State& s = *state_;
    return !s.value || s.clock() - *s.fetchedAt > s.ttl;
  }

  // Drops the value and forgets the running load; the notifier keeps its value.
  void invalidate() {
    State& s = *state_;
    ++s.generation;
    s.inFlight.reset();
    s.value.reset();
    s.fetchedAt.reset();
  }

  // invalidate(), then empties the notifier too.
  void clear() {
    invalidate();
    state_->notifier.setValue(std::nullopt);
  }

  bool hasValue() const { return state_->value.has_value(); }
  const std::optional<T>& value() const { return state_->value; }
  // When the value was stored, on the cache's clock.
  std::optional<Micros> fetchedAt() const { return state_->fetchedAt; }
  bool isLoading() const { return state_->inFlight != nullptr; }
  quint64 generation() const { return state_->generation; }
  Micros ttl() const { return state_->ttl; }
  // The last stored value; emptied only by clear().
  ValueNotifier<std::optional<T>>& notifier() { return state_->notifier; }

 private:
  struct Load {
    quint64 generation = 0;
    bool revalidate = false;  // a stale read started or joined it
    Completer<T> done;
  };

  struct State {
    State(Loader l, Micros t, Options o)
        : loader(std::move(l)),
          ttl(t),
          clock(o.clock ? std::move(o.clock) : defaultCacheClock()),
          onRevalidated(std::move(o.onRevalidated)) {}

    Loader loader;
    Micros ttl;
    CacheClock clock;
    std::function<void()> onRevalidated;
    std::optional<T> value;
    std::optional<Micros> fetchedAt;
    std::shared_ptr<Load> inFlight;
    quint64 generation = 0;
    ValueNotifier<std::optional<T>> notifier{std::nullopt};
  };

  // The shared load: joins the running one, else starts the loader.
  Completer<T> start(bool revalidate) {
    State& s = *state_;
    if (s.inFlight) {
      s.inFlight->revalidate = s.inFlight->revalidate || revalidate;
      return s.inFlight->done;
    }
    auto load = std::make_shared<Load>();
    load->generation = s.generation;
    load->revalidate = revalidate;
    // In the slot before the loader runs, so a loader that finishes at once empties it again.
    s.inFlight = load;
    startDetached(run(state_, load));
    return load->done;
  }

  // Holds the state weakly: the owner may go away while the loader runs.
  static QCoro::Task<> run(std::weak_ptr<State> weak, std::shared_ptr<Load> load) {
    std::optional<T> loaded;
    std::exception_ptr error;
    try {
      auto owner = weak.lock();
      auto task = owner->loader();
      owner.reset();
      loaded.emplace(co_await std::move(task));
    } catch (...) {
      error = std::current_exception();
    }
    bool stored = false;
    auto s = weak.lock();
    if (s) {
      if (loaded && s->generation == load->generation) {
        s->value = *loaded;
        s->fetchedAt = s->clock();
        stored = true;
      }
      if (s->inFlight == load) s->inFlight.reset();
      if (stored) s->notifier.setValue(*loaded);
    }
    if (loaded)
      load->done.complete(std::move(*loaded));
    else
      load->done.fail(error);
    // Waiters ran above and may have invalidated; an invalidation in between cancels the callback.
    if (stored && load->revalidate && s->generation == load->generation && s->onRevalidated) {
      const auto onRevalidated = s->onRevalidated;
      onRevalidated();
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace qor
