#pragma once

#include "lib/base/clock.h"

#include <vector>

namespace qor {

// Something that moves on every frame while it animates.
class FrameClient {
 public:
  virtual ~FrameClient() = default;
  // Called once a frame with the clock's monotonic time.
  virtual void onFrame(Micros now) = 0;
};

// The one frame clock behind every animation of the app: about 60 frames a
// second while any client is registered, no timer at all otherwise. It runs
// on qor::clock(), so tests step animations on virtual time.
//
// Clients may add and remove themselves and others from inside onFrame; a
// client removed during a frame is not called again, one added during a
// frame is called from the next frame on. A client must remove itself
// before it is destroyed (Animation does this).
class FrameTicker {
 public:
  // 16 ms: about 60 frames a second, and a whole number of milliseconds so
  // that tests land on frames.
  static constexpr Micros kFrameInterval{16'000};

  static FrameTicker& instance();

  void add(FrameClient* client);
  void remove(FrameClient* client);
  bool contains(const FrameClient* client) const;
  // Whether the frame timer runs (some client is registered).
  bool isTicking() const { return timer_.isActive(); }
  int clientCount() const;

 private:
  FrameTicker() = default;
  void ensureTimer();
  void tick();

  std::vector<FrameClient*> clients_;  // removed entries become null until the frame ends
  bool ticking_ = false;
  Clock* timerClock_ = nullptr;
  TimerHandle timer_;
};

}  // namespace qor
