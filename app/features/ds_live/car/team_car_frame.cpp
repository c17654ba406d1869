#include "app/features/ds_live/car/team_car_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/car/car_instruments.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/scaled_lens.h"
#include "app/features/ds_live/car/car_painters.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/ui/motion/motion.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEngine>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

constexpr char16_t kVolumeUp = 0xe050;
constexpr char16_t kVolumeOff = 0xe04f;
constexpr char16_t kFullscreen = 0xe5d0;

QList<QPointF> pointsOf(const CarQuad& quad) {
  return {quad.begin(), quad.end()};
}

// The instruments' quads, the one the window should keep first at the front.
const QStringList kInstrumentQuads{QStringLiteral("cluster"), QStringLiteral("phone"), QStringLiteral("radio")};

// Whether `r` lies wholly in the frame: an instrument the window cuts is not shown.
bool inside(const QRectF& r, const QSize& frame) {
  return QRectF(QPointF(0, 0), QSizeF(frame)).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r);
}

// A widget shown at `fade`: hidden at 0, through an opacity effect in
// between, and without one once fully in (an effect renders the widget
// off screen on every paint, which only the intro should pay for).
void fadeWidget(QWidget* w, double fade) {
  if (!w) return;
  if (fade <= 0.001) {
    w->hide();
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  if (fade >= 0.999) {
    if (effect) w->setGraphicsEffect(nullptr);
  } else {
    if (!effect) {
      effect = new FadeEffect(w);
      w->setGraphicsEffect(effect);
    }
    effect->setOpacity(fade);
  }
  w->show();
}

// The format of the surface the car is painted on: the window's backing
// store, else the painter's own device. The road's prepared frames are made
// in it, so that laying them down is a plain copy.
QImage::Format surfaceFormat(QWidget* painted, QPainter& p) {
  QPaintDevice* device = nullptr;
  if (QBackingStore* store = painted ? painted->backingStore() : nullptr) device = store->paintDevice();
  if (!device && p.paintEngine()) device = p.paintEngine()->paintDevice();
  if (device && device->devType() == QInternal::Image) {
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) return format;
  }
  return QImage::Format_ARGB32_Premultiplied;
}

// Where any pixel of a pass is lit, and a pixel around, as fractions of the pass.
std::optional<QRectF> litBounds(const std::optional<QImage>& pass) {
  if (!pass || pass->isNull()) return std::nullopt;
  const QImage image = pass->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] & 0x00ffffffu) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return std::nullopt;
  // Laid smoothly over the plate, a lit pixel reaches into its neighbours.
  const double w = image.width();
  const double h = image.height();
  return QRectF((left - 1) / w, (top - 1) / h, (right + 3 - left) / w, (bottom + 3 - top) / h);
}

// The whole pixels inside `r` but its rounded corners of `radius`.
QRegion insideRounded(const QRectF& r, int radius) {
  const QRect inner(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                    QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
  if (inner.width() <= 2 * radius || inner.height() <= 2 * radius) return {};
  QRegion out(inner.adjusted(radius, 0, -radius, 0));
  out += inner.adjusted(0, radius, 0, -radius);
  return out;
}

}  // namespace

// The painted car in its own repaint boundary: repainted only when CarLive
// notifies, never because a widget over it changed.
class TeamCarFrame::Car : public QWidget {
 public:
  explicit Car(TeamCarFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    // Under the cockpit the cabin leaves only the screen's panel: a repaint
    // of the cockpit that reaches down here (its rounded corners) costs a fill.
    if (frame_->cockpit_ && frame_->cockpit_->isVisible() &&
        frame_->main_.adjusted(2, 2, -2, -2).toRect().contains(event->region().boundingRect())) {
      p.fillRect(event->region().boundingRect(), QorColors::background());
      return;
    }
    frame_->paintCar(p, event->region());
  }

 private:
  TeamCarFrame* frame_;
};

// The faint glare over the cockpit screen; no pointer input.
class TeamCarFrame::Glare : public QWidget {
 public:
  explicit Glare(TeamCarFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    GlarePainter{frame_->platesPtr(), frame_->fit_, frame_->cockpitRect_}.paint(p, QSizeF(size()));
  }

 private:
  TeamCarFrame* frame_;
};

