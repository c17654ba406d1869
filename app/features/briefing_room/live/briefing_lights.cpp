/*
 * Turns the room's light settings into what is drawn, shown as text and stored. Values enter
 * through the constructor or fromJson(), where the house level is brought into 0 to 1, and each
 * change returns a new LightState built by that same constructor. plate(), houseDim(), timeOfDay()
 * and label() derive the look from the five fields without changing them. The two name tables tie
 * the enums to their JSON spelling in both directions, and also set the length of the blinds and
 * LED cycles.
 */
#include "app/features/briefing_room/live/briefing_lights.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/rounding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qor {

namespace {

// Indexed by enum value, so the order must match LedColour, and a new enumerator needs its name
// here or the lookup reads past the end.
constexpr const char16_t* kLedNames[] = {u"team", u"primary", u"secondary", u"white", u"off"};
constexpr const char16_t* kBlindsNames[] = {u"auto", u"day", u"dusk", u"night"};

double clampHouse(double house) {
  // The finite check comes first because a NaN would pass through the clamp, and a NaN level never
  // equals itself.
  return std::isfinite(house) ? std::clamp(house, 0.0, 1.0) : 1.0;
}

template <typename E, size_t N>
E memberNamed(const QJsonValue& value, const char16_t* const (&names)[N], E fallback) {
  if (!value.isString()) return fallback;
  const QString name = value.toString();
  for (size_t i = 0; i < N; ++i) {
    if (name == QStringView(names[i])) return static_cast<E>(i);
  }
  return fallback;
}

const PlateLights kCinema{0.07, 0.02, 0.1, 0.18, 2.4, 1.3, 0.03, 1.1};
const PlateLights kDark{0.14, 0.03, 0.25, 0.45, 1.6, 1.1, 0.06, 1.1};
const PlateLights kFull{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.1};

}  // namespace

QString ledColourName(LedColour led) { return QString::fromUtf16(kLedNames[static_cast<int>(led)]); }
QString blindsName(Blinds blinds) { return QString::fromUtf16(kBlindsNames[static_cast<int>(blinds)]); }

LightState::LightState(double house, bool cinema, LedColour led, Blinds blinds, bool spot)
    : house_(clampHouse(house)), cinema_(cinema), led_(led), blinds_(blinds), spot_(spot) {}

const LightState& LightState::defaults() {
  static const LightState lights;
  return lights;
}

// Cinema stays on here, so a new level does not show in plate(), houseDim() or label() until
// cinema ends; dimmer() ends it itself.
LightState LightState::withHouse(double house) const { return LightState(house, cinema_, led_, blinds_, spot_); }
LightState LightState::withCinema(bool cinema) const { return LightState(house_, cinema, led_, blinds_, spot_); }
LightState LightState::withLed(LedColour led) const { return LightState(house_, cinema_, led, blinds_, spot_); }
LightState LightState::withBlinds(Blinds blinds) const { return LightState(house_, cinema_, led_, blinds, spot_); }
LightState LightState::withSpot(bool spot) const { return LightState(house_, cinema_, led_, blinds_, spot); }

LightState LightState::dimmer(int step) const {
  constexpr int count = static_cast<int>(std::size(kSteps));
  int currentStep = count - 1;
  for (int i = 0; i < count; ++i) {
    // A level between steps counts as the step above: 0.5 counts as 0.7, so -1 gives 0.4 and +1
    // gives 1.0. The tolerance keeps a level a rounding error above a step on that step.
    if (kSteps[i] >= house_ - 0.000001) {
      currentStep = i;
      break;
    }
  }
  // Limiting the step first keeps the addition from overflowing on a huge argument.
  const int moved = std::clamp(currentStep + std::clamp(step, -count, count), 0, count - 1);
  return LightState(kSteps[moved], false, led_, blinds_, spot_);
}

LightState LightState::nextBlinds() const {
  return withBlinds(static_cast<Blinds>((static_cast<int>(blinds_) + 1) % static_cast<int>(std::size(kBlindsNames))));
}

LightState LightState::nextLed() const {
  return withLed(static_cast<LedColour>((static_cast<int>(led_) + 1) % static_cast<int>(std::size(kLedNames))));
}

double LightState::houseDim() const {
  // Cinema with the spot reaches the ceiling, 0.55 + 0.2 = 0.75.
  double dim = cinema_ ? 0.55 : (1.0 - house_) * 0.5;
  if (spot_) dim += 0.2;
  return std::clamp(dim, 0.0, 0.75);
}

PlateLights LightState::plate(double exposure) const {
  PlateLights lights = cinema_ ? kCinema : PlateLights::lerp(kDark, kFull, house_);
  if (led_ == LedColour::off) lights.led = 0.0;
  // The added part lights even a dark board: 0 becomes 0.25, and 1.0 becomes 1.6.
  if (spot_) lights.board = lights.board * 1.35 + 0.25;
  const double own = std::isfinite(exposure) ? std::clamp(exposure, 0.5, 1.5) : 1.0;
  lights.exposure *= own;
  return lights;
}

QString LightState::timeOfDay(const QString& raceTimeOfDay) const {
  return blinds_ == Blinds::automatic ? raceTimeOfDay : blindsName(blinds_);
}

QString LightState::label() const {
  if (cinema_) return QStringLiteral("Cinema");
  if (house_ >= 0.99) return QStringLiteral("Lights full");
  return QStringLiteral("Lights %1%").arg(roundHalfAwayFromZeroToInt(house_ * 100));
}

LightState LightState::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return defaults();
  const QJsonObject object = value.toObject();
  const QJsonValue house = object.value(QLatin1StringView("house"));
  double level = 1.0;
  if (house.isDouble()) {
    level = house.toDouble();
    // Checked here because the constructor would quietly turn such a level into 1.0; a finite one
    // out of range, such as 1.7, is just clamped.
    if (!std::isfinite(level)) throw RecordFormatError(QStringLiteral("lights house is not finite"));
  } else if (!house.isUndefined() && !house.isNull()) {
    throw RecordFormatError(QStringLiteral("lights house is not a number"));
  }
  return LightState(level, object.value(QLatin1StringView("cinema")) == QJsonValue(true),
                    memberNamed(object.value(QLatin1StringView("led")), kLedNames, LedColour::team),
                    memberNamed(object.value(QLatin1StringView("blinds")), kBlindsNames, Blinds::automatic),
                    object.value(QLatin1StringView("spot")) == QJsonValue(true));
}

QJsonObject LightState::toJson() const {
  // Two decimals are kept, so 0.456 is read back as 0.46 and no longer equals the original. The
  // other keys are left out at their defaults, which fromJson() fills in again.
  QJsonObject object{{QStringLiteral("house"), roundHalfAwayFromZero(house_ * 100) / 100}};
  if (cinema_) object.insert(QStringLiteral("cinema"), true);
  if (led_ != LedColour::team) object.insert(QStringLiteral("led"), ledColourName(led_));
  if (blinds_ != Blinds::automatic) object.insert(QStringLiteral("blinds"), blindsName(blinds_));
  if (spot_) object.insert(QStringLiteral("spot"), true);
  return object;
}

size_t qHash(const LightState& lights, size_t seed) {
  return qHashMulti(seed, lights.house(), lights.cinema(), static_cast<int>(lights.led()),
                    static_cast<int>(lights.blinds()), lights.spot());
}

}  // namespace qor
