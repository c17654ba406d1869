#include "app/features/briefing_room/scene/plate_lights.h"

namespace qor {

PlateLights PlateLights::lerp(const PlateLights& a, const PlateLights& b, double t) {
  const auto mix = [t](double x, double y) { return x * (1 - t) + y * t; };
  return {mix(a.ambient, b.ambient), mix(a.down, b.down),     mix(a.led, b.led),
          mix(a.window, b.window),   mix(a.screen, b.screen), mix(a.board, b.board),
          mix(a.galley, b.galley),   mix(a.exposure, b.exposure)};
}

PlateLights PlateLights::copyWith(double ledLevel) const {
  PlateLights copy = *this;
  copy.led = ledLevel;
  return copy;
}

QString timeOfDayFor(QTime localTime) {
  const double x = localTime.hour() + localTime.minute() / 60.0;
  if (x >= 7 && x < 17) return QStringLiteral("day");
  if (x >= 17 && x < 20) return QStringLiteral("dusk");
  return QStringLiteral("night");
}

PlateLights lightsForTimeOfDay(const PlateLights& lights, const QString& timeOfDay) {
  PlateLights out = lights;
  if (timeOfDay == u"night") {
    out.ambient *= 0.55;
    out.down *= 1.15;
    out.led *= 1.1;
    out.galley *= 1.1;
  } else if (timeOfDay == u"dusk") {
    out.ambient *= 0.85;
    out.down *= 1.05;
  }
  return out;
}

std::array<double, 4> plateWeatherVector(const QString& weather) {
  if (weather == u"overcast") return {1, 0, 0, 0};
  if (weather == u"rain") return {1, 1, 0, 0};
  return {0, 0, 0, 0};
}

}  // namespace qor
