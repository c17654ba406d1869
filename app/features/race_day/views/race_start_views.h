#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor {

class QorPulse;

// The three ways the race-day header shows the start. Each keeps its own
// timer on the app clock and ends it when it goes; none of them does
// anything for a race whose start is unknown.

// "Starts in 04:09" rebuilt every second; in the success colour from the
// start on. View key "race-day-countdown".
class RaceDayCountdown : public QWidget {
  Q_OBJECT
 public:
  explicit RaceDayCountdown(std::optional<QDateTime> start, QWidget* parent = nullptr);
  QString text() const;
  bool started() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QDateTime> start_;
  TimerHandle timer_;
};

enum class StartLightState { off, red, green };

// "LIVE" from the start to three hours after it; the first time this user
// sees this race live it pulses three times. View key "race-live-chip".
class RaceLiveChip : public QWidget {
  Q_OBJECT
 public:
  RaceLiveChip(std::optional<QDateTime> start, QString subject, QWidget* parent = nullptr);
  static bool isLive(const QDateTime& start, const QDateTime& now);
  // Whether this build pulses (the once-key was claimed by it).
  bool pulses() const { return claimed_.value_or(false); }
  // Re-reads the clock (the screen rebuilds it; tests call it).
  void refresh();

 private:
  void check();
  std::optional<QDateTime> start_;
  QString subject_;
  TimerHandle timer_;
  std::optional<bool> claimed_;
  QWidget* chip_ = nullptr;
  QorPulse* pulse_ = nullptr;
};

// Five lights: off until the start, then one more red every 200 ms and all
// green from 1,000 ms of the 1,200 ms run, played once per user and race with
// the "start_lights" moment; straight to green when seen before, when the
// page opens after the start or with motion reduced (then the moment fires at
// once). View keys "start-lights" and "start-light-<i>-<state>".
class StartLights : public QWidget {
  Q_OBJECT
 public:
  StartLights(std::optional<QDateTime> start, QString subject, QWidget* parent = nullptr);
  bool started() const { return started_; }
  double value() const;
  // The state of light `index` (0..4) at run value x.
  static StartLightState lightAt(int index, double x, bool started);
  StartLightState light(int index) const { return lightAt(index, value(), started_); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void check();
  void go();
  std::optional<QDateTime> start_;
  QString subject_;
  bool started_ = false;
  bool fireAtEnd_ = false;
  Animation run_;
  TimerHandle timer_;
};

}  // namespace qor
