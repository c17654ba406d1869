/*
 * Keeps timers in a map sorted by due time and then by start order, and moves time as they are
 * run. Timers run through runNextDueBy, which advance repeats up to its target and
 * advanceToNextTimer calls for the front entry. The map holds weak references, so a dropped or
 * inactive timer stays queued until it reaches the front and is discarded there.
 */
#include "lib/base/virtual_clock.h"

#include <QCoreApplication>

namespace qor {

VirtualClock::VirtualClock(UtcTime start) : wall_(start) {}

VirtualClock::~VirtualClock() {
  if (installed_) setClockForTesting(nullptr);
}

UtcTime VirtualClock::defaultStart() {
  using namespace std::chrono;
  return UtcTime(sys_days(year(2026) / January / 1).time_since_epoch());
}

void VirtualClock::start(const std::shared_ptr<detail::TimerState>& timer, Micros delay) {
  queue_.emplace(Key{mono_ + delay, seq_++}, timer);
}

int VirtualClock::pendingTimers() const {
  int n = 0;
  for (const auto& [key, weak] : queue_) {
    auto s = weak.lock();
    if (s && s->active) ++n;
  }
  return n;
}

bool VirtualClock::runNextDueBy(Micros limit) {
  while (!queue_.empty()) {
    auto it = queue_.begin();
    if (it->first.due > limit) return false;
    const Key key = it->first;
    auto state = it->second.lock();
    queue_.erase(it);
    if (!state || !state->active) continue;
    // The wall clock takes the same step as the monotonic one, so a jump made by setNow is kept.
    wall_ += key.due - mono_;
    mono_ = key.due;
    if (state->period.count() == 0) {
      state->active = false;
      auto fn = std::move(state->fire);
      if (fn) fn();
    } else {
      // Requeued from the due time before the callback runs: a period of 10 due at 30 comes back
      // at 40. A callback that makes the timer inactive leaves an entry that is skipped later.
      queue_.emplace(Key{mono_ + state->period, seq_++}, state);
      auto fn = state->fire;
      if (fn) fn();
    }
    // Work that the callback posted (queued signals, deferred deletes) runs
    // before the next timer, as it would between two real timer events.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents();
    return true;
  }
  return false;
}

void VirtualClock::advance(Micros d) {
  const Micros target = mono_ + std::max(d, Micros(0));
  while (runNextDueBy(target)) {
  }
  wall_ += target - mono_;
  mono_ = target;
}

bool VirtualClock::advanceToNextTimer() {
  while (!queue_.empty()) {
    auto s = queue_.begin()->second.lock();
    if (s && s->active) return runNextDueBy(queue_.begin()->first.due);
    queue_.erase(queue_.begin());
  }
  return false;
}

}  // namespace qor
