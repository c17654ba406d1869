#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// Plays the team car's ambience loops.
class CarAmbiencePlayer {
 public:
  virtual ~CarAmbiencePlayer();
  virtual QCoro::Task<> start(QString asset, double volume) = 0;
  virtual QCoro::Task<> stop(QString asset) = 0;
};

class SilentCarAmbiencePlayer : public CarAmbiencePlayer {
 public:
  QCoro::Task<> start(QString, double) override;
  QCoro::Task<> stop(QString) override;
};

// A car ambience player made of two callbacks.
class AssetLoopAmbiencePlayer : public CarAmbiencePlayer {
 public:
  using Start = std::function<QCoro::Task<>(QString, double)>;
  using Stop = std::function<QCoro::Task<>(QString)>;
  AssetLoopAmbiencePlayer(Start start, Stop stop) : start_(std::move(start)), stop_(std::move(stop)) {}
  QCoro::Task<> start(QString asset, double volume) override { return start_(std::move(asset), volume); }
  QCoro::Task<> stop(QString asset) override { return stop_(std::move(asset)); }

 private:
  Start start_;
  Stop stop_;
};

// The team car's sound scene, one for the app: an engine hum and convoy
// radio chatter that loop while a team car frame is shown, the app is in
// front and the user's car sound switch ("ds_live_car_sound", off when
// absent) is on. Silent until start-up installs a player.
class CarAmbience {
 public:
  // Of the app's feel volume.
  static constexpr double kEngineGain = 0.22;
  static constexpr double kChatterGain = 0.1;

  static CarAmbience& instance();
  static QString engineHum() { return QStringLiteral("assets/sounds/car/engine_hum.wav"); }
  static QString convoyChatter() { return QStringLiteral("assets/sounds/car/convoy_chatter.mp3"); }
  static QString preferenceKey() { return QStringLiteral("ds_live_car_sound"); }

  void setPlayer(std::shared_ptr<CarAmbiencePlayer> player) { player_ = std::move(player); }
  CarAmbiencePlayer& player() { return *player_; }

  // The user's car sound switch.
  ValueNotifier<bool>& enabled() { return enabled_; }
  // The state the loops are being brought to: on while the switch is on and
  // the last sync was active.
  bool playing() const { return playing_; }

  // Reads the switch; a failing store leaves it as it was.
  QCoro::Task<> load();
  // Sets and stores the switch (a failed save is ignored), then syncs with
  // the frame's foreground flag.
  QCoro::Task<> set(bool on, bool foreground);
  // Brings the loops in line with `active` and the switch. One sequence of
  // player calls runs at a time and re-reads the wanted state after every
  // awaited start or stop, so a stop that arrives while a start is awaited
  // also stops what that start began. A sync that arrives while a sequence
  // runs leaves the work to it and completes when the loops are in line.
  QCoro::Task<> sync(bool active);

  // Tests: the switch off, nothing playing, the silent player.
  void resetForTesting();

 private:
  CarAmbience() = default;
  QCoro::Task<> bringInLine();

  std::shared_ptr<CarAmbiencePlayer> player_ = std::make_shared<SilentCarAmbiencePlayer>();
  ValueNotifier<bool> enabled_{false};
  bool playing_ = false;
  // What the player was last told for each loop.
  bool engineOn_ = false;
  bool chatterOn_ = false;
  // Set while a sequence runs; completed when the loops are in line.
  std::optional<Completer<>> inLine_;
};

}  // namespace qor
