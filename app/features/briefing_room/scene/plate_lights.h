#pragma once

#include <QString>

namespace qor {

// The light levels of the photo bus plates, one factor per light group and
// the exposure that multiplies the whole picture, in the order the plate
// shader takes them. Nothing clamps them.
struct PlateLights {
  double ambient = 1.0;
  double down = 1.0;
  double led = 1.0;
  double window = 1.0;
  double screen = 1.0;
  double board = 1.0;
  double galley = 1.0;
  double exposure = 1.0;

  // Every level a(1 - t) + b·t; t is not clamped.
  static PlateLights lerp(const PlateLights& a, const PlateLights& b, double t);
  PlateLights copyWith(double ledLevel) const;

  bool operator==(const PlateLights&) const = default;
};

// The levels scaled for "dusk" or "night"; any other time of day keeps them.
PlateLights lightsForTimeOfDay(const PlateLights& lights, const QString& timeOfDay);

}  // namespace qor
