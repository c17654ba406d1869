#pragma once

#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QPointer>

#include <chrono>
#include <functional>

class QObject;
class QWidget;

namespace qor {

// Eased progress from 0 to 1 over a duration, stepped by the frame ticker.
// It belongs to an owner object, normally the widget that paints it and has
// it as a member: on every frame it repaints the owner (update() of a
// widget) or calls the callback given. Once the owner is gone it stops and
// never calls back, so an animation cannot outlive what it draws.
//
// Starting is instant, without a single frame, when the duration is zero or
// the owner's view asks to reduce motion (qorReduceMotion).
class Animation final : private FrameClient {
 public:
  using FrameCallback = std::function<void()>;

  // `onFrame` runs on every frame and once more at the end; without one a
  // widget owner is repainted.
  explicit Animation(QObject* owner, FrameCallback onFrame = {});
  ~Animation() override;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Runs from progress 0 to 1; a running animation starts over.
  void start(std::chrono::milliseconds duration, CubicBezier curve = CubicBezier::standard());
  // Jumps to the end (progress 1) and stops; calls back once if it was running.
  void finish();
  // Stops where it is (the progress keeps its value).
  void stop();

  bool isRunning() const { return running_; }
  // Linear progress 0..1 (1 when it never ran).
  double linearProgress() const { return linear_; }
  // The eased progress (may pass 1 for an overshooting curve).
  double progress() const;
  // The eased value at some other linear progress on the same curve.
  double easedAt(double linear) const { return curve_(linear); }
  std::chrono::milliseconds duration() const { return duration_; }

  QObject* owner() const { return owner_; }

 private:
  void onFrame(Micros now) override;
  void notify();

  QPointer<QObject> owner_;
  bool hadOwner_ = false;
  FrameCallback onFrame_;
  CubicBezier curve_ = CubicBezier::linear();
  std::chrono::milliseconds duration_{0};
  Micros started_{0};
  double linear_ = 1;
  bool running_ = false;
};

// Whether motion is reduced for the view that paints `owner` (the owner
// itself when it is a widget, else its nearest widget parent).
bool reduceMotionFor(const QObject* owner);

}  // namespace qor