QSize TeamCarFrame::cockpitLayoutSize(TeamCarLayout layout, QSize screen) {
  if (screen.isEmpty()) return screen;
  if (layout == TeamCarLayout::desktop) {
    const double grow = std::max({1.0, double(kDesktopCockpitWidth) / screen.width(),
                                  double(kDesktopCockpitHeight) / screen.height()});
    if (grow == 1.0) return screen;
    return {int(std::lround(screen.width() * grow)), int(std::lround(screen.height() * grow))};
  }
  if (screen.width() >= kPhoneCockpitWidth) return screen;
  const double height = screen.height() * double(kPhoneCockpitWidth) / screen.width();
  return {kPhoneCockpitWidth, int(std::lround(height))};
}

QWidget* TeamCarFrame::car() const {
  return car_;
}

QPointF TeamCarFrame::hoverTargetFor(QPointF pos, QSizeF size) {
  if (size.width() <= 0 || size.height() <= 0) return {};
  return {-(pos.x() / size.width() - 0.5) * 2 * CarLive::kParallaxX,
          -(pos.y() / size.height() - 0.5) * 2 * CarLive::kParallaxY};
}

TeamCarFrame::TeamCarFrame(TeamCarScene scene, LiveRaceController& controller, QWidget* cockpit, QColor primary,
                           QColor secondary, QString teamName, TeamCarTime time, std::function<void()> onFullscreen,
                           QWidget* parent, RoadDecoderOpener open)
    : QWidget(parent),
      scene_(std::move(scene)),
      controller_(&controller),
      cockpit_(cockpit),
      primary_(std::move(primary)),
      secondary_(std::move(secondary)),
      teamName_(std::move(teamName)),
      time_(time),
      onFullscreen_(std::move(onFullscreen)),
      open_(std::move(open)),
      live_(new CarLive(time, scene_.road ? scene_.road->manifest.speedMs : 12, this)) {
  setObjectName(QStringLiteral("ds-live-team-car"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  stack_ = new QWidget(this);
  car_ = new Car(this, stack_);
  lens_ = new ScaledLens(stack_);
  lens_->setObjectName(QStringLiteral("ds-live-cockpit-lens"));
  if (cockpit_) lens_->setContent(cockpit_);
  glare_ = new Glare(this, stack_);

  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) { followLifecycle(state); });
  resumed_ = AppLifecycle::instance().state() == AppLifecycleState::resumed;
  connect(&controller, &Notifier::changed, this, [this] { onRace(); });
  connect(&CarAmbience::instance().enabled(), &Notifier::changed, this, [this] { onSound(); });
  connect(live_, &Notifier::changed, car_, [this] { carChanged(); });
  refreshMotion();
  relayout();
}

TeamCarFrame::~TeamCarFrame() {
  // The observers and listeners end with this object (their context); the
  // sounds stop even while the switch stays on, then the ticker and the road.
  if (hoverWatch_) qApp->removeEventFilter(this);
  disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  disconnect(&CarAmbience::instance().enabled(), nullptr, this, nullptr);
  CarAmbience::instance().sync(false);
  stopTicker();
  if (loopMade_ && loop_) {
    disconnect(loopTick_);
    loop_->dispose();
  }
  loop_.reset();
}

const std::shared_ptr<const CarPlates>& TeamCarFrame::platesPtr() const {
  // The layout's plates, else those of the other layout.
  const std::shared_ptr<const CarPlates>& wanted = layout_ == TeamCarLayout::desktop ? scene_.desktop : scene_.phone;
  return wanted ? wanted : (layout_ == TeamCarLayout::desktop ? scene_.phone : scene_.desktop);
}

void TeamCarFrame::setTime(TeamCarTime time) {
  if (time == time_) return;
  time_ = time;
  live_->setTime(time);
  relayout();
  car_->update();
}

const QImage& TeamCarFrame::cabinFor(const CarPlates& plates) {
  return cabins_.cabinFor(plates, time_, primary_, secondary_);
}

