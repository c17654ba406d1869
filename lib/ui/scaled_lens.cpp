#include "lib/ui/scaled_lens.h"

#include "lib/ui/painted_child.h"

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

}  // namespace

ScaledLens::ScaledLens(QWidget* parent) : QWidget(parent) {
  surface_ = new Surface(this);
  surface_->hide();
}

ScaledLens::~ScaledLens() {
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
    default:
      break;
  }
  return false;
}

}  // namespace qor
