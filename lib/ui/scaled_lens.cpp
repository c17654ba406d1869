#include "lib/ui/scaled_lens.h"

#include "lib/ui/painted_child.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qor {

class ScaledLens::Surface : public QWidget {
 public:
  explicit Surface(ScaledLens* lens) : QWidget(lens), lens_(lens) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { lens_->paintPicture(event, this); }
  bool event(QEvent* event) override { return lens_->surfaceEvent(event) || QWidget::event(event); }

 private:
  ScaledLens* lens_;
};

namespace {

// The widgets from `w` up to and including `top`.
QList<QWidget*> chainOf(QWidget* w, QWidget* top) {
  QList<QWidget*> chain;
  for (; w; w = w->parentWidget()) {
    chain.append(w);
    if (w == top) break;
  }
  return chain;
}

bool forwarding = false;

// The lens whose content holds `widget` (or is it), the innermost one; none
// for a window of its own (a menu, a tooltip), which no lens draws.
const ScaledLens* lensAround(const QWidget* widget) {
  for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
    const auto* lens = dynamic_cast<const ScaledLens*>(w->parentWidget());
    if (lens && lens->content() == w) return lens;
  }
  return nullptr;
}

bool drawnTransformed(const QWidget* widget) {
  for (const ScaledLens* lens = lensAround(widget); lens; lens = lensAround(lens))
    if (lens->isTransformed()) return true;
  return false;
}

// `laidOut`, a rectangle of `widget`'s in global coordinates where the
// layout puts it, where the lenses around it draw it: through each
// transformed lens from the innermost out (each lens itself stands where the
// lens around it lays it out). Whole pixels are added only at the end, so
// that a rectangle of one lens is its transform's, moved by the lens's place.
QRect drawnRect(const QWidget* widget, const QRect& laidOut) {
  QRectF r(laidOut);
  QPoint origin;
  for (const ScaledLens* lens = lensAround(widget); lens; lens = lensAround(lens)) {
    if (!lens->isTransformed()) continue;
    const QPoint at = lens->mapToGlobal(QPoint(0, 0));
    r = lens->transform().mapRect(r.translated(origin - at));
    origin = at;
  }
  return r.toAlignedRect().translated(origin);
}

// The point of the layout drawn at `drawn` (global) among `widget`'s
// siblings and children: back through each transformed lens from the
// outermost in. None where a lens draws nothing (grown to nothing).
std::optional<QPoint> laidOutPoint(const QWidget* widget, QPoint drawn) {
  QList<const ScaledLens*> lenses;
  for (const ScaledLens* lens = lensAround(widget); lens; lens = lensAround(lens))
    if (lens->isTransformed()) lenses.prepend(lens);
  QPointF p(drawn);
  for (const ScaledLens* lens : lenses) {
    bool invertible = false;
    const QTransform back = lens->transform().inverted(&invertible);
    if (!invertible) return std::nullopt;
    const QPointF at(lens->mapToGlobal(QPoint(0, 0)));
    p = back.map(p - at) + at;
  }
  return p.toPoint();
}

// While set, lensed interfaces report where the layout puts them: a hit
// test at a drawn point is the widget's own, at the laid-out point, among
// its children's laid-out rectangles.
int reportingLaidOut = 0;

// A widget inside a lens, or holding one, as the accessibility tree sees it:
// the interface it has without the lens (a button's, a house view's own),
// with the rectangle where the lenses draw it and hit tests at drawn points
// that lead into a lens where the lens takes the pointer. Drawn 1:1 it is
// that interface unchanged.
class LensedAccessible final : public QAccessibleInterface {
 public:
  LensedAccessible(QAccessibleInterface* inner, QWidget* widget)
      : inner_(inner), innerId_(QAccessible::uniqueId(inner)), widget_(widget) {}
  // The inner interface is the cache's too, under the same object (this one
  // was made or registered after it, and the cache answers with the last):
  // it goes with this one, unless the cache has deleted it already (its
  // object gone).
  ~LensedAccessible() override {
    if (QAccessible::accessibleInterface(innerId_) == inner_) QAccessible::deleteAccessibleInterface(innerId_);
  }