StreamingRoadLoop* TeamCarFrame::loopFor(TeamCarTime time) {
  if (loop_ && loopTime_ == time) return loop_.get();
  if (loopMade_ && loopTime_ == time) return nullptr;  // no film for this time: asked once
  if (loopMade_ && loop_) {
    disconnect(loopTick_);
    loop_->dispose();
  }
  loop_.reset();
  const std::optional<QByteArray> bytes = scene_.road ? scene_.road->loopBytes(time) : std::nullopt;
  loopTime_ = time;
  loopMade_ = true;
  if (!bytes) return nullptr;
  loop_ = std::make_shared<StreamingRoadLoop>(*bytes, !animate_, scene_.road->manifest.fps, open_);
  // Each decoded road frame repaints the car.
  loopTick_ = connect(loop_.get(), &Notifier::changed, live_, [this] { live_->notify(); });
  return loop_.get();
}

void TeamCarFrame::hover(QPointF pos, QInputDevice::DeviceType device) {
  if (device != QInputDevice::DeviceType::Mouse) return;
  live_->hover(pos, QSizeF(size()));
}

void TeamCarFrame::leave() {
  live_->leave();
}

double TeamCarFrame::fadeAt(double t) const {
  return animate_ ? std::clamp((t - 0.35) / 0.9, 0.0, 1.0) : 1.0;
}

std::array<QPointF, 4> TeamCarFrame::q(const QString& key) const {
  const CarPlates& plates = *platesPtr();
  const CarQuad quad = *plates.manifest.quad(key);
  std::array<QPointF, 4> out;
  for (int k = 0; k < 4; ++k) out[k] = fit_.map(quad[k], plates.manifest.size);
  return out;
}

// ---- layout --------------------------------------------------------------------

void TeamCarFrame::relayout() {
  ++layouts_;
  const QSizeF view(size());
  stack_->setGeometry(QRect(QPoint(0, int(std::round(live_->bounce()))), size()));
  car_->setGeometry(QRect(QPoint(0, 0), size()));
  layout_ = teamCarLayoutFor(view);
  const std::shared_ptr<const CarPlates>& plates = platesPtr();
  if (!plates) return;
  const CarManifest& m = plates->manifest;
  const QRectF mainBounds = boundsOf(pointsOf(m.main()));
  // No instrument is left as a plate cut by the window's edge: each lies
  // wholly in the view, or out of it.
  QList<QRectF> instruments;
  for (const QString& key : kInstrumentQuads)
    if (const std::optional<CarQuad> quad = m.quad(key)) instruments << boundsOf(pointsOf(*quad));
  fit_ = CarFit::fitInstruments(view, m.size, mainBounds, instruments);
  // On whole pixels the plate's images blend without resampling.
  fit_.offset = QPointF(std::round(fit_.offset.x()), std::round(fit_.offset.y()));
  const auto bounds = [&](const QString& key) {
    const std::array<QPointF, 4> corners = q(key);
    return boundsOf({corners.begin(), corners.end()});
  };
  main_ = bounds(QStringLiteral("main"));
  const double inset = std::min(main_.width(), main_.height()) * 0.006;
  cockpitRect_ = main_.adjusted(inset, inset, -inset, -inset);
  phone_.reset();
  if (m.quad(QStringLiteral("phone"))) phone_ = bounds(QStringLiteral("phone"));
  if (controller_) terrain_ = terrainFor(controller_->source().course());
  loopFor(time_);
  cabinFor(*plates);

  const double screenFade = live_->screenFade();
  placeCockpit(screenFade);
  placeInstruments(screenFade);
  placeButtons(live_->buttonFade());
  // Stacking, bottom to top: car, cockpit, instruments, glare, buttons.
  car_->lower();
  glare_->raise();
  if (soundButton_) soundButton_->raise();
  if (fullscreenButton_) fullscreenButton_->raise();
}

