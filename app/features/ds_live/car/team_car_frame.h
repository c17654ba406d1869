#pragma once

#include "app/features/ds_live/car/cabin_builder.h"
#include "app/features/ds_live/car/car_assets.h"
#include "app/features/ds_live/car/car_fit.h"
#include "app/features/ds_live/car/car_motion.h"
#include "app/features/ds_live/car/road_loop.h"
#include "app/features/ds_live/car/road_through_glass.h"
#include "lib/base/clock.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QColor>
#include <QInputDevice>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

namespace qor {

class CarButton;
class CarCluster;
class CarPhoneRadio;
class CarRadioLcd;
class ScaledLens;
class LiveRaceController;
class QuadMapped;

// The directeur sportif's live cockpit on the main screen of a photographed
// team car: the road outside runs at the speed of the head of the race under
// a sky for the course and the time of day, the cabin is lit for that time,
// and the speed cluster, the radio display and the phone with the team
// radio sit on their own parts of the photograph.
//
// The car itself (road, cabin, lamps) is one painted layer that repaints
// only when CarLive changes, and then only what changed: the road's
// rectangle for the moving road, a lamp's where it glows, the daylight
// shadow's band as it crosses (RoadThroughGlass keeps the still parts of
// the road's rectangle ready, so a tick of the moving road is a few passes
// over that rectangle and no more); the cockpit, the instruments and the buttons
// are widgets over it, placed again only when the size changes, during the
// 2.7 s intro and when the controller or the car sound switch changes.
//
// The scene moves on the app's frame ticker while the frame is shown and
// motion is allowed, whether or not the app is in front (that decides the car
// sound only); with motion reduced it stands (the intro shows its end state,
// the road its first frame, and nothing sways or sweeps).
class TeamCarFrame : public QWidget, private FrameClient {
 public:
  // Up to about 2560 x 1100 device pixels the cabin is kept at the view's
  // resolution (four such images); larger views draw the photograph's.
  static constexpr qint64 kViewCabinMaxPixels = 2'900'000;

  // The mouse parallax: at most 12 px sideways and 6 px up or down.
  static QPointF hoverTargetFor(QPointF pos, QSizeF size);

  // `cockpit` is reparented onto the car's main screen; the frame owns it
  // until someone takes it back (TeamCarSwitch does before it drops the frame).
  // `open` opens the road film's decoder (tests pass their own).
  TeamCarFrame(TeamCarScene scene, LiveRaceController& controller, QWidget* cockpit, QColor primary, QColor secondary,
               QString teamName, TeamCarTime time, std::function<void()> onFullscreen, QWidget* parent = nullptr,
               RoadDecoderOpener open = openAnimatedImage);
  ~TeamCarFrame() override;

  // A new time of day: the cabin is composed again and the road film
  // changes, both releasing the old ones.
  void setTime(TeamCarTime time);
  TeamCarTime time() const { return time_; }

  // The cabin for the plates' layout and the frame's time and colours,
  // composed once per such key.
  const QImage& cabinFor(const CarPlates& plates);
  const std::optional<CabinKey>& cabinKey() const { return cabins_.key(); }
  // The road loop for the time of day, made once per time; none without a film.
  StreamingRoadLoop* loopFor(TeamCarTime time);
  // The loop in use (shared so that a test may watch it being disposed).
  std::shared_ptr<StreamingRoadLoop> loop() const { return loop_; }

  // A pointer over the frame at `pos`: only a mouse moves the parallax
  // target, and only while motion runs.
  void hover(QPointF pos, QInputDevice::DeviceType device = QInputDevice::DeviceType::Mouse);
  // The pointer left the frame: the view outside drifts back.
  void leave();
  // The cabin's fade-in at `t` seconds: 1 without motion.
  double fadeAt(double t) const;
  // The four corners of the plates' quad `key` in frame coordinates; the
  // quad must exist ("main" always does).
  std::array<QPointF, 4> q(const QString& key) const;

  // One frame of the ticker, `x` seconds after it started.
  void advance(double x);
  // The controller notified: lamps without motion, the alert flash, the instruments.
  void onRace();
  // The car sound switch changed: the button shows the new state.
  void onSound();
  // The car sound button's action.
  void toggleSound();

