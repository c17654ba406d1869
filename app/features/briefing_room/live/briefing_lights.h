#pragma once

#include "app/features/briefing_room/scene/plate_lights.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace qor {

// The colour of the LED strip.
enum class LedColour { team, primary, secondary, white, off };
// The blinds: auto follows the race's time of day, the others force one.
enum class Blinds { automatic, day, dusk, night };

// The JSON names ("team", "auto", "night", ...).
QString ledColourName(LedColour led);
QString blindsName(Blinds blinds);

// The briefing room's lights, an immutable value.
class LightState {
 public:
  // The house steps the dimmer moves between.
  static constexpr double kSteps[] = {0.15, 0.4, 0.7, 1.0};

  LightState() = default;
  LightState(double house, bool cinema, LedColour led, Blinds blinds, bool spot);

  // The default lights: full house light, team LED, automatic blinds.
  static const LightState& defaults();

  double house() const { return house_; }
  bool cinema() const { return cinema_; }
  LedColour led() const { return led_; }
  Blinds blinds() const { return blinds_; }
  bool spot() const { return spot_; }

  LightState withHouse(double house) const;
  LightState withCinema(bool cinema) const;
  LightState withLed(LedColour led) const;
  LightState withBlinds(Blinds blinds) const;
  LightState withSpot(bool spot) const;

  // The next house step up (+1) or down (-1); always ends cinema mode.
  LightState dimmer(int step) const;
  // auto, day, dusk, night, then auto again.
  LightState nextBlinds() const;
  // team, primary, secondary, white, off, then team again.
  LightState nextLed() const;

  // How much the drawn bus scene is darkened, 0 .. 0.75.
  double houseDim() const;
  // The photo plates' light levels; `exposure` is the viewer's own
  // brightness, clamped to 0.5 .. 1.5.
  PlateLights plate(double exposure) const;
  // The race's time of day when the blinds are on auto, else the blinds'.
  QString timeOfDay(const QString& raceTimeOfDay) const;
  // "Cinema", "Lights full" or "Lights 40%".
  QString label() const;

  // A value that is not an object gives the defaults. A "house" that is
  // neither absent, null nor a finite number throws RecordFormatError: the
  // record carrying the lights is unreadable.
  static LightState fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  bool operator==(const LightState&) const = default;

 private:
  double house_ = 1.0;
  bool cinema_ = false;
  LedColour led_ = LedColour::team;
  Blinds blinds_ = Blinds::automatic;
  bool spot_ = false;
};

size_t qHash(const LightState& lights, size_t seed = 0);

}  // namespace qor
