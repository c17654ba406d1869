#pragma once

#include "app/features/ds_live/views/live_components.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qor {

class LiveRaceController;

// The heartbeat of a live view: once a display frame it ticks the race
// controller with the time since the ticker started, then tells the tick
// notifier, whose listeners (clocks, painters) repaint without rebuilding
// the view. With halfRate the controller still ticks every frame but the
// notifier changes on every second frame only (the first, third, ...).
//
// On first display it starts the controller (which starts once however
// often it is asked) and then its frame ticker; it stops when it goes
// away. The controller stays with the screen that made it; a race that an
// earlier view already ticked goes on from the time it had reached.
class LiveTicker : public QWidget, private FrameClient {
 public:
  // Builds the content, given the tick notifier; the ticker holds it.
  using Builder = std::function<QWidget*(LiveTick& tick)>;

  LiveTicker(LiveRaceController& controller, Builder builder, bool halfRate = false, QWidget* parent = nullptr);
  ~LiveTicker() override;

  LiveTick& tick() { return *tick_; }
  QWidget* content() const { return content_; }
  bool isTicking() const { return ticking_; }
  bool halfRate() const { return halfRate_; }
  // Listeners hear every frame again, or every second one; the controller
  // keeps ticking every frame on the same clock.
  void setHalfRate(bool halfRate) { halfRate_ = halfRate; }

  // One display frame, `elapsed` after the ticker started (plus the time
  // the race had reached when it did).
  void onTick(Micros elapsed);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onFrame(Micros now) override;

  QPointer<LiveRaceController> controller_;
  bool halfRate_;
  LiveTick* tick_;
  QWidget* content_ = nullptr;
  bool ticking_ = false;
  Micros base_{0};
  Micros startedAt_{0};
  qint64 frames_ = 0;
};

}  // namespace qor