void TeamCarFrame::placeCockpit(double screenFade) {
  // A window too small for the main screen leaves no room for the cockpit:
  // the layer is skipped rather than laid out at no size (or divided by one).
  const bool fits = fit_.mainFits && cockpitRect_.width() >= 1 && cockpitRect_.height() >= 1;
  if (!cockpit_) return;
  if (!fits) {
    lens_->hide();
    glare_->hide();
    return;
  }
  const QRect r = cockpitRect_.toAlignedRect() & QRect(QPoint(0, 0), size());
  if (r.isEmpty()) {
    lens_->hide();
    glare_->hide();
    return;
  }
  lens_->setGeometry(r);
  if (r.size() != maskSize_) {
    maskSize_ = r.size();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(r.size())), 4, 4);
    lens_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
  }
  // A phone's screen is laid out at least 360 wide, a desktop's at least
  // 1280 by 660, and painted scaled down to fit; the intro grows it from 98.5 % as it fades in. Both only change
  // how the lens paints it: the cockpit is laid out again only for a new size.
  const QSize layout = cockpitLayoutSize(layout_, r.size());
  lens_->place(layout, 0.985 + 0.015 * screenFade, screenFade);
  lens_->setVisible(screenFade > 0.001);
  glare_->setGeometry(cockpitRect_.toAlignedRect());
  glare_->show();
  glare_->update();
}

