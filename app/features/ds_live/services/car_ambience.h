#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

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

// The team car's sound scene; silent until start-up installs a player.
class CarAmbience {
 public:
  static CarAmbience& instance();
  static QString engineHum() { return QStringLiteral("assets/sounds/car/engine_hum.wav"); }
  static QString convoyChatter() { return QStringLiteral("assets/sounds/car/convoy_chatter.mp3"); }
  void setPlayer(std::shared_ptr<CarAmbiencePlayer> player) { player_ = std::move(player); }
  CarAmbiencePlayer& player() { return *player_; }

 private:
  std::shared_ptr<CarAmbiencePlayer> player_ = std::make_shared<SilentCarAmbiencePlayer>();
};

}  // namespace qor
