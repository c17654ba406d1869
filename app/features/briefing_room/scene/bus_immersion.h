#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace qor {

// The house's standard ease on 0..1: the cubic Bezier with control points
// (0.2, 0) and (0, 1), which the step-in cover fades by.
struct Curve01 {
  static double standard(double x);
};

// The camera and step-in state of the bus, one per briefing screen, which
// owns it for its life. Only the immersion host and `skip` change it; the
// scene's painters and layers listen to changed().
class BusMotion : public Notifier {
  Q_OBJECT
 public:
  struct Changes {
    std::optional<double> clock;
    std::optional<double> enter;
    std::optional<bool> live;
    std::optional<QPointF> parallax;
  };

  explicit BusMotion(QObject* parent = nullptr) : Notifier(parent) {}

  // Seconds of the host's ticker at the latest update.
  double clock() const { return clock_; }
  // Step-in progress, 0..1; 1 once the scene is fully shown.
  double enter() const { return enter_; }
  // Whether the scene animates.
  bool live() const { return live_; }
  // Eased pointer position over the host, each axis -1..1.
  QPointF parallax() const { return parallax_; }
  // Positions, among the seated riders, of those talking on the team radio.
  const QSet<int>& speaking() const { return speaking_; }
  bool skipRequested() const { return skipRequested_; }

  // Takes every given value that differs (NaN always differs) and notifies
  // once when anything changed.
  void set(const Changes& changes);
  // Replaces the set and notifies when it is not the same set.
  void setSpeaking(QSet<int> speaking);
  // Ends a running step-in: asks the host to stop and shows the scene at once.
  void skip();
  // Whether a skip was asked for since the last call.
  bool consumeSkip();

  // The camera moves against the pointer.
  QPointF cameraShift() const { return -parallax_; }
  // Progress of the step-in clip, which plays in the first 82 % of the step-in.
  double stepVideo() const;
  // Opacity of the cover over the scene: full until 0.82, gone from 0.94.
  double stepCover() const;

 private:
  double clock_ = 0;
  double enter_ = 1;
  bool live_ = false;
  QPointF parallax_;
  QSet<int> speaking_;
  bool skipRequested_ = false;
};

// The translation of a layer at `depth` for the camera of `motion`, scaled
// by the plate size; a layer at the reference depth 0.139 stays put.
QPointF parallaxShift(const BusMotion* motion, QSizeF size, double depth);

// Holds one depth layer of the photographic scene and moves it with the
// camera: the child keeps its size and is placed at parallaxShift.
class BusParallax : public QWidget {
 public:
  BusParallax(BusMotion* motion, double depth, QSizeF size, QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  QPointer<BusMotion> motion_;
  double depth_;
  QSizeF size_;
  QWidget* child_;
};

// The host around the photographic bus: drives `motion` from the frame
// ticker through the 2.5 s step-in (with a Skip button, key
// "bus-step-skip") and then eases the camera toward the pointer.
// The ticker runs only while the host is shown and the app is not hidden
// or paused, never under reduce-motion, and only while something moves
// (the step-in, the camera on its way to the pointer, a speaking seat's
// pulse); its time stands still meanwhile, so the step-in and the clock go
// on where they stopped.
class BusImmersion : public QWidget, private FrameClient {
  Q_OBJECT
 public:
  static constexpr double kStepInSeconds = 2.5;
  static constexpr double kMaxFrameStep = 0.1;
  static constexpr double kMaxParallaxStep = 0.2;

  BusImmersion(BusMotion* motion, QWidget* child, bool hoverParallax, bool stepIn, QWidget* parent = nullptr);
  ~BusImmersion() override;

  QWidget* child() const { return child_; }
  bool hoverParallax() const { return hoverParallax_; }
  bool stepIn() const { return stepIn_; }
  // A rebuild of the parent: new settings, then a sync. A later change of
  // stepIn does not replay the step-in.
  void setHoverParallax(bool on);
  void setStepIn(bool on);

  // Reads the reduce-motion flag and brings the motion and the ticker in line.
  void sync();
  // Whether the step-in runs.
  bool entering() const { return entering_; }
  bool animationsOff() const { return animationsOff_; }
  // Whether the host is on the frame ticker.
  bool ticking() const { return onTicker_; }
  QPointF target() const { return target_; }

  // Android and iOS step the camera at 20 Hz; this desktop build never is.
  static bool phoneLike();
  static Micros parallaxPeriod();

  // One tick at `t` seconds of ticker time (the ticker calls it every frame).
  void tick(double t);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onFrame(Micros now) override;
  void hover(QPointF local);
  void skip();
  void rebuild();
  void syncTicker();
  bool mayTick() const;
  // Whether anything is on its way: the step-in, the camera toward its
  // target, or the pulse of a speaking seat.
  bool moving() const;
  double tickerSeconds() const;

  QPointer<BusMotion> motion_;
  QWidget* child_;
  QPushButton* skipButton_ = nullptr;
  bool hoverParallax_;
  bool stepIn_;

  double lastTick_ = 0;
  double lastParallaxTick_ = 0;
  double enterElapsed_ = 0;
  bool entering_ = false;
  bool started_ = false;
  QPointF target_;
  bool animationsOff_ = false;

  bool shown_ = false;
  bool onTicker_ = false;
  bool watching_ = false;
  // Ticker time: what ran before the latest start plus the run since.
  double runOffset_ = 0;
  Micros runStart_{0};
};

// The weather outside the bus for the stage's route: "clear", "rain" or "overcast".
QString weatherFor(const std::optional<RouteFacts>& facts);
// The landscape outside: "city", "mountains", "coast" or "village".
QString terrainFor(const std::optional<RouteFacts>& facts);

}  // namespace qor
