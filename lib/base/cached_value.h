#pragma once

#include "lib/base/async.h"
#include "lib/base/cache_read.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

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
// - one load at a time: every caller during a load shares it (a SharedLoad);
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
      : state_(std::make_unique<State>(std::move(loader), ttl, std::move(options))) {}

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
    s.load.invalidate();
    s.revalidating.reset();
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
  bool isLoading() const { return state_->load.isLoading(); }
  quint64 generation() const { return state_->load.generation(); }
  Micros ttl() const { return state_->ttl; }
  // The last stored value; emptied only by clear().
  ValueNotifier<std::optional<T>>& notifier() { return state_->notifier; }

 private:
  // On the heap, so that the load's store and callback may hold it across a move of the value.
  struct State {
    State(Loader l, Micros t, Options o)
        : loader(std::move(l)),
          ttl(t),
          clock(o.clock ? std::move(o.clock) : defaultCacheClock()),
          onRevalidated(std::move(o.onRevalidated)),
          load(typename SharedLoad<T>::Options{
              SharedLoad<T>::Discarded::passOn,
              [this](const typename SharedLoad<T>::Ticket& done, bool stored) { afterLoad(done, stored); }}) {}

    void afterLoad(const typename SharedLoad<T>::Ticket& done, bool stored) {
      if (revalidating != done.id()) return;
      revalidating.reset();
      if (stored && onRevalidated) {
        const auto callback = onRevalidated;
        callback();
      }
    }

    Loader loader;
    Micros ttl;
    CacheClock clock;
    std::function<void()> onRevalidated;
    std::optional<T> value;
    std::optional<Micros> fetchedAt;
    std::optional<quint64> revalidating;  // the load a stale read started or joined
    ValueNotifier<std::optional<T>> notifier{std::nullopt};
    SharedLoad<T> load;  // last: it goes first, before what its store touches
  };

  // `revalidate`: a stale read starts or joins it, whoever started it.
  Completer<T> start(bool revalidate) {
    State* s = state_.get();
    if (revalidate && s->load.isLoading()) s->revalidating = s->load.running()->id();
    return s->load.join(
        [s, revalidate](const typename SharedLoad<T>::Ticket& load) {
          if (revalidate) s->revalidating = load.id();  // before the loader, which may end at once
          return s->loader();
        },
        [s](const T& loaded) {
          s->value = loaded;
          s->fetchedAt = s->clock();
          s->notifier.setValue(loaded);
        });
  }

  std::unique_ptr<State> state_;
};

}  // namespace qor