void TeamCarFrame::placeInstruments(double screenFade) {
  const std::shared_ptr<const CarPlates>& plates = platesPtr();
  const CarManifest& m = plates->manifest;
  LiveRaceController* c = controller_.data();
  const QRect whole(QPoint(0, 0), size());

  if (phone_ && c) {
    if (!phoneRadio_) {
      phoneRadio_ = new CarPhoneRadio(*c, stack_);
      phoneRadio_->setObjectName(QStringLiteral("ds-live-car-phone"));
      phoneRadio_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const double inset = std::min(phone_->width(), phone_->height()) * 0.04;
    phoneRadio_->setGeometry(phone_->adjusted(inset, inset, -inset, -inset).toAlignedRect());
    fadeWidget(phoneRadio_, inside(*phone_, size()) ? screenFade : 0);
  } else if (phoneRadio_) {
    delete phoneRadio_;
    phoneRadio_ = nullptr;
  }

  const auto mapped = [&](QuadMapped*& slot, const QString& key, const char* name, auto make, QSize kSize) {
    if (!m.quad(key) || !c) {
      delete slot;
      slot = nullptr;
      return;
    }
    if (!slot) {
      slot = new QuadMapped(make(*c), kSize, q(key), stack_);
      slot->setObjectName(QString::fromLatin1(name));
    } else {
      slot->setQuad(q(key));
    }
    slot->setGeometry(whole);
    const std::array<QPointF, 4> corners = q(key);
    fadeWidget(slot, inside(boundsOf({corners.begin(), corners.end()}), size()) ? screenFade : 0);
  };
  mapped(
      cluster_, QStringLiteral("cluster"), "ds-live-car-cluster",
      [](LiveRaceController& lc) { return new CarCluster(lc); }, CarCluster::kSize);
  mapped(
      radio_, QStringLiteral("radio"), "ds-live-car-radio", [](LiveRaceController& lc) { return new CarRadioLcd(lc); },
      CarRadioLcd::kSize);
}

// A button may be replaced from inside its own click (the sound switch
// changes as it is pressed): the old one goes once that click is over.
static void retire(QWidget* w) {
  if (!w) return;
  w->hide();
  w->setObjectName(QString());
  w->deleteLater();
}

void TeamCarFrame::rebuildSoundButton() {
  retire(soundButton_);
  const bool on = CarAmbience::instance().enabled().value();
  const bool desktop = layout_ == TeamCarLayout::desktop;
  soundButton_ = new CarButton(
      on ? kVolumeUp : kVolumeOff, desktop ? QStringLiteral("Car sound") : QString(),
      on ? QStringLiteral("Car sound on (engine, convoy radio)") : QStringLiteral("Car sound off"),
      [this] { toggleSound(); }, stack_);
  soundButton_->setObjectName(QStringLiteral("ds-live-car-sound"));
  soundButton_->setProperty("desktopLabel", desktop);
}

void TeamCarFrame::placeButtons(double buttonFade) {
  const bool desktop = layout_ == TeamCarLayout::desktop;
  if (!soundButton_ || soundButton_->property("desktopLabel").toBool() != desktop) rebuildSoundButton();
  if (!fullscreenButton_ || fullscreenButton_->text().isEmpty() == desktop) {
    retire(fullscreenButton_);
    fullscreenButton_ = new CarButton(
        kFullscreen, desktop ? QStringLiteral("Fullscreen · Z") : QString(), QStringLiteral("Fullscreen (Z)"),
        [this] {
          if (onFullscreen_) onFullscreen_();
        },
        stack_);
    fullscreenButton_->setObjectName(QStringLiteral("ds-live-fullscreen"));
  }
  // Top 12, right 16: the fullscreen button outermost, the sound button 8 px left of it.
  const QSize full = fullscreenButton_->sizeHint();
  const QSize sound = soundButton_->sizeHint();
  fullscreenButton_->setGeometry(QRect(QPoint(width() - 16 - full.width(), 12), full));
  soundButton_->setGeometry(QRect(QPoint(fullscreenButton_->x() - 8 - sound.width(), 12), sound));
  fadeWidget(soundButton_, buttonFade);
  fadeWidget(fullscreenButton_, buttonFade);
}

// ---- painting ------------------------------------------------------------------

void TeamCarFrame::paintCar(QPainter& p, const QRegion& region) {
  ++carPaints_;
  const Micros start = clock().monotonic();
  const QRect whole(QPoint(0, 0), size());
  const std::shared_ptr<const CarPlates>& plates = platesPtr();
  if (!plates || !scene_.road) {
    p.fillRect(whole, Qt::black);
    return;
  }
  const auto outsidePainter = [&] {
    StreamingRoadLoop* loop = loopFor(time_);
    std::optional<RoadFrame> frame = loop ? loop->frameAt(live_->roadTime()) : std::nullopt;
    return OutsidePainter{font(),           plates,
                          scene_.road,      fit_,
                          std::move(frame), scene_.road->sky(terrain_, time_),
                          live_->sway(),    live_->parallax(),
                          live_->banner(),  time_,
                          teamName_};
  };
  const auto paintOutside = [&](QPainter& into) {
    ++outsidePaints_;
    outsidePainter().paint(into, QSizeF(size()));
  };
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const ViewCabin& cabin = viewCabin(*plates, dpr);
  const CabinPainter cabinPainter{cabin.plates ? cabin.plates : plates,
                                  cabin.plates ? cabin.cabin : cabinFor(*plates),
                                  cabin.plates ? cabin.fit : fit_,
                                  main_,
                                  phone_,
                                  fadeAt(live_->elapsed()),
                                  live_->greenLamp(),
                                  live_->redLamp(),
                                  live_->brakeGlow(),
                                  live_->alertFlash(),
                                  animate_ ? live_->shadowSweep() : std::nullopt};

  // The moving road once the cabin is in: through the glass's prepared
  // images, the rest of what is asked for as the cabin alone, the lamps over both.
  bool throughGlass = false;
  if (cabinPainter.fade >= 0.999) {
    const OutsidePainter outside = outsidePainter();
    throughGlass = glass_.prepare(outside, cabinPainter, {size(), dpr, surfaceFormat(car_, p)});
    if (throughGlass) {
      ++outsidePaints_;
      const QRegion asked = region.isEmpty() ? QRegion(whole) : region & whole;
      const QRegion rest = asked - glass_.rect();
      if (!rest.isEmpty()) {
        p.save();
        p.setClipRegion(rest, Qt::IntersectClip);
        p.fillRect(whole, Qt::black);
        cabinPainter.paintCabin(p, true);
        p.restore();
      }
      if (asked.intersects(glass_.rect())) glass_.paint(p, outside);
      cabinPainter.paintLamps(p);
    }
  }
  if (!throughGlass) {
    p.fillRect(whole, Qt::black);
    paintOutside(p);
    cabinPainter.paint(p, QSizeF(size()));
  }
  lastFrameCost_ = clock().monotonic() - start;
}

TeamCarFrame::Shown TeamCarFrame::shownNow() const {
  return {fadeAt(live_->elapsed()), live_->greenLamp(), live_->redLamp(), live_->brakeGlow(), live_->alertFlash(),
          animate_ ? live_->shadowSweep() : std::nullopt};
}

void TeamCarFrame::carChanged() {
  const Shown now = shownNow();
  const QRect road = glass_.rect();
  const std::shared_ptr<const CarPlates>& plates = platesPtr();
  // The cabin fading in, or a road not yet laid through its glass: all of it.
  if (!lastShown_ || !plates || lastShown_->fade < 0.999 || now.fade < 0.999 || road.isEmpty()) {
    lastShown_ = now;
    car_->update();
    return;
  }
  Shown& was = *lastShown_;
  QRegion dirty;
  dirty += road;
  // A lamp easing towards its level repaints once it moved by a step of
  // the display's colours, not on every tick of a change too small to see.
  const auto moved = [](double& shown, double next) {
    if (std::abs(next - shown) * 255 < 0.5 && (next == 0) == (shown == 0)) return false;
    shown = next;
    return true;
  };
  const bool green = moved(was.green, now.green);
  const bool red = moved(was.red, now.red);
  if (green || red) dirty += passRect(QStringLiteral("ptt"));
  if (moved(was.brake, now.brake)) dirty += passRect(QStringLiteral("brake"));
  if (moved(was.alert, now.alert)) dirty += passRect(QStringLiteral("screen"));
  if (was.sweep != now.sweep) {
    const QRectF plate = fit_.plateRect(plates->manifest.size);
    for (const std::optional<double>& sweep : {was.sweep, now.sweep})
      if (sweep) dirty += CabinPainter::sweepBand(plate, *sweep).intersected(plate).toAlignedRect();
    was.sweep = now.sweep;
  }
  dirty -= panels();
  dirty &= QRect(QPoint(0, 0), size());
  if (!dirty.isEmpty()) car_->update(dirty);
}

QRect TeamCarFrame::passRect(const QString& pass) {
  const CarPlates* plates = platesPtr().get();
  if (!plates) return {};
  if (passPlates_ != plates) {
    passBounds_.clear();
    passPlates_ = plates;
  }
  auto it = passBounds_.find(pass);
  if (it == passBounds_.end()) it = passBounds_.emplace(pass, litBounds(plates->pass(pass))).first;
  if (!it->second) return {};
  const QRectF plate = fit_.plateRect(plates->manifest.size);
  const QRectF& lit = *it->second;
  const QRectF r(plate.x() + lit.x() * plate.width(), plate.y() + lit.y() * plate.height(), lit.width() * plate.width(),
                 lit.height() * plate.height());
  // Smoothing may reach a pixel beyond the lit ones.
  return r.toAlignedRect().adjusted(-2, -2, 2, 2);
}

QRegion TeamCarFrame::panels() const {
  QRegion out = insideRounded(main_, 4);
  if (phone_) out += insideRounded(*phone_, 6);
  return out;
}

const TeamCarFrame::ViewCabin& TeamCarFrame::viewCabin(const CarPlates& plates, double dpr) {
  const QImage& cabin = cabinFor(plates);
  const QRectF plate = fit_.plateRect(plates.manifest.size);
  const QSize pixels = (plate.size() * dpr).toSize();
  const qint64 area = qint64(pixels.width()) * pixels.height();
  bool atPixels = cabin.size() == pixels;
  for (const QString& name : {QStringLiteral("ptt"), QStringLiteral("brake"), QStringLiteral("screen")}) {
    const std::optional<QImage> pass = plates.pass(name);
    if (pass && !pass->isNull() && pass->size() != pixels) atPixels = false;
  }
  if (cabin.isNull() || pixels.isEmpty() || area > kViewCabinMaxPixels || (atPixels && dpr == 1)) {
    viewCabin_ = {};
    return viewCabin_;
  }
  if (viewCabin_.plates && viewCabin_.source == &plates && viewCabin_.cabinKey == cabin.cacheKey() &&
      viewCabin_.pixels == pixels && viewCabin_.fit.offset == plate.topLeft())
    return viewCabin_;
  // The cabin and its live passes are drawn over the whole plate on every
  // frame: at the view's resolution each draw is a plain blend instead of a
  // smooth rescale of the photograph.
  const auto atView = [&](const QImage& image) {
    QImage scaled =
        image.size() == pixels ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    return scaled;
  };
  auto copy = std::make_shared<CarPlates>(plates);
  copy->manifest.size = QSizeF(pixels) / dpr;
  for (const QString& name : {QStringLiteral("ptt"), QStringLiteral("brake"), QStringLiteral("screen")}) {
    const std::optional<QImage> pass = plates.pass(name);
    if (pass && !pass->isNull()) copy->images.insert(plates.manifest.passes.value(name).file, atView(*pass));
  }
  viewCabin_.source = &plates;
  viewCabin_.cabinKey = cabin.cacheKey();
  viewCabin_.pixels = pixels;
  viewCabin_.cabin = atView(cabin);
  viewCabin_.fit = CarFit{1, plate.topLeft(), fit_.mainFits};
  viewCabin_.plates = std::move(copy);
  return viewCabin_;
}

void TeamCarFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
}

