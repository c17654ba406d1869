#include "lib/ui/motion/frame_ticker.h"

#include <algorithm>

namespace qor {

FrameTicker& FrameTicker::instance() {
  static FrameTicker ticker;
  return ticker;
}

void FrameTicker::add(FrameClient* client) {
  if (!client || contains(client)) return;
  clients_.push_back(client);
  ensureTimer();
}

void FrameTicker::remove(FrameClient* client) {
  const auto it = std::find(clients_.begin(), clients_.end(), client);
  if (it == clients_.end()) return;
  if (ticking_) {
    *it = nullptr;  // compacted when the frame ends
  } else {
    clients_.erase(it);
    if (clients_.empty()) timer_.cancel();
  }
}

bool FrameTicker::contains(const FrameClient* client) const {
  return client && std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

int FrameTicker::clientCount() const {
  return int(std::count_if(clients_.begin(), clients_.end(), [](const FrameClient* c) { return c != nullptr; }));
}

void FrameTicker::ensureTimer() {
  // A test that installs another clock gets a timer on that clock.
  if (timer_.isActive() && timerClock_ == &clock()) return;
  timerClock_ = &clock();
  timer_ = clock().periodic(kFrameInterval, [this] { tick(); });
}

void FrameTicker::tick() {
  if (ticking_) return;
  ticking_ = true;
  const Micros now = clock().monotonic();
  // Index-based: clients added during the frame append and wait for the next one.
  const size_t count = clients_.size();
  for (size_t i = 0; i < count; ++i) {
    if (FrameClient* client = clients_[i]) client->onFrame(now);
  }
  ticking_ = false;
  clients_.erase(std::remove(clients_.begin(), clients_.end(), nullptr), clients_.end());
  if (clients_.empty())
    timer_.cancel();
  else if (timerClock_ != &clock())
    ensureTimer();
}

}  // namespace qor