  bool isValid() const override { return widget_ && inner_->isValid(); }
  // Its own (the cache asks it of an interface it is deleting, maybe after
  // the inner one).
  QObject* object() const override { return widget_; }
  QWindow* window() const override { return inner_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return inner_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return inner_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (reportingLaidOut || !widget_) return inner_->childAt(x, y);
    const bool transformed = drawnTransformed(widget_);
    QPoint p(x, y);
    if (transformed) {
      const std::optional<QPoint> back = laidOutPoint(widget_, p);
      if (!back) return nullptr;
      p = *back;
    }
    if (QAccessibleInterface* child = childTowardLens(p)) return child;
    if (!transformed) return inner_->childAt(x, y);
    ++reportingLaidOut;
    QAccessibleInterface* found = inner_->childAt(p.x(), p.y());
    --reportingLaidOut;
    return found;
  }
  QAccessibleInterface* parent() const override { return inner_->parent(); }
  QAccessibleInterface* child(int index) const override { return inner_->child(index); }
  int childCount() const override { return inner_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return inner_->indexOfChild(child); }
  QString text(QAccessible::Text t) const override { return inner_->text(t); }
  void setText(QAccessible::Text t, const QString& text) override { inner_->setText(t, text); }
  QRect rect() const override {
    const QRect laidOut = inner_->rect();
    if (reportingLaidOut || !widget_ || laidOut.isEmpty()) return laidOut;
    return drawnRect(widget_, laidOut);
  }
  QAccessible::Role role() const override { return inner_->role(); }
  QAccessible::State state() const override { return inner_->state(); }
  QColor foregroundColor() const override { return inner_->foregroundColor(); }
  QColor backgroundColor() const override { return inner_->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override { return inner_->interface_cast(type); }
  void virtual_hook(int id, void* data) override { inner_->virtual_hook(id, data); }

 private:
  // Where the pointer reaches a lens that draws transformed (`laidOut`,
  // global), the child of this widget's that holds the lens: a widget beside
  // the lens may lie over the point too (a picture under it, a glare over
  // it), and a hit test by rectangles alone would end there.
  QAccessibleInterface* childTowardLens(QPoint laidOut) const {
    const QPoint local = widget_->mapFromGlobal(laidOut);
    QWidget* hit = widget_->rect().contains(local) ? widget_->childAt(local) : nullptr;
    QWidget* child = nullptr;
    bool throughLens = false;
    for (QWidget* w = hit; w && w != widget_; w = w->parentWidget()) {
      if (const auto* lens = dynamic_cast<const ScaledLens*>(w); lens && lens->isTransformed()) throughLens = true;
      child = w;
    }
    if (!throughLens || !child) return nullptr;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
    return face && inner_->indexOfChild(face) >= 0 ? face : nullptr;
  }

  QAccessibleInterface* inner_;
  QAccessible::Id innerId_;
  QPointer<QWidget> widget_;
};

QList<const ScaledLens*>& allLenses() {
  static QList<const ScaledLens*> lenses;
  return lenses;
}

// Whether the accessibility tree sees `widget` through a lens: inside one,
// or holding one (its hit tests lead to the lens).
bool lensed(const QWidget* widget) {
  if (lensAround(widget)) return true;
  for (const ScaledLens* lens : allLenses())
    if (widget->isAncestorOf(lens)) return true;
  return false;
}

// While the interface a widget has without the lens is made for it.
const QObject* unlensed = nullptr;

QAccessibleInterface* lensedFactory(const QString&, QObject* object) {
  if (!object || object == unlensed || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!lensed(widget)) return nullptr;
  const QObject* outer = unlensed;
  unlensed = object;
  QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
  unlensed = outer;
  if (!inner || inner->object() != object) return nullptr;
  return new LensedAccessible(inner, widget);
}

// The factories last installed are asked first: the lens's goes to the front
// again past any a widget installed since (on its first construction).
void askLensFirst() {
  QAccessible::removeFactory(lensedFactory);
  QAccessible::installFactory(lensedFactory);
}

// One made before the widget was inside or above a lens (setting a button's
// text or a widget's name asks for it), or by a factory asked before the
// lens's, is what the cache keeps answering with: a lensed one over it takes
// its place there. It stays alive, as the lensed one's inner interface, for
// whoever holds it.
void lensInterfaceOf(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  if (!face || face->object() != widget || dynamic_cast<LensedAccessible*>(face)) return;
  QAccessible::registerAccessibleInterface(new LensedAccessible(face, widget));
}

// The widgets that hold `lens`, up to its window.
void lensAncestorsOf(QWidget* lens) {
  askLensFirst();
  for (QWidget* w = lens; !w->isWindow() && w->parentWidget();) {
    w = w->parentWidget();
    lensInterfaceOf(w);
  }
}

}  // namespace

ScaledLens::ScaledLens(QWidget* parent) : QWidget(parent) {
  surface_ = new Surface(this);
  surface_->hide();
  allLenses().append(this);
  askLensFirst();
}

ScaledLens::~ScaledLens() {
  allLenses().removeOne(this);
  watchKeys(false);
}