  const TeamCarScene& scene() const { return scene_; }
  CarLive& live() { return *live_; }
  bool animate() const { return animate_; }
  bool resumed() const { return resumed_; }
  // Whether the car moves on the frame ticker.
  bool ticking() const { return onFrameTicker_; }
  TeamCarLayout layoutKind() const { return layout_; }
  const CarFit& fit() const { return fit_; }
  // The main screen's and the cockpit's rectangles; the phone's when the plates have one.
  QRectF mainRect() const { return main_; }
  QRectF cockpitRect() const { return cockpitRect_; }
  std::optional<QRectF> phoneRect() const { return phone_; }
  CarTerrain terrain() const { return terrain_; }
  QWidget* cockpit() const { return cockpit_; }
  // The main screen's window onto the cockpit.
  ScaledLens* cockpitLens() const { return lens_; }
  // The narrowest a phone's cockpit is laid out; a narrower screen shows it scaled down.
  static constexpr int kPhoneCockpitWidth = 360;
  // The smallest a desktop's cockpit is laid out: the car's screen in a
  // window of common size is narrower and lower than the cockpit's bar and
  // panels need, so it shows the cockpit laid out at least this wide and this
  // high and painted scaled down, rather than cut.
  static constexpr int kDesktopCockpitWidth = 1280;
  static constexpr int kDesktopCockpitHeight = 660;
  // The size the cockpit is laid out at for a screen rectangle of `screen`,
  // with the screen's aspect ratio: on the phone layout at least 360 wide, on
  // the desktop layout at least 1280 wide and 660 high; else the screen's own size.
  static QSize cockpitLayoutSize(TeamCarLayout layout, QSize screen);
  // The painted car: road and cabin. It repaints only on CarLive's changes.
  QWidget* car() const;
  // How often the painted car was painted.
  int carPaints() const { return carPaints_; }
  // How often the widgets over the car were placed.
  int layouts() const { return layouts_; }

  // The painted car as the painters draw it now, within `region` (the
  // whole car when empty); for tests and the benchmark as for the car.
  void paintCar(QPainter& p, const QRegion& region = QRegion());
  // What the last paint of the car took (for the benchmark).
  Micros lastFrameCost() const { return lastFrameCost_; }
  // The road's rectangle: what a tick of the moving road repaints (empty
  // until the car was painted with the road moving through its glass).
  QRect roadRect() const { return glass_.rect(); }
  const RoadThroughGlass& glass() const { return glass_; }
  // How often the view outside was painted.
  int outsidePaints() const { return outsidePaints_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  class Car;
  class Glare;

  // The cabin and its lamp passes at the view's resolution (none where
  // they already are at it, or the view is larger than kViewCabinMaxPixels).
  struct ViewCabin {
    const CarPlates* source = nullptr;
    qint64 cabinKey = 0;
    QSize pixels;
    QImage cabin;
    CarFit fit;
    std::shared_ptr<const CarPlates> plates;
  };
  const ViewCabin& viewCabin(const CarPlates& plates, double dpr);

  // What the car last showed of the values that change on a tick.
  struct Shown {
    double fade = 1;
    double green = 0;
    double red = 0;
    double brake = 0;
    double alert = 0;
    std::optional<double> sweep;
    bool operator==(const Shown&) const = default;
  };
  Shown shownNow() const;
  // CarLive changed: repaints what changed since the last time.
  void carChanged();
  // Where a lamp's pass lights the frame; the panels over the cabin, which
  // nothing under them changes.
  QRect passRect(const QString& pass);
  QRegion panels() const;

  const std::shared_ptr<const CarPlates>& platesPtr() const;
  void relayout();
  void placeCockpit(double screenFade);
  void placeInstruments(double screenFade);
  void placeButtons(double buttonFade);
  void rebuildSoundButton();
  void refreshMotion();
  void followLifecycle(AppLifecycleState state);
  void syncTicker();
  void onFrame(Micros now) override;
  void stopTicker();
  double tickerSeconds() const;

  TeamCarScene scene_;
  QPointer<LiveRaceController> controller_;
  QPointer<QWidget> cockpit_;
  QColor primary_;
  QColor secondary_;
  QString teamName_;
  TeamCarTime time_;
  std::function<void()> onFullscreen_;
  RoadDecoderOpener open_;

  // The ticker: running seconds before the current run, and the run's start.
  bool onFrameTicker_ = false;
  Micros runStart_{0};
  double runOffset_ = 0;

  CarLive* live_;
  std::shared_ptr<StreamingRoadLoop> loop_;
  std::optional<TeamCarTime> loopTime_;
  bool loopMade_ = false;
  QMetaObject::Connection loopTick_;
  CabinCache cabins_;
  ViewCabin viewCabin_;
  bool animate_ = true;
  bool resumed_ = true;
  bool shown_ = false;
  bool hoverWatch_ = false;

  // The last layout.
  TeamCarLayout layout_ = TeamCarLayout::desktop;
  CarFit fit_;
  QRectF main_;
  QRectF cockpitRect_;
  std::optional<QRectF> phone_;
  CarTerrain terrain_ = CarTerrain::flat;

  QWidget* stack_;
  Car* car_;
  Glare* glare_;
  ScaledLens* lens_;
  QGraphicsOpacityEffect* cockpitFade_ = nullptr;
  CarPhoneRadio* phoneRadio_ = nullptr;
  QuadMapped* cluster_ = nullptr;
  QuadMapped* radio_ = nullptr;
  CarButton* soundButton_ = nullptr;
  CarButton* fullscreenButton_ = nullptr;
  QSize maskSize_;
  int carPaints_ = 0;
  int outsidePaints_ = 0;
  int layouts_ = 0;
  Micros lastFrameCost_{0};
  RoadThroughGlass glass_;
  std::optional<Shown> lastShown_;
  // The lamps' lit bounds as fractions of their plates.
  const CarPlates* passPlates_ = nullptr;
  std::map<QString, std::optional<QRectF>> passBounds_;
};

}  // namespace qor
