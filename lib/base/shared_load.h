#pragma once

#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace qor {

// One load at a time whose waiters share it, ordered against invalidations
// by a generation number:
// - join(): the running load, else a new one; every caller during a load
//   gets the same result (one loader call);
// - startNew(): a new load takes the slot; a load that ran before keeps
//   running and may still store (same generation), but later joiners get
//   the new one;
// - restart(): invalidate(), then startNew(): only the new load may store;
// - invalidate(): raises the generation and empties the slot, so a load
//   that started before can no longer store, and the next join() starts a
//   new loader call even while the old one still runs.
// A load's result reaches its `store` only when the generation is still the
// one the load started in, and before its waiters resume; the store may
// refuse it by returning false (another user is signed in now). The waiters
// of a load whose result was not stored (discarded or refused) get what the
// policy says: Discarded::passOn hands them the loaded value anyway,
// Discarded::empty hands them T{} (none, for an optional). A loader or a
// store that throws stores nothing and fails every waiter with its error.
// The slot is emptied when the load that holds it ends (after its store),
// also when it ends at once. There is no retry.
//
// The loader may take a Ticket to ask, after each wait, whether its owner
// still exists and whether it still is current. Loader and store may
// capture their owner: the store runs only while this object lives, and an
// owner that goes away with it destroys nothing a running load still uses
// (the load holds its state weakly). The owner must not move while a load
// that captured it runs. Main thread only.
template <class T>
class SharedLoad {
  static_assert(!std::is_void_v<T>, "a shared load yields a value");

  struct State;

 public:
  enum class Discarded { passOn, empty };

  // What a running load may ask about itself.
  class Ticket {
   public:
    // No invalidate() since the load started, and the owner is still there.
    bool isCurrent() const {
      const auto s = state_.lock();
      return s && s->generation == generation_;
    }
    // The SharedLoad (and so its owner) still exists.
    bool ownerAlive() const { return !state_.expired(); }
    // The generation the load started in.
    quint64 generation() const { return generation_; }
    // Ids count loads up from 1 in start order.
    quint64 id() const { return id_; }

   private:
    friend class SharedLoad;
    Ticket(std::weak_ptr<State> state, quint64 generation, quint64 id)
        : state_(std::move(state)), generation_(generation), id_(id) {}
    std::weak_ptr<State> state_;
    quint64 generation_ = 0;
    quint64 id_ = 0;
  };

  struct Options {
    Discarded discarded = Discarded::passOn;
    // After the waiters of a load resumed, if the load was current when it
    // ended and no invalidate() came while they ran: its ticket, and whether
    // its result was stored (false for a refused result or an error).
    std::function<void(const Ticket& load, bool stored)> afterWaiters;
  };

  SharedLoad() : SharedLoad(Options{}) {}
  explicit SharedLoad(Options options) : state_(std::make_shared<State>(std::move(options))) {}
  explicit SharedLoad(Discarded discarded) : SharedLoad(Options{discarded, {}}) {}

  SharedLoad(const SharedLoad&) = delete;
  SharedLoad& operator=(const SharedLoad&) = delete;
  SharedLoad(SharedLoad&&) noexcept = default;
  SharedLoad& operator=(SharedLoad&&) noexcept = default;

  // `loader`: () or (Ticket) -> QCoro::Task<T>; `store`: (const T&) -> bool or
  // void (void always stores). Both are dropped unused when a load is joined.
  template <class Loader, class Store = std::nullptr_t>
  Completer<T> join(Loader loader, Store store = nullptr) {
    if (state_->running) return state_->running->done;
    return startNew(std::move(loader), std::move(store));
  }

  template <class Loader, class Store = std::nullptr_t>
  Completer<T> startNew(Loader loader, Store store = nullptr) {
    State& s = *state_;
    auto load = std::make_shared<Load>(Load{s.generation, ++s.lastId, s.options.discarded, {}});
    // In the slot before the loader runs, so a loader that finishes at once empties it again.
    s.running = load;
    startDetached(run(state_, load, std::move(loader), std::move(store)));
    return load->done;
  }

  template <class Loader, class Store = std::nullptr_t>
  Completer<T> restart(Loader loader, Store store = nullptr) {
    invalidate();
    return startNew(std::move(loader), std::move(store));
  }

  void invalidate() {
    ++state_->generation;
    state_->running.reset();
  }

  bool isLoading() const { return state_->running != nullptr; }
  quint64 generation() const { return state_->generation; }
  // The ticket of the load in the slot; none while nothing loads.
  std::optional<Ticket> running() const {
    if (!state_->running) return std::nullopt;
    return Ticket(state_, state_->running->generation, state_->running->id);
  }

 private:
  struct Load {
    quint64 generation = 0;
    quint64 id = 0;
    Discarded discarded = Discarded::passOn;  // also when the owner is gone by the end
    Completer<T> done;
  };

  struct State {
    explicit State(Options o) : options(std::move(o)) {}
    Options options;
    std::shared_ptr<Load> running;
    quint64 generation = 0;
    quint64 lastId = 0;
  };

  template <class Loader>
  static QCoro::Task<T> callLoader(Loader& loader, const Ticket& ticket) {
    if constexpr (std::is_invocable_v<Loader&, const Ticket&>)
      return loader(ticket);
    else
      return loader();
  }

  template <class Store>
  static bool callStore(Store& store, const T& value) {
    if constexpr (std::is_same_v<Store, std::nullptr_t>) {
      return true;
    } else if constexpr (std::is_void_v<std::invoke_result_t<Store&, const T&>>) {
      store(value);
      return true;
    } else {
      return static_cast<bool>(store(value));
    }
  }

  // Holds the state weakly: the owner may go away while the loader runs.
  template <class Loader, class Store>
  static QCoro::Task<> run(std::weak_ptr<State> weak, std::shared_ptr<Load> load, Loader loader, Store store) {
    const Ticket ticket(weak, load->generation, load->id);
    std::optional<T> loaded;
    std::exception_ptr error;
    try {
      auto task = callLoader(loader, ticket);
      loaded.emplace(co_await std::move(task));
    } catch (...) {
      error = std::current_exception();
    }
    bool stored = false;
    bool current = false;
    if (auto s = weak.lock()) {
      current = s->generation == load->generation;
      if (loaded && current) {
        try {
          stored = callStore(store, *loaded);
        } catch (...) {
          // A store that throws fails the waiters like a loader that throws.
          error = std::current_exception();
          loaded.reset();
        }
      }
      if (s->running == load) s->running.reset();
    }
    if (!loaded)
      load->done.fail(error);
    else if (stored || load->discarded == Discarded::passOn)
      load->done.complete(std::move(*loaded));
    else
      load->done.complete(T{});
    // The waiters ran above; they may have invalidated or dropped the owner.
    if (!current) co_return;
    if (auto s = weak.lock(); s && s->generation == load->generation && s->options.afterWaiters) {
      const auto afterWaiters = s->options.afterWaiters;
      s.reset();
      afterWaiters(ticket, stored);
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace qor