void ScaledLens::setContent(QWidget* content) {
  if (content == content_) return;
  if (content_) {
    content_->removeEventFilter(this);
    if (PaintedChild::of(content_)) content_->setGraphicsEffect(nullptr);
    content_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  content_ = content;
  grabbed_ = nullptr;
  hovered_ = nullptr;
  transformed_ = false;
  if (content_) {
    content_->setParent(this);
    content_->installEventFilter(this);
    content_->show();
    lensAccessibles();
    lensAccessiblesLater();
  }
  applyMode();
}

void ScaledLens::place(QSize layoutSize, double growth, double opacity) {
  layoutSize_ = layoutSize.isValid() && !layoutSize.isEmpty() ? layoutSize : size();
  growth_ = std::clamp(growth, 0.0, 1.0);
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  applyMode();
}

void ScaledLens::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  surface_->setGeometry(rect());
  applyMode();
}

void ScaledLens::applyMode() {
  if (!content_) {
    transformed_ = false;
    surface_->hide();
    watchKeys(false);
    return;
  }
  if (layoutSize_.isEmpty()) layoutSize_ = size();
  const bool transformed = layoutSize_ != size() || std::abs(growth_ - 1) > 1e-6 || opacity_ < 0.999;
  const QRect laidOut(QPoint(0, 0), transformed ? layoutSize_ : size());
  if (content_->geometry() != laidOut) content_->setGeometry(laidOut);
  if (transformed != transformed_) {
    transformed_ = transformed;
    if (transformed_) {
      new PaintedChild(content_);
    } else {
      if (PaintedChild::of(content_)) content_->setGraphicsEffect(nullptr);
      hoverTo(nullptr, {}, {});
      grabbed_ = nullptr;
      surface_->unsetCursor();
    }
    // Through the lens the pointer comes to the lens, which hands it on.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents, transformed_);
    watchKeys(transformed_);
    if (transformed_) {
      lensAccessibles();
      lensAccessiblesLater();
    }
  }
  surface_->setGeometry(rect());
  surface_->setVisible(transformed_);
  if (transformed_) surface_->raise();
  updateTransform();
  surface_->update();
}

void ScaledLens::updateTransform() {
  QTransform t;
  if (transformed_ && !layoutSize_.isEmpty()) {
    const QPointF c(width() / 2.0, height() / 2.0);
    t.translate(c.x(), c.y());
    t.scale(growth_, growth_);
    t.translate(-c.x(), -c.y());
    t.scale(double(width()) / layoutSize_.width(), double(height()) / layoutSize_.height());
  }
  transform_ = t;
}

void ScaledLens::lensAccessibles() {
  if (!content_) return;
  askLensFirst();
  QList<QWidget*> widgets = content_->findChildren<QWidget*>();
  widgets.prepend(content_);
  for (QWidget* w : widgets)
    if (lensAround(w)) lensInterfaceOf(w);
}

void ScaledLens::lensAccessiblesLater() {
  // Once the event loop is back: a widget is given its parent, and may be
  // shown, while it is made, when its class is not yet its own.
  if (sweepPending_) return;
  sweepPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sweepPending_ = false;
        lensAncestorsOf(this);
        lensAccessibles();
      },
      Qt::QueuedConnection);
}

void ScaledLens::refresh() {
  if (transformed_) surface_->update();
}

QWidget* ScaledLens::targetAt(QPointF lensPos) const {
  if (!content_) return nullptr;
  bool invertible = false;
  const QTransform back = transform_.inverted(&invertible);
  if (!invertible) return nullptr;
  const QPointF p = back.map(lensPos);
  if (!QRectF(content_->rect()).contains(p)) return nullptr;
  QWidget* child = content_->childAt(p.toPoint());
  return child ? child : content_.data();
}

void ScaledLens::paintPicture(QPaintEvent* event, QWidget* surface) {
  PaintedChild* painted = PaintedChild::of(content_);
  if (!transformed_ || !painted || opacity_ <= 0) return;
  QPainter p(surface);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  p.setOpacity(opacity_);
  p.setTransform(transform_);
  painted->render(p);
  // A change inside the content repaints only where it lies untransformed:
  // the picture is drawn whole again.
  // (Against the bounds of what can be painted at all: a masked corner or a
  // part cut off by the parent never is.)
  if (event->rect() != surface->visibleRegion().boundingRect()) surface->update();
}

bool ScaledLens::event(QEvent* event) {
  // Shown where it is now: the widgets that hold it lead hit tests to it.
  if (event->type() == QEvent::Show) lensAccessiblesLater();
  return surfaceEvent(event) || QWidget::event(event);
}