// ---- the race and the sound ----------------------------------------------------

void TeamCarFrame::advance(double x) {
  if (!controller_) return;
  const CarRace race = carRaceOf(*controller_);
  const DsRadioTone tone = dsRadioToneOf(controller_->dsRadio());
  // During the intro the widgets over the car follow its bounce and fades.
  if (live_->advance(x, race, tone)) relayout();
}

void TeamCarFrame::onRace() {
  if (!controller_) return;
  live_->onRace(controller_->snapshot().active(), dsRadioToneOf(controller_->dsRadio()));
  LiveRaceController& c = *controller_;
  if (phoneRadio_) phoneRadio_->set(c);
  if (cluster_) static_cast<CarCluster*>(cluster_->child())->set(c);
  if (radio_) static_cast<CarRadioLcd*>(radio_->child())->set(c);
  // The cockpit follows the race too; through the lens its picture is drawn again.
  lens_->refresh();
}

void TeamCarFrame::onSound() {
  // A switch read from the preferences after the frame came up plays too.
  CarAmbience::instance().sync(resumed_);
  rebuildSoundButton();
  placeButtons(live_->buttonFade());
}

void TeamCarFrame::toggleSound() {
  CarAmbience::instance().set(!CarAmbience::instance().enabled().value(), resumed_);
}

