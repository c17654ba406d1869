#include "app/features/briefing_room/scene/plate_lights.h"

namespace qor {

PlateLights PlateLights::lerp(const PlateLights& a, const PlateLights& b, double t) {
  const auto mix = [t](double x, double y) { return x * (1 - t) + y * t; };
  return PlateLights{mix(a.ambient, b.ambient), mix(a.down, b.down),     mix(a.led, b.led),
                     mix(a.window, b.window),   mix(a.screen, b.screen), mix(a.board, b.board),
                     mix(a.galley, b.galley),   mix(a.exposure, b.exposure)};
}

PlateLights PlateLights::copyWith(double ledLevel) const {
  PlateLights next = *this;
  next.led = ledLevel;
  return next;
}

PlateLights lightsForTimeOfDay(const PlateLights& lights, const QString& timeOfDay) {
  PlateLights next = lights;
  if (timeOfDay == QLatin1StringView("night")) {
    next.ambient *= 0.55;
    next.down *= 1.15;
    next.led *= 1.1;
    next.galley *= 1.1;
  } else if (timeOfDay == QLatin1StringView("dusk")) {
    next.ambient *= 0.85;
    next.down *= 1.05;
  }
  return next;
}

}  // namespace qor
