/*
 * Turns elapsed seconds and the state of the race into the values a team car frame is drawn with:
 * sway, film time, lamps, glows, fades and the kilometre banner. Small free functions hold the
 * math, and CarLive keeps what must last between ticks. advance() measures its step against the
 * previous tick, updates the values and then notifies. onRace() and hover() mostly leave alert
 * times and targets behind, which later ticks turn into movement.
 */
#include "app/features/ds_live/car/car_motion.h"

#include "app/features/ds_live/controllers/live_race_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qor {
namespace {

constexpr double kPi = std::numbers::pi;

// Full sway from 9 m/s, about 32 km/h.
constexpr double kFullSwaySpeedMs = 9;
// Riders this far behind the lead still set the front's speed.
constexpr double kFrontWindowM = 30;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// Moves `from` towards `to` by the share `k` of the gap (held within 0…1).
double ease(double from, double to, double k) {
  return from + (to - from) * clamp01(k);
}

}  // namespace

// The weights 0.6 and 0.4 keep w within −1…1, so at full intensity the shift stays within 0.85 %
// of the plate's width. Shift and roll share w with opposite signs, which ties the lean to the
// drift.
CarSway CarSway::at(double t, double intensity) {
  const double k = clamp01(intensity);
  const double w = 0.6 * std::sin(0.37 * t) + 0.4 * std::sin(0.23 * t + 1.3);
  CarSway sway;
  sway.shift = 0.0085 * w * k;
  sway.roll = (-0.0055 * w + 0.0007 * std::sin(1.9 * t)) * k;
  sway.bob =
      (0.55 * std::sin(2.3 * kPi * t) + 0.22 * std::sin(11 * kPi * t + 0.7) + 0.12 * std::sin(17.3 * kPi * t)) * k;
  return sway;
}

double loopRate(double speedMs, double filmSpeedMs) {
  // The negated comparisons also catch NaN. With a film speed of 12, a front at 9 m/s plays at
  // 0.75, 2 m/s is raised to 0.25 and 25 m/s is held at 1.7.
  if (!(speedMs > 0.5) || !(filmSpeedMs > 0)) return 0;
  return std::clamp(speedMs / filmSpeedMs, 0.25, 1.7);
}

QString RoadBanner::label() const {
  return QString::number(km) + QStringLiteral(" km");
}

