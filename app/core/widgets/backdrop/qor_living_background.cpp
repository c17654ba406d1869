#include "app/core/widgets/backdrop/qor_living_background.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/app_lifecycle.h"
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

QRegion QorLivingBackground::veiledRegion() const {
  QRegion veiled;
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  for (const Cover& c : covers()) {
    const QWidget* w = c.widget.data();
    if (!c.veil || !w || !w->isVisible() || !stackedAbove(w, this)) continue;
    veiled += QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()) & shownRect(w);
  }
  return veiled.translated(-origin) & rect();
}

QRegion QorLivingBackground::cornersRegion() const {
  QRegion corners;
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  for (const Cover& c : covers()) {
    const QWidget* w = c.widget.data();
    if (c.veil || c.radius <= 0 || !w || !w->isVisible() || !stackedAbove(w, this)) continue;
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const int k = std::min({int(std::ceil(c.radius)), r.width() / 2, r.height() / 2});
    const QRegion squares = QRegion(r.left(), r.top(), k, k) + QRegion(r.right() - k + 1, r.top(), k, k) +
                            QRegion(r.left(), r.bottom() - k + 1, k, k) +
                            QRegion(r.right() - k + 1, r.bottom() - k + 1, k, k);
    corners += squares & shownRect(w);
  }
  return corners.translated(-origin) & rect();
}

QRegion QorLivingBackground::coveredRegion() const {
  QRegion covered;
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  for (const Cover& c : covers()) {
    const QWidget* w = c.widget.data();
    if (c.veil || !w || !w->isVisible() || !stackedAbove(w, this)) continue;
    // Inside its corners the cover is opaque across its whole width and height.
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const int k = int(std::ceil(c.radius));
    QRegion inner = QRegion(r.adjusted(k, 0, -k, 0)) + QRegion(r.adjusted(0, k, 0, -k));
    covered += inner & shownRect(w);
  }
  return covered.translated(-origin) & rect();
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
  // No frame ticker wakes the app sixty times a second for these frames.
  frameTimer_ =
      clock().periodic(next == Pace::full ? kFullInterval : kSlowInterval, [this] { onFrame(clock().monotonic()); });
}

void QorLivingBackground::onFrame(Micros now) {
  const Micros e = now - started_;
  lastElapsed_ = e;
  sceneTime_.setValue(double((e + offset_).count()) / 1e6);
}

void QorLivingBackground::sceneMoved() {
  const double t = sceneTime_.value();
  const QRegion covered = coveredRegion();
  // Under a veil the scene moves on in steps of the slow pace: all that
  // changed there since its last step is repainted at once, and between
  // steps the labels and icons on the veil are left alone. A step repaints
  // what moved, from the still layers' newest step; the rest of the veil
  // takes that step whole every kVeiledSceneryStep, so nothing under it
  // falls further behind the scene than that.
  // The covers' round corners take the veil's steps too: a page's content
  // lies over them and repaints with them.
  const QRegion veiled = (veiledRegion() + cornersRegion()) - covered;
  // The veil's part comes from its own steps alone; what covers and veil
  // hide is left out of the frame's changed tiles.
  const QRegion hidden = covered + veiled;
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
  for (const QRect& r : region) paintedPixels_ += qint64(r.width()) * r.height();
  QPainter p(this);
  scene_.paint(p, painter(), size(), devicePixelRatioF(), sceneTime_.value(), region);
}

}  // namespace qor
