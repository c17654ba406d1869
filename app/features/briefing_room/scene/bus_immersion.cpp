/*
 * Drives the step-in and the camera parallax of the bus scene. BusImmersion is the host: it turns
 * frames and mouse events into values it writes to a shared BusMotion, whose change signal moves
 * the BusParallax layers and also comes back to the host, which then decides whether it still
 * needs frames. The step-in runs first; after it, tick() eases the camera towards the hover target
 * until it rests there. With reduced motion the scene jumps to its end state. Two free functions
 * at the end choose the weather and terrain outside the windows from the route.
 */
#include "app/features/briefing_room/scene/bus_immersion.h"

#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

// ---- the curve -----------------------------------------------------------------

double Curve01::standard(double x) {
  return CubicBezier::standard()(x);
}

// ---- the motion ----------------------------------------------------------------

namespace {

// A NaN on either side counts as a change.
bool differs(double now, double next) {
  return std::isnan(next) || std::isnan(now) || now != next;
}

}  // namespace

// Fields left empty keep their value. Listeners are told once, after the whole set is applied, so
// they do not see half of an update.
void BusMotion::set(const Changes& changes) {
  bool changed = false;
  if (changes.clock && differs(clock_, *changes.clock)) {
    clock_ = *changes.clock;
    changed = true;
  }
  if (changes.enter && differs(enter_, *changes.enter)) {
    enter_ = *changes.enter;
    changed = true;
  }
  if (changes.live && *changes.live != live_) {
    live_ = *changes.live;
    changed = true;
  }
  if (changes.parallax && *changes.parallax != parallax_) {
    parallax_ = *changes.parallax;
    changed = true;
  }
  if (changed) notify();
}

void BusMotion::setSpeaking(QSet<int> speaking) {
  if (speaking == speaking_) return;
  speaking_ = std::move(speaking);
  notify();
}

void BusMotion::skip() {
  if (!(enter_ < 1)) return;
  // Setting enter_ alone would not last: the host's next tick would write it back from its own
  // elapsed time. The flag tells that tick to end the step-in, and consumeSkip() clears it as it
  // is read.
  skipRequested_ = true;
  set({.enter = 1.0});
}

bool BusMotion::consumeSkip() {
  const bool was = skipRequested_;
  skipRequested_ = false;
  return was;
}

double BusMotion::stepVideo() const {
  // The video part fills the first 82 % of the step-in: enter_ = 0.41 gives 0.5.
  return std::clamp(enter_ / 0.82, 0.0, 1.0);
}

double BusMotion::stepCover() const {
  if (enter_ >= 1) return 0;
  // The cover stays at 1 until enter_ reaches 0.82, then eases out and is gone at 0.94.
  return 1 - Curve01::standard(std::clamp((enter_ - 0.82) / 0.12, 0.0, 1.0));
}

QPointF parallaxShift(const BusMotion* motion, QSizeF size, double depth) {
  if (!motion) return {};
  // A layer at depth 0.139 stands still; deeper ones move with the camera shift and nearer ones
  // against it. With a shift of 1, depth 1 and a width of 1000, the layer moves 0.022 * 0.861 *
  // 1000, about 19.
  const QPointF shift = motion->cameraShift() * 0.022 * (depth - 0.139);
  return {shift.x() * size.width(), shift.y() * size.height()};
}

// ---- the parallax layer ----------------------------------------------------------

BusParallax::BusParallax(BusMotion* motion, double depth, QSizeF size, QWidget* child, QWidget* parent)
    : QWidget(parent), motion_(motion), depth_(depth), size_(size), child_(child) {
  child_->setParent(this);
  if (motion_) connect(motion_, &BusMotion::changed, this, [this] { place(); });
  place();
}

void BusParallax::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void BusParallax::place() {
  const QPointF shift = parallaxShift(motion_, size_, depth_);
  // The shift is scaled by the size given at construction, while the child takes this widget's
  // current size. Whole pixels are used because widget geometry is integral.
  child_->setGeometry(QRect(QPoint(int(std::lround(shift.x())), int(std::lround(shift.y()))), size()));
}

// ---- the host ------------------------------------------------------------------

BusImmersion::BusImmersion(BusMotion* motion, QWidget* child, bool hoverParallax, bool stepIn, QWidget* parent)
    : QWidget(parent), motion_(motion), child_(child), hoverParallax_(hoverParallax), stepIn_(stepIn) {
  child_->setParent(this);
  child_->setGeometry(rect());
  AppLifecycle::instance().observe(this, [this](AppLifecycleState) { syncTicker(); });
  // Someone starting to talk on the radio sets the seats pulsing: the host
  // wakes for it, and settles again once nobody talks.
  if (motion_) connect(motion_, &BusMotion::changed, this, [this] { syncTicker(); });
  // This may already begin the step-in, but its time does not run until the host is shown, since
  // mayTick() needs shown_.
  sync();
}