std::optional<RoadBanner> bannerAt(double toGoM) {
  static constexpr std::array<int, 13> kMarks{25, 20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (const int km : kMarks) {
    // For the 5 km mark the offset is 22 at 5000 m to go, so its banner shows from 5138 m down to
    // just above 4972 m. Each window is 166 m long and the marks are at least 1000 m apart, so no
    // two can match at once.
    const double offset = toGoM + 22 - km * 1000.0;
    if (offset > -6 && offset <= 160) return RoadBanner{km, offset};
  }
  return std::nullopt;
}

CarRace carRaceOf(const LiveSnapshot& snapshot, const QHash<QString, LiveDot>& dots, const QDateTime& now,
                  std::chrono::milliseconds clock, double courseLengthM) {
  const double lead = snapshot.leadM;
  double front = lead;
  for (const LiveDot& dot : dots) front = std::max(front, dot.position(now, clock));
  double speed = 0;
  // The window is measured from the snapshot's own lead, not from the front the dots may have
  // reached: with a lead of 50000 m, a sample at 49970 m still counts.
  for (const LiveRiderState& r : snapshot.riders)
    if (r.sample && r.sample->d >= lead - kFrontWindowM) speed = std::max(speed, r.speed);
  return {speed, courseLengthM - front};
}

CarRace carRaceOf(LiveRaceController& controller) {
  return carRaceOf(controller.snapshot(), controller.dots(), controller.now(),
                   std::chrono::duration_cast<std::chrono::milliseconds>(controller.clock()),
                   controller.source().course().lengthM);
}

CarLamps carLampsFor(DsRadioTone tone) {
  switch (tone) {
    case DsRadioTone::none:
      return {0, 0};
    case DsRadioTone::red:
      return {0, 1.0};
    case DsRadioTone::standby:
      return {0.7, 0};
    case DsRadioTone::onAir:
      return {1.0, 0};
  }
  return {};
}

CarLive::CarLive(TeamCarTime time, double filmSpeedMs, QObject* parent)
    : Notifier(parent), time_(time), filmSpeedMs_(filmSpeedMs) {}

bool CarLive::advance(double t, const CarRace& race, DsRadioTone tone) {
  // A restarted ticker counts from zero again: that tick integrates
  // nothing, and the intro plays once more.
  if (t < elapsed_) introDone_ = false;
  // A step back gives 0 and a stall of 3 s counts as 0.25 s. Values computed from t itself, such
  // as the sway, still go straight to the present.
  const double dt = std::clamp(t - elapsed_, 0.0, kMaxStepS);
  elapsed_ = t;

  // Film time is summed up step by step, so a change of speed alters the pace without making the
  // film jump.
  roadTime_ += loopRate(race.speedMs, filmSpeedMs_) * dt;
  sway_ = animate_ ? CarSway::at(t, race.speedMs / kFullSwaySpeedMs) : CarSway{};
  parallax_ += (hoverTarget_ - parallax_) * clamp01(6 * dt);

  CarLamps target = carLampsFor(tone);
  // On air the green lamp pulses at 1.1 Hz between 64 % and 100 %.
  if (animate_ && tone == DsRadioTone::onAir) target.green *= 0.18 * std::sin(2 * kPi * 1.1 * t) + 0.82;
  if (animate_) {
    // The lamp lights up faster than it fades: a step of 0.02 s closes 36 % of the gap when rising
    // and 14 % when falling. ease() caps the share at 1, so long steps don't overshoot.
    greenLamp_ = ease(greenLamp_, target.green, (target.green > greenLamp_ ? 18 : 7) * dt);
    redLamp_ = ease(redLamp_, target.red, 8 * dt);
  } else {
    greenLamp_ = target.green;
    redLamp_ = target.red;
  }

  // After dark the car ahead glows steadily and brakes for 1.4 s every 7 s.
  if (time_ != TeamCarTime::day) {
    const double s = std::fmod(t, 7.0);
    const double g = s < 1.4 ? std::sin(kPi * s / 1.4) : 0.15;
    brakeGlow_ = 0.9 * g + 0.25;
  }

  const double sinceAlert = t - alertAt_;
  // Half a sine wave: 0 at the alert, 1 after 0.8 s and back to 0 at 1.6 s.
  alertFlash_ = sinceAlert >= 0 && sinceAlert < 1.6 ? std::sin(kPi * sinceAlert / 1.6) : 0;

  // In daylight a shadow crosses the cabin during the first 6 s of every 14.
  shadowSweep_.reset();
  if (time_ == TeamCarTime::day) {
    const double sweep = std::fmod(t, 14.0) / 6;
    if (sweep < 1) shadowSweep_ = sweep;
  }

  banner_ = bannerAt(race.toGoM);
  notify();

  if (!animate_) return false;
  if (t < kIntroEndS) return true;
  // The first tick at or past the intro's end still returns true, so the frame is built once with
  // its fades complete; the ticks after it return false.
  if (introDone_) return false;
  introDone_ = true;
  return true;
}

void CarLive::onRace(const QList<LiveAlert>& active, DsRadioTone tone) {
  if (!animate_) {
    const CarLamps target = carLampsFor(tone);
    if (target.green != greenLamp_ || target.red != redLamp_) {
      greenLamp_ = target.green;
      redLamp_ = target.red;
      notify();
    }
  }
  const auto critical = std::find_if(active.begin(), active.end(),
                                     [](const LiveAlert& a) { return a.severity == LiveSeverity::critical; });
  // Repeated calls with the same alert don't restart the flash, as its id is compared with the
  // last one that flashed.
  if (critical != active.end() && critical->id != lastAlertKey_) {
    lastAlertKey_ = critical->id;
    alertAt_ = elapsed_;
  }
}

void CarLive::hover(QPointF pos, QSizeF size) {
  if (!animate_ || size.width() <= 0 || size.height() <= 0) return;
  // The pointer's place becomes −1…1 around the centre, then flips sign: at three quarters of the
  // width the target is −6 px.
  hoverTarget_ =
      QPointF(-(pos.x() / size.width() - 0.5) * 2 * kParallaxX, -(pos.y() / size.height() - 0.5) * 2 * kParallaxY);
}

void CarLive::leave() {
  // Only the target is cleared; advance() eases the view back.
  hoverTarget_ = QPointF();
}

double CarLive::bounce() const {
  const double d = introTime();
  // By 1.2 s the decay has left less than 0.05 px of the 7, so the cut to 0 doesn't show.
  return d < 1.2 ? 7 * std::sin(26 * d) * std::exp(-4.2 * d) : 0;
}

double CarLive::cabinFade() const {
  return animate_ ? clamp01((elapsed_ - 0.35) / 0.9) : 1;
}

double CarLive::screenFade() const {
  return clamp01((introTime() - 1.35) / 0.6);
}

double CarLive::buttonFade() const {
  return clamp01((introTime() - 2) / 0.6);
}

}  // namespace qor
