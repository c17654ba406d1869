#pragma once

#include "lib/base/notifier.h"

#include <QPushButton>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// Plays the bus scene's ambience.
class AmbiencePlayer {
 public:
  virtual ~AmbiencePlayer();
  virtual QCoro::Task<> start(QString asset, double volume) = 0;
  virtual QCoro::Task<> stop() = 0;
};

class SilentAmbiencePlayer : public AmbiencePlayer {
 public:
  QCoro::Task<> start(QString, double) override;
  QCoro::Task<> stop() override;
};

// The bus sound, one for the app: a switch (the value, off at every start of
// the app and never stored) and the count of bus views open. The loop plays
// while the switch is on and at least one view is open. Its player is silent
// until start-up installs one.
//
// Starts and stops are fired, not awaited by the callers, and run one at a
// time: after every awaited start or stop the wanted state is read again,
// so a start that completes after the sound was switched off, or after the
// last view left, is stopped at once, and a stop that completes after the
// sound was wanted again starts it again. Failures are logged and dropped;
// the switch keeps its value.
class BusAmbience : public ValueNotifier<bool> {
  Q_OBJECT
 public:
  static QString asset() { return QStringLiteral("assets/sounds/bus_ambience.m4a"); }
  static constexpr double kVolume = 0.32;

  static BusAmbience& instance();
  static void setPlayer(std::shared_ptr<AmbiencePlayer> player);
  static AmbiencePlayer& player();

  bool on() const { return value(); }
  int openViews() const { return openViews_; }
  // Whether the player was last told to play.
  bool playing() const { return told_; }

  // A bus view opened: counts it in.
  void enter();
  // A bus view went away: counts it out, never below 0.
  void leave();
  // Flips the switch.
  void toggle();

  // Tests: off, no views, nothing playing, the silent player.
  void resetForTesting();

 private:
  BusAmbience() : ValueNotifier<bool>(false) {}
  bool wanted() const { return value() && openViews_ > 0; }
  void bringInLine();
  QCoro::Task<> run();

  int openViews_ = 0;
  bool told_ = false;
  bool running_ = false;
  // Bumped by resetForTesting: a sequence of an earlier generation ends.
  int generation_ = 0;
};

// The briefing toolbar's sound switch (key "bus-sound"): a volume icon in
// the bus text colour that follows BusAmbience and toggles it.
class BusSoundToggle : public QPushButton {
  Q_OBJECT
 public:
  explicit BusSoundToggle(QWidget* parent = nullptr);

  static QString onTip() { return QStringLiteral("Bus sound on \u2014 tap to mute"); }
  static QString offTip() { return QStringLiteral("Bus sound off \u2014 tap to hear the bus"); }

 private:
  void show_();
};

}  // namespace qor