// ---- motion, lifecycle and the ticker ------------------------------------------

void TeamCarFrame::refreshMotion() {
  animate_ = qorAnimate(this);
  live_->setAnimate(animate_);
  if (!animate_) live_->leave();
  syncTicker();
  CarAmbience::instance().sync(resumed_);
}

void TeamCarFrame::followLifecycle(AppLifecycleState state) {
  resumed_ = state == AppLifecycleState::resumed;
  CarAmbience::instance().sync(resumed_);
}

void TeamCarFrame::syncTicker() {
  const bool run = shown_ && animate_;
  if (run == onFrameTicker_) return;
  if (!run) {
    stopTicker();
    return;
  }
  runStart_ = clock().monotonic();
  FrameTicker::instance().add(this);
  onFrameTicker_ = true;
}

void TeamCarFrame::stopTicker() {
  // A stopped car keeps its time: started again, it goes on from there.
  if (onFrameTicker_) {
    runOffset_ = tickerSeconds();
    FrameTicker::instance().remove(this);
  }
  onFrameTicker_ = false;
}

double TeamCarFrame::tickerSeconds() const {
  return runOffset_ + double((clock().monotonic() - runStart_).count()) / 1e6;
}

void TeamCarFrame::onFrame(Micros) {
  advance(tickerSeconds());
}

// ---- events --------------------------------------------------------------------

void TeamCarFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void TeamCarFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown_ = true;
  if (!hoverWatch_) {
    // Moves over the cockpit and the buttons reach their own widgets; the
    // parallax follows the mouse over the whole frame.
    qApp->installEventFilter(this);
    hoverWatch_ = true;
  }
  refreshMotion();
}

void TeamCarFrame::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  shown_ = false;
  if (hoverWatch_) qApp->removeEventFilter(this);
  hoverWatch_ = false;
  syncTicker();
}

bool TeamCarFrame::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Leave:
      leave();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      car_->update();
      glare_->update();
      refreshMotion();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool TeamCarFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseMove || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (w != this && !isAncestorOf(w)) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  // Touch and pen reach widgets as synthesised mouse events: only a real mouse leans the view.
  const bool synthesised = mouse->source() != Qt::MouseEventNotSynthesized;
  const QInputDevice::DeviceType device =
      synthesised ? QInputDevice::DeviceType::TouchScreen
                  : (mouse->device() ? mouse->device()->type() : QInputDevice::DeviceType::Mouse);
  hover(mapFromGlobal(mouse->globalPosition()), device);
  return false;
}

}  // namespace qor