bool ScaledLens::surfaceEvent(QEvent* event) {
  if (transformed_ && !forwarding) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        if (forwardMouse(static_cast<QMouseEvent*>(event))) return true;
        break;
      case QEvent::Wheel:
        if (forwardWheel(static_cast<QWheelEvent*>(event))) return true;
        break;
      case QEvent::ToolTip:
        if (forwardToolTip(static_cast<QHelpEvent*>(event))) return true;
        break;
      case QEvent::Leave:
        hoverTo(nullptr, {}, {});
        break;
      default:
        break;
    }
  }
  return false;
}

bool ScaledLens::forwardMouse(QMouseEvent* event) {
  const QPointF at = event->position();
  if (event->type() == QEvent::MouseMove && !grabbed_) hoverTo(targetAt(at), at, event->globalPosition());
  QWidget* target = grabbed_ ? grabbed_.data() : targetAt(at);
  if (!target) return false;
  const QPointF local = target->mapFrom(content_, transform_.inverted().map(at));
  if (event->type() == QEvent::MouseButtonPress) {
    grabbed_ = target;
    // Focus as a real press would give it.
    for (QWidget* w = target; w; w = w->parentWidget()) {
      if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
        w->setFocus(Qt::MouseFocusReason);
        break;
      }
      if (w == content_) break;
    }
  }
  QMouseEvent forwarded(event->type(), local, target->mapTo(target->window(), local), event->globalPosition(),
                        event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
  forwarded.setAccepted(false);
  QPointer<QWidget> guard(target);
  forwarding = true;
  QApplication::sendEvent(target, &forwarded);
  forwarding = false;
  if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) grabbed_ = nullptr;
  event->setAccepted(forwarded.isAccepted());
  refresh();
  return true;
}

bool ScaledLens::forwardWheel(QWheelEvent* event) {
  QWidget* target = targetAt(event->position());
  if (!target) return false;
  const QPointF local = target->mapFrom(content_, transform_.inverted().map(event->position()));
  QWheelEvent forwarded(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                        event->modifiers(), event->phase(), event->inverted(), event->source(),
                        event->pointingDevice());
  forwarded.setAccepted(false);
  forwarding = true;
  QApplication::sendEvent(target, &forwarded);
  forwarding = false;
  event->setAccepted(forwarded.isAccepted());
  refresh();
  return true;
}

bool ScaledLens::forwardToolTip(QHelpEvent* event) {
  QWidget* target = targetAt(event->pos());
  if (!target) return false;
  const QPoint local = target->mapFrom(content_, transform_.inverted().map(QPointF(event->pos()))).toPoint();
  QHelpEvent forwarded(QEvent::ToolTip, local, event->globalPos());
  forwarding = true;
  QApplication::sendEvent(target, &forwarded);
  forwarding = false;
  return true;
}

void ScaledLens::hoverTo(QWidget* target, QPointF lensPos, QPointF globalPos) {
  if (target == hovered_) return;
  const QList<QWidget*> before = hovered_ ? chainOf(hovered_, content_) : QList<QWidget*>();
  const QList<QWidget*> after = target ? chainOf(target, content_) : QList<QWidget*>();
  hovered_ = target;
  forwarding = true;
  for (QWidget* w : before) {
    if (after.contains(w)) continue;
    w->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
  }
  for (auto it = after.rbegin(); it != after.rend(); ++it) {
    QWidget* w = *it;
    if (before.contains(w)) continue;
    w->setAttribute(Qt::WA_UnderMouse, true);
    const QPointF local = w->mapFrom(content_, transform_.inverted().map(lensPos));
    QEnterEvent enter(local, w->mapTo(w->window(), local), globalPos);
    QApplication::sendEvent(w, &enter);
  }
  forwarding = false;
  // The pointer shape of what it is over.
  QWidget* shaped = nullptr;
  for (QWidget* w : after)
    if (w->testAttribute(Qt::WA_SetCursor)) {
      shaped = w;
      break;
    }
  if (shaped)
    surface_->setCursor(shaped->cursor());
  else
    surface_->unsetCursor();
  refresh();
}

void ScaledLens::watchKeys(bool on) {
  if (on == watchingKeys_) return;
  watchingKeys_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool ScaledLens::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::ParentChange && content_->parentWidget() != this) {
    // Taken back by its owner: it leaves as an ordinary widget.
    setContent(nullptr);
    return false;
  }
  if (!transformed_ || !content_ || !watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::InputMethod:
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide: {
      auto* w = static_cast<QWidget*>(watched);
      // What the keyboard changes inside the content shows at once.
      if (w == content_ || content_->isAncestorOf(w)) refresh();
      break;
    }
    case QEvent::ParentChange:
      // A widget come into the content may bring the interface it had outside.
      if (content_->isAncestorOf(static_cast<QWidget*>(watched))) lensAccessiblesLater();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace qor