BusImmersion::~BusImmersion() {
  if (onTicker_) FrameTicker::instance().remove(this);
  if (watching_) qApp->removeEventFilter(this);
}

void BusImmersion::setHoverParallax(bool on) {
  hoverParallax_ = on;
  sync();
}

void BusImmersion::setStepIn(bool on) {
  // Matters only until the first start with motion allowed; once started_ is set, sync() begins no
  // further step-in.
  stepIn_ = on;
  sync();
}

bool BusImmersion::phoneLike() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return true;
#else
  return false;
#endif
}

Micros BusImmersion::parallaxPeriod() {
  return phoneLike() ? Micros(50'000) : Micros(33'333);
}

void BusImmersion::sync() {
  animationsOff_ = qorReduceMotion(this);
  // started_ is left alone here, so a host built under reduced motion can still play its step-in
  // when motion is allowed later.
  if (animationsOff_) {
    entering_ = false;
    if (motion_) motion_->set({.enter = 1.0, .live = false, .parallax = QPointF()});
  } else if (!started_) {
    started_ = true;
    if (stepIn_) {
      entering_ = true;
      enterElapsed_ = 0;
      if (motion_) motion_->set({.enter = 0.0, .live = true});
    } else if (motion_) {
      motion_->set({.enter = 1.0, .live = true});
    }
  }
  syncTicker();
  rebuild();
}

bool BusImmersion::mayTick() const {
  if (animationsOff_ || !shown_ || !motion_) return false;
  const AppLifecycleState state = AppLifecycle::instance().state();
  // An inactive app keeps its frames; in other states than these two the scene stands still.
  return state == AppLifecycleState::resumed || state == AppLifecycleState::inactive;
}

bool BusImmersion::moving() const {
  if (!motion_) return false;
  return entering_ || motion_->parallax() != target_ || !motion_->speaking().isEmpty();
}

void BusImmersion::syncTicker() {
  // A settled scene asks for no frames: its clock stands still with the
  // ticker time, so nothing it draws changes until the camera has somewhere
  // to go or a seat pulses again.
  const bool want = mayTick() && moving();
  if (want == onTicker_) return;
  if (want) {
    runStart_ = clock().monotonic();
    FrameTicker::instance().add(this);
  } else {
    // A stopped host keeps its ticker time: it goes on from there.
    runOffset_ = tickerSeconds();
    FrameTicker::instance().remove(this);
  }
  onTicker_ = want;
}

double BusImmersion::tickerSeconds() const {
  if (!onTicker_) return runOffset_;
  return runOffset_ + double((clock().monotonic() - runStart_).count()) / 1e6;
}

void BusImmersion::onFrame(Micros) {
  tick(tickerSeconds());
}

void BusImmersion::tick(double t) {
  if (!motion_) return;
  // The cap keeps a late frame from skipping a large part of the step-in.
  const double dt = std::clamp(t - lastTick_, 0.0, kMaxFrameStep);
  lastTick_ = t;
  if (entering_) {
    if (motion_->consumeSkip()) {
      entering_ = false;
      motion_->set({.enter = 1.0});
      rebuild();
      return;
    }
    enterElapsed_ += dt;
    const double e = std::clamp(enterElapsed_ / kStepInSeconds, 0.0, 1.0);
    motion_->set({.clock = t, .enter = e});
    if (e >= 1) {
      entering_ = false;
      rebuild();
    }
    return;
  }
  const double period = double(parallaxPeriod().count()) / 1e6;
  // Frames may come faster than the camera needs; those inside the period are dropped without
  // touching lastParallaxTick_, so their time counts towards the next step.
  if (t - lastParallaxTick_ < period) return;
  const double h = std::clamp(t - lastParallaxTick_, 0.0, kMaxParallaxStep);
  lastParallaxTick_ = t;
  // Exponential easing by elapsed time, so the pace does not hang on the frame rate: h = 0.05
  // covers 1 - e^-0.3, about 26 % of the remaining way.
  const double k = 1 - std::exp(-6 * h);
  const QPointF from = motion_->parallax();
  QPointF p = from + (target_ - from) * k;
  const QPointF gap = target_ - p;
  // Easing alone would only creep closer; landing exactly on the target lets moving() turn false
  // and the ticker stop.
  if (std::hypot(gap.x(), gap.y()) < 0.002) p = target_;
  motion_->set({.clock = t, .parallax = p});
  syncTicker();
}

