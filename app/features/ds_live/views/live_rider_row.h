#pragma once

#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/models/live_snapshot.h"
#include "app/features/ds_live/views/live_components.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

class LiveChip;
class LiveEnergyBar;
class LiveNumber;
class LiveOverpaint;
class LiveRiderAvatar;
class LiveSparkline;
class LiveZoneBar;
class QorElidedText;
class QorTextLine;
class RadioBadge;

// The rider's known facts before the start: "Cat " and the racing
// category, "vELO " and the rating, "Form " and the signed training load
// minus fatigue ("+" from 0, "−" below), those known joined by " · ".
QString livePreRaceLine(const LiveRiderState& state);
// The W/kg a rider view shows: the sample's, else its power over the
// rider's weight when the weight is above 0.
std::optional<double> liveShownWkg(const LiveRiderState& state);
// A rider's answer to a call: "ROGER" (success), "NEGATIVE" (error), or
// "waiting" (warning) while he has not answered.
QString liveAnswerLabel(const std::optional<RaceCallAnswer>& answer);
QColor liveAnswerColor(const std::optional<RaceCallAnswer>& answer);
// "P" and the place, then "/" and the field size when known; empty without a place.
QString liveTilePlace(std::optional<int> place, std::optional<int> fieldSize);
// The draft's share of power and draft, whole percent; none without both or
// when they add up to nothing.
std::optional<double> liveDraftPercent(const LiveRiderSample& sample);

// The last call that reached a rider and his answer, on a 32 px strip:
// "No call yet", or the call's headline, a clock, check or cross and the
// answer. A new call or answer fades in growing from 92 % over 250 ms (at
// once while motion is reduced).
class LastCall : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kSwap{250};

  explicit LastCall(std::optional<LiveCallReach> last = std::nullopt, QWidget* parent = nullptr);
  void set(const std::optional<LiveCallReach>& last);
  const std::optional<LiveCallReach>& last() const { return last_; }

  // What the strip reads: "No call yet", or the headline and the answer.
  QString callText() const;
  QString answerText() const;
  double shownOpacity() const;
  double shownScale() const;
  QSize sizeHint() const override { return {160, 32}; }
  QSize minimumSizeHint() const override { return {48, 32}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<LiveCallReach> last_;
  Animation swap_;
};

// One rider of the team in the cockpit's "Riders" panel: avatar, name and
// radio, group and gap, then his live W/kg, W′ left and, in the wide form,
// the 30-second average, heart rate and last call. A tap anywhere but the
// avatar (which opens the person menu) hands the rider to the cockpit.
// The cockpit passes each new state of the rider; the selection, the radio
// and the last call follow the controller on their own.
class LiveRiderRow : public QWidget {
 public:
  using Tap = std::function<void()>;

  LiveRiderRow(LiveRaceController& controller, const LiveRiderState& state, Tap onTap, bool wide = false,
               bool dense = false, QWidget* parent = nullptr);
  void setState(const LiveRiderState& state);
  const LiveRiderState& state() const { return state_; }
  bool selected() const;
  bool wide() const { return wide_; }

  QString nameText() const;
  QString groupText() const;
  QString gapText() const;
  QString energyText() const;
  QString callText() const;
  QString answerText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void apply();

  QPointer<LiveRaceController> controller_;
  LiveRiderState state_;
  Tap onTap_;
  bool wide_;
  bool dense_;
  bool pressed_ = false;
  LiveRiderAvatar* avatar_;
  QorTextLine* name_;
  RadioBadge* radio_;
  QorTextLine* group_;
  QorTextLine* gap_;
  QWidget* wkgBlock_ = nullptr;
  LiveNumber* wkg_;
  QWidget* avgBlock_ = nullptr;
  LiveNumber* avg_ = nullptr;
  QWidget* energyBlock_ = nullptr;
  LiveEnergyBar* energy_;
  QorTextLine* energyText_;
  QWidget* hrBlock_ = nullptr;
  LiveNumber* hr_ = nullptr;
  QorTextLine* notShared_;
  QorTextLine* call_ = nullptr;
  QorTextLine* answer_ = nullptr;
};

// One rider of the team as a large tile on the desktop cockpit: header,
// standing, his live power with its trend, W′, heart rate, cadence, draft
// and time in zones, pre-race form, instruction, next landmark and his last
// call. It glows while he attacks and fades back while the cockpit
// focuses on another rider.
class LiveRiderTile : public AttackPulse {
 public:
  using Tap = std::function<void()>;
  static constexpr std::chrono::milliseconds kDim{250};
  static constexpr double kDimmed = 0.42;

  LiveRiderTile(LiveRaceController& controller, const LiveRiderState& state, Tap onTap, QWidget* parent = nullptr);
  ~LiveRiderTile() override;
  void setState(const LiveRiderState& state);
  const LiveRiderState& state() const { return state_; }
  bool selected() const;
  // Dimmed: the cockpit focuses on another rider.
  bool dimmed() const;
  double shownOpacity() const { return opacity_.value(); }
  QColor borderColor() const;
  double borderWidth() const;

  QString groupText() const;
  QString placeText() const;
  QString gapText() const;
  QString energyLabel() const;
  QString energyText() const;
  QString hrLabel() const;
  QString hrPercentText() const;
  bool showsCadence() const;
  bool showsDraft() const;
  QString zonesLabel() const;
  QString preRaceText() const;
  QString instructionText() const;
  QString landmarkText() const;
  LastCall* lastCall() const { return lastCall_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Card;
  struct Parts;

  void apply();
  void onDimFrame();

  QPointer<LiveRaceController> controller_;
  LiveRiderState state_;
  Tap onTap_;
  bool pressed_ = false;
  Card* card_;
  std::unique_ptr<Parts> parts_;
  LastCall* lastCall_;
  LiveOverpaint* fade_ = nullptr;
  AnimatedValue<double> opacity_;
};

}  // namespace qor
