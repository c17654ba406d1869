#pragma once

#include "app/features/ds_live/car/car_fit.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_snapshot.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

class LiveRaceController;

// How the view outside the team car sways: shift is a fraction of the
// plate's width to the right, roll in radians, bob in 1/1080 of the plate's
// height downwards.
struct CarSway {
  double shift = 0;
  double roll = 0;
  double bob = 0;

  // At `t` seconds with an intensity of 0…1 (clamped): slow terms make the
  // car drift and lean, fast ones are the road's vibration.
  static CarSway at(double t, double intensity);

  bool operator==(const CarSway&) const = default;
};

// Film seconds per real second for the front's speed and the speed the road
// was filmed at (both m/s): 0 up to 0.5 m/s (the film stands), else the
// ratio held within 0.25 and 1.7. A film speed that is not above zero keeps
// the film standing rather than dividing by it.
double loopRate(double speedMs, double filmSpeedMs);

// The kilometre banner over the road: the mark and how far past the point
// it stands at (metres; the painter places it offset + 18 m ahead).
struct RoadBanner {
  int km = 0;
  double offsetM = 0;

  // "1 km", "5 km", "25 km".
  QString label() const;

  bool operator==(const RoadBanner&) const = default;
};

// The banner for the metres to go: the first of the marks 25, 20, 15, 10
// and 9 down to 1 whose offset (to go + 22 − mark) lies in (−6, 160].
std::optional<RoadBanner> bannerAt(double toGoM);

// What the car takes from the race on a frame.
struct CarRace {
  double speedMs = 0;  // the front's speed
  double toGoM = 0;    // metres from the front to the finish

  bool operator==(const CarRace&) const = default;
};

// The front is the furthest of the snapshot's lead and every rider dot now;
// its speed is the highest among riders whose sample lies within 30 m of
// the lead (0 when none does).
CarRace carRaceOf(const LiveSnapshot& snapshot, const QHash<QString, LiveDot>& dots, const QDateTime& now,
                  std::chrono::milliseconds clock, double courseLengthM);
CarRace carRaceOf(LiveRaceController& controller);

// The cabin lamps' targets for the directeur sportif's radio tone.
struct CarLamps {
  double green = 0;
  double red = 0;

  bool operator==(const CarLamps&) const = default;
};
CarLamps carLampsFor(DsRadioTone tone);

// The moving values of the team car frame and the per-frame math behind
// them. The frame's display-frame ticker calls advance() with its elapsed
// seconds and the controller's changes reach onRace(); the painters read
// the values and repaint on changed(), which fires once a tick (and when
// the lamps jump while motion is off). Widgets build their fades and the
// start-up bounce from intro values read at build time.
class CarLive : public Notifier {
 public:
  // The start-up fades and the bounce are over by 2.6 s; the frame is
  // rebuilt on every tick until then and once more at this time.
  static constexpr double kIntroEndS = 2.7;
  // Without motion the intro values read as long past.
  static constexpr double kNoMotionS = 99;
  // The longest step one tick integrates: a stalled display does not throw
  // the lamps or the film ahead.
  static constexpr double kMaxStepS = 0.25;
  // Frame pixels the road view shifts at most, away from the pointer.
  static constexpr double kParallaxX = 12;
  static constexpr double kParallaxY = 6;

  explicit CarLive(TeamCarTime time, double filmSpeedMs = 12, QObject* parent = nullptr);

  // Whether decorative motion runs (the app's motion rule); off, the lamps
  // follow the race directly and the intro shows its end state.
  void setAnimate(bool animate) { animate_ = animate; }
  bool animate() const { return animate_; }
  // The road manifest's filmed speed, once the road has loaded.
  void setFilmSpeed(double filmSpeedMs) { filmSpeedMs_ = filmSpeedMs; }
  TeamCarTime time() const { return time_; }
  // The frame's time of day changed (the brake glow and the sweep follow it).
  void setTime(TeamCarTime time) { time_ = time; }

  // One tick, `t` seconds since the ticker started. True when the frame
  // must be rebuilt (the intro is still running or just ended).
  bool advance(double t, const CarRace& race, DsRadioTone tone);
  // The race changed: without motion the lamps take their targets at once
  // (notifying when they moved); a new first critical alert among `active`
  // starts the screen flash.
  void onRace(const QList<LiveAlert>& active, DsRadioTone tone);

  // The pointer at `pos` over a frame of `size` sets where the road view
  // drifts to (only while motion runs); leaving sends it back to zero.
  void hover(QPointF pos, QSizeF size);
  void leave();

  double elapsed() const { return elapsed_; }
  double roadTime() const { return roadTime_; }
  const CarSway& sway() const { return sway_; }
  QPointF parallax() const { return parallax_; }
  QPointF hoverTarget() const { return hoverTarget_; }
  double greenLamp() const { return greenLamp_; }
  double redLamp() const { return redLamp_; }
  double brakeGlow() const { return brakeGlow_; }
  double alertFlash() const { return alertFlash_; }
  const std::optional<double>& shadowSweep() const { return shadowSweep_; }
  const std::optional<RoadBanner>& banner() const { return banner_; }
  bool introDone() const { return introDone_; }

  // Read when the frame is built. The intro time is the elapsed time while
  // motion runs, else long past.
  double introTime() const { return animate_ ? elapsed_ : kNoMotionS; }
  // Vertical offset of the whole frame in pixels (positive down): a damped
  // bounce over the first 1.2 s.
  double bounce() const;
  // The cabin fades in from 0.35 s to 1.25 s, the screen and the car's
  // displays from 1.35 s to 1.95 s, the buttons from 2.0 s to 2.6 s.
  double cabinFade() const;
  double screenFade() const;
  double buttonFade() const;
  // The sweep the cabin paints: none without motion.
  std::optional<double> shownSweep() const { return animate_ ? shadowSweep_ : std::nullopt; }

 private:
  TeamCarTime time_;
  double filmSpeedMs_;
  bool animate_ = true;
  bool introDone_ = false;
  std::optional<QString> lastAlertKey_;
  double alertAt_ = -99;

  double elapsed_ = 0;
  double roadTime_ = 0;
  CarSway sway_;
  QPointF parallax_;
  QPointF hoverTarget_;
  double greenLamp_ = 0;
  double redLamp_ = 0;
  double brakeGlow_ = 0;
  double alertFlash_ = 0;
  std::optional<double> shadowSweep_;
  std::optional<RoadBanner> banner_;
};

}  // namespace qor