void BusImmersion::hover(QPointF local) {
  if (!hoverParallax_ || animationsOff_) return;
  if (width() <= 0 || height() <= 0) return;
  // Maps the position to -1..1 with 0 in the middle: x = 600 in a width of 800 gives 0.5. During
  // the step-in the target is just kept, and tick() eases to it afterwards.
  target_ = QPointF(std::clamp(local.x() / width() * 2 - 1, -1.0, 1.0),
                    std::clamp(local.y() / height() * 2 - 1, -1.0, 1.0));
  syncTicker();
}

void BusImmersion::skip() {
  if (!entering_) return;
  // Cleared before set(), whose notification runs syncTicker() and must find the step-in over.
  entering_ = false;
  if (motion_) motion_->set({.enter = 1.0});
  rebuild();
}

void BusImmersion::rebuild() {
  // The button is made when a step-in first needs it and is hidden afterwards, not deleted.
  if (entering_ && !skipButton_) {
    skipButton_ = new QPushButton(QStringLiteral("Skip"), this);
    skipButton_->setObjectName(QStringLiteral("bus-step-skip"));
    skipButton_->setFlat(true);
    skipButton_->setCursor(Qt::PointingHandCursor);
    skipButton_->setMinimumSize(44, 44);
    QPalette palette = skipButton_->palette();
    palette.setColor(QPalette::ButtonText, BusPalette::text());
    palette.setColor(QPalette::WindowText, BusPalette::text());
    skipButton_->setPalette(palette);
    connect(skipButton_, &QPushButton::clicked, this, [this] { skip(); });
  }
  if (skipButton_) {
    skipButton_->setVisible(entering_);
    const QSize hint = skipButton_->sizeHint().expandedTo(skipButton_->minimumSize());
    skipButton_->setGeometry(width() - 16 - hint.width(), height() - 16 - hint.height(), hint.width(), hint.height());
    skipButton_->raise();
  }
}

void BusImmersion::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  child_->setGeometry(rect());
  rebuild();
}

void BusImmersion::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Set before sync(), as mayTick() reads it.
  shown_ = true;
  if (!watching_) {
    // Presses and moves over the scene reach its own widgets; the host
    // watches them on their way without taking them.
    qApp->installEventFilter(this);
    watching_ = true;
  }
  sync();
}

void BusImmersion::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  shown_ = false;
  if (watching_) qApp->removeEventFilter(this);
  watching_ = false;
  // The camera's own position stays in the motion, so on the next show it eases back to the
  // middle.
  target_ = QPointF();
  syncTicker();
}

bool BusImmersion::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Leave:
      target_ = QPointF();
      syncTicker();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      // Where the platform's motion setting is re-read.
      if (isVisible()) sync();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool BusImmersion::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  // The filter sees the events of the whole application; those outside this host's widgets are let
  // through.
  if (w != this && !isAncestorOf(w)) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (type == QEvent::MouseMove) {
    // The event's local position belongs to the widget that receives it, so the global one is
    // mapped into the host.
    hover(mapFromGlobal(mouse->globalPosition()));
  } else if (w != skipButton_) {
    // A press on the Skip button is left out, because ending the step-in here would hide the
    // button before its click arrives.
    skip();
  }
  return false;
}

// ---- outside the windows --------------------------------------------------------

namespace {

// Matches parts of words and minds case, so callers pass lower-case text and words.
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.contains(QLatin1String(w)); });
}

}  // namespace

QString weatherFor(const std::optional<RouteFacts>& facts) {
  if (!facts) return QStringLiteral("clear");
  const QString w = facts->world.toLower();
  if (containsAny(w, {"scotland", "glasgow"})) return QStringLiteral("rain");
  if (containsAny(w, {"london", "yorkshire", "richmond"})) return QStringLiteral("overcast");
  return QStringLiteral("clear");
}

QString terrainFor(const std::optional<RouteFacts>& facts) {
  if (!facts) return QStringLiteral("village");
  const QString w = facts->world.toLower();
  // Order decides: a city name wins over a steep route, and the climb is tested before the coast
  // worlds.
  if (containsAny(w, {"london", "new york", "paris", "richmond", "crit city", "bologna"})) return QStringLiteral("city");
  if (containsAny(w, {"innsbruck", "france", "mont"})) return QStringLiteral("mountains");
  const double km = facts->distanceKm.value_or(0);
  // Metres climbed per kilometre: 600 m over 40 km is 15 and counts as mountains, even in a coast
  // world. An unknown distance or climb gives 0.
  const double ratio = km > 0 ? facts->elevationM.value_or(0) / km : 0;
  if (ratio >= 14) return QStringLiteral("mountains");
  if (containsAny(w, {"makuri", "watopia"})) return QStringLiteral("coast");
  return QStringLiteral("village");
}

}  // namespace qor
