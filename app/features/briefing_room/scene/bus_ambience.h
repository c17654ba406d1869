#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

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

// The bus scene's sound; its player is silent until start-up installs one.
class BusAmbience {
 public:
  static QString asset() { return QStringLiteral("assets/sounds/bus_ambience.m4a"); }
  static constexpr double kVolume = 0.32;
  static void setPlayer(std::shared_ptr<AmbiencePlayer> player);
  static AmbiencePlayer& player();
};

}  // namespace qor
