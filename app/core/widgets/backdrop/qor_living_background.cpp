#include "app/core/widgets/backdrop/qor_living_background.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/paint_bands.h"
#include "lib/ui/motion/motion.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qor {

namespace {

struct Cover {
  QPointer<QWidget> widget;
  qreal radius = 0;
  // A translucent veil rather than an opaque surface.
  bool veil = false;
};

std::vector<Cover>& covers() {
  static std::vector<Cover> list;
  return list;
}

void dropGoneCovers() {
  auto& list = covers();
  list.erase(std::remove_if(list.begin(), list.end(), [](const Cover& c) { return c.widget.isNull(); }), list.end());
}

// Whether `cover` is painted after `background`: in the children of their
// nearest common ancestor, the one holding the cover comes later. No
// opacity effect may lie between that ancestor and the cover.
bool stackedAbove(const QWidget* cover, const QWidget* background) {
  for (const QWidget* a = background; a->parentWidget(); a = a->parentWidget()) {
    const QWidget* parent = a->parentWidget();
    if (!parent->isAncestorOf(cover)) continue;
    const QWidget* c = cover;
    while (c->parentWidget() != parent) {
      if (c->graphicsEffect()) return false;
      c = c->parentWidget();
    }
    if (c->graphicsEffect()) return false;
    const QObjectList& children = parent->children();
    return children.indexOf(c) > children.indexOf(a);
  }
  return false;
}

// The part of `widget` its ancestors let show, in its window's coordinates.
QRect shownRect(const QWidget* widget) {
  QRect r(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
  return r;
}

}  // namespace

QorLivingBackground::QorLivingBackground(std::optional<QColor> accent, QWidget* parent)
    : QWidget(parent), accent_(std::move(accent)) {
  setObjectName(QStringLiteral("qor-living-background"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  auto follow = [this](AppLifecycleState state) {
    front_ = state == AppLifecycleState::resumed;
    behind_ = state == AppLifecycleState::inactive;
  };
  AppLifecycle::instance().observe(this, [this, follow](AppLifecycleState state) {
    follow(state);
    sync();
  });
  follow(AppLifecycle::instance().state());
  connect(&sceneTime_, &Notifier::changed, this, [this] { sceneMoved(); });
}

QorLivingBackground::~QorLivingBackground() = default;

void QorLivingBackground::setAccent(std::optional<QColor> accent) {
  if (accent == accent_) return;
  accent_ = std::move(accent);
  update();
}

bool QorLivingBackground::isRunning() const {
  return pace_ != Pace::still;
}

LivingPainter QorLivingBackground::painter() const {
  return lookFor(accent_);
}

namespace {

// The season of the local date now. The painter is asked for twice a frame,
// and the local time's zone lookup cost more than the frame's region; the
// local date moves on only at a whole minute of the clock (zones lie whole
// minutes apart), so the season is worked out once a minute.
QorBackdropSeason seasonNow() {
  struct Kept {
    qint64 minute = std::numeric_limits<qint64>::min();
    QorBackdropSeason season = QorBackdropSeason::spring;
  };
  thread_local Kept kept;
  const QDateTime now = clock().nowDateTime();
  const qint64 minute = now.toSecsSinceEpoch() / 60;
  if (minute != kept.minute) kept = {minute, qorBackdropSeasonFromDate(now.toLocalTime().date())};
  return kept.season;
}

}  // namespace

LivingPainter QorLivingBackground::lookFor(const std::optional<QColor>& accent) {
  return LivingPainter{accent.value_or(QorColors::primary()), QorColors::background(), QorColors::isDark(),
                       seasonNow()};
}

void QorLivingBackground::prepareFirstScene(QSize size, qreal dpr) {
  // A new background's scene time starts at 0.
  LivingScene::prepare(lookFor(std::nullopt), size, dpr, 0.0);
}

namespace {
void addCover(QWidget* cover, qreal radius, bool veil) {
  if (!cover) return;
  dropGoneCovers();
  auto& list = covers();
  list.erase(std::remove_if(list.begin(), list.end(), [cover](const Cover& c) { return c.widget == cover; }),
             list.end());
  list.push_back({cover, radius, veil});
}
}  // namespace

void QorLivingBackground::addOpaqueCover(QWidget* cover, qreal radius) {
  addCover(cover, radius, false);
}

void QorLivingBackground::addVeil(QWidget* veil) {
  addCover(veil, 0, true);
}

QorLivingBackground::CoverRegions QorLivingBackground::coverRegions() const {
  // One pass over the covers: a frame asks for all three parts.
  CoverRegions out;
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  for (const Cover& c : covers()) {
    const QWidget* w = c.widget.data();
    if (!w || !w->isVisible() || !stackedAbove(w, this)) continue;
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const QRect shown = shownRect(w);
    if (c.veil) {
      out.veiled += r & shown;
      continue;
    }
    // Inside its corners the cover is opaque across its whole width and height.
    const int k = int(std::ceil(c.radius));
    out.covered += (QRegion(r.adjusted(k, 0, -k, 0)) + QRegion(r.adjusted(0, k, 0, -k))) & shown;
    if (c.radius <= 0) continue;
    const int m = std::min({k, r.width() / 2, r.height() / 2});
    const QRegion squares = QRegion(r.left(), r.top(), m, m) + QRegion(r.right() - m + 1, r.top(), m, m) +
                            QRegion(r.left(), r.bottom() - m + 1, m, m) +
                            QRegion(r.right() - m + 1, r.bottom() - m + 1, m, m);
    out.corners += squares & shown;
  }
  const QRect box = rect();
  out.covered = out.covered.translated(-origin) & box;
  out.veiled = out.veiled.translated(-origin) & box;
  out.corners = out.corners.translated(-origin) & box;
  return out;
}

QRegion QorLivingBackground::veiledRegion() const {
  return coverRegions().veiled;
}

QRegion QorLivingBackground::cornersRegion() const {
  return coverRegions().corners;
}

QRegion QorLivingBackground::coveredRegion() const {
  return coverRegions().covered;
}

void QorLivingBackground::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown_ = true;
  refreshMotion();
}

void QorLivingBackground::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  shown_ = false;
  sync();
  // What it holds is a window's worth of pixels that nothing shows now.
  if (!event->spontaneous()) scene_.release();
}

void QorLivingBackground::refreshMotion() {
  reduced_ = !qorAnimate(this);
  sync();
}

void QorLivingBackground::sync() {
  Pace next = Pace::still;
  if (shown_ && !reduced_) next = front_ ? Pace::full : behind_ ? Pace::slow : Pace::still;
  if (next == pace_) return;
  const bool wasRunning = pace_ != Pace::still;
  frameTimer_.cancel();
  pace_ = next;
  if (next == Pace::still) {
    offset_ += lastElapsed_;
    lastElapsed_ = Micros(0);
    return;
  }
  if (!wasRunning) {
    started_ = clock().monotonic();
    lastElapsed_ = Micros(0);
  }
  startFrames();
}

void QorLivingBackground::startFrames() {
  // No frame ticker wakes the app sixty times a second for these frames.
  const Micros interval = pace_ == Pace::slow ? kSlowInterval : glimpse_ ? kGlimpseInterval : kFullInterval;
  frameTimer_ = clock().periodic(interval, [this] { onFrame(clock().monotonic()); });
}

void QorLivingBackground::onFrame(Micros now) {
  const Micros e = now - started_;
  lastElapsed_ = e;
  sceneTime_.setValue(double((e + offset_).count()) / 1e6);
}

void QorLivingBackground::sceneMoved() {
  const double t = sceneTime_.value();
  const CoverRegions covers = coverRegions();
  const QRegion& covered = covers.covered;
  // Under a veil the scene moves on in steps of the slow pace: all that
  // changed there since its last step is repainted at once, and between
  // steps the labels and icons on the veil are left alone. A step repaints
  // what moved, from the still layers' newest step; the rest of the veil
  // takes that step whole every kVeiledSceneryStep, so nothing under it
  // falls further behind the scene than that.
  // The covers' round corners take the veil's steps too: a page's content
  // lies over them and repaints with them.
  const QRegion veiled = (covers.veiled + covers.corners) - covered;
  // The veil's part comes from its own steps alone; what covers and veil
  // hide is left out of the frame's changed tiles.
  const QRegion hidden = covered + veiled;
  if (pace_ == Pace::full) {
    const qint64 area = qint64(width()) * height();
    const bool glimpse = area > 0 && double(area - regionArea(hidden)) < kGlimpseShare * double(area);
    if (glimpse != glimpse_) {
      glimpse_ = glimpse;
      startFrames();  // the scene's clock runs on: only the frames' spacing changes
    }
  }
  QRegion dirty = scene_.changedRegion(painter(), size(), shownTime_, t, &hidden) - hidden;
  shownTime_ = t;
  if (veiled.isEmpty() || t < veiledTime_ || t - veiledTime_ >= kVeiledStep) {
    if (!veiled.isEmpty()) {
      const double scenery = LivingScene::sceneryTimeFor(t);
      if (scenery < veiledSceneryTime_ || scenery - veiledSceneryTime_ >= kVeiledSceneryStep) {
        dirty += veiled;
        veiledSceneryTime_ = scenery;
      } else {
        dirty += scene_.motionRegion(painter(), size(), veiledTime_, t, &covered) & veiled;
      }
    }
    veiledTime_ = t;
  }
  if (!dirty.isEmpty()) update(dirty);
}

void QorLivingBackground::paintEvent(QPaintEvent* event) {
  // A cover repainting itself (a page's content changing, a navigation)
  // repaints what lies under it too, as it is not opaque in its corners:
  // inside them it paints every pixel, so the scene is not drawn there.
  const QRegion region = event->region() - coveredRegion();
  if (region.isEmpty()) return;
  paintedPixels_ += regionArea(region);
  QPainter p(this);
  scene_.paint(p, painter(), size(), devicePixelRatioF(), sceneTime_.value(), region);
}

}  // namespace qor
