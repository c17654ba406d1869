#include "app/core/widgets/scroll_anchor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace qor {

namespace {

// The nearest scroll area whose content holds `widget`.
QScrollArea* areaAround(QWidget* widget) {
  for (QWidget* p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (area && area->widget() && area->widget()->isAncestorOf(widget)) return area;
  }
  return nullptr;
}

// Keys that scroll an area or move the focus through it.
bool movingKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

QorScrollAnchor::QorScrollAnchor(QScrollArea* area) : QObject(area), area_(area) {
  QScrollBar* bar = area->verticalScrollBar();
  // The content grew or shrank (a rebuild, a banner, a section that loaded).
  connect(bar, &QScrollBar::rangeChanged, this, [this] { keep(); });
  // A move nobody asked for (the area bringing the widget that took the
  // focus into sight) is undone while the hold lasts; once it has ended, a
  // move up gives back the foot the content grew.
  connect(bar, &QScrollBar::valueChanged, this, [this] {
    if (keeping_) return;
    if (holding())
      keep();
    else
      trimFoot();
  });
  // The user's own move of the bar (drag, arrows, wheel, keys) ends the hold.
  connect(bar, &QScrollBar::actionTriggered, this, [this] { stop(); });
  // A new content (a page that replaces its content on each load).
  area->viewport()->installEventFilter(this);
  // The focus passed on from the pressed control may be passed on again by
  // the widget that got it (the next Apply, disabled too while one is sent):
  // follow it, so it is still known as passed on, not taken by the user.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (focusPassed_ && old && old == passedTo_.data() && (!old->isEnabled() || !old->isVisible())) passedTo_ = now;
  });
}

QorScrollAnchor* QorScrollAnchor::of(const QScrollArea* area) {
  return area ? area->findChild<QorScrollAnchor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void QorScrollAnchor::hold(QWidget* pressed, Foot foot) {
  QScrollArea* area = areaAround(pressed);
  if (!area) return;
  QorScrollAnchor* anchor = of(area);
  if (!anchor) anchor = new QorScrollAnchor(area);
  anchor->start(pressed, foot);
}

void QorScrollAnchor::holdOnPress(QAbstractButton* button, Foot foot) {
  if (!button) return;
  QObject::connect(button, &QAbstractButton::pressed, button, [button, foot] { hold(button, foot); });
}

void QorScrollAnchor::release(QScrollArea* area) {
  if (QorScrollAnchor* anchor = of(area)) anchor->stop();
}

void QorScrollAnchor::start(QWidget* pressed, Foot foot) {
  stop();
  QWidget* content = area_->widget();
  QWidget* viewport = area_->viewport();
  // A name found again must mean the same part: one that several widgets of
  // the content share (every card's frame) names none.
  QHash<QString, int> names;
  for (const QWidget* w : content->findChildren<QWidget*>())
    if (!w->objectName().isEmpty()) ++names[w->objectName()];
  const auto uniqueName = [&names](const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && names.value(name) == 1 ? name : QString();
  };
  // Each part from the control out to the content, and after each the part
  // that follows it below, for when it leaves (a card answered and gone):
  // what came after it stays in place then.
  const auto following = [&uniqueName](QWidget* w) -> QWidget* {
    QWidget* next = nullptr;
    if (!w->parentWidget()) return nullptr;
    for (QObject* o : w->parentWidget()->children()) {
      auto* sibling = qobject_cast<QWidget*>(o);
      if (!sibling || sibling == w || !sibling->isVisible() || sibling->y() < w->geometry().bottom() ||
          uniqueName(sibling).isEmpty())
        continue;
      if (!next || sibling->y() < next->y()) next = sibling;
    }
    return next;
  };
  for (QWidget* w = pressed; w && w != content; w = w->parentWidget()) {
    const QString name = uniqueName(w);
    if (w != pressed && name.isEmpty()) continue;
    marks_.append(Mark{w, name, w->mapTo(viewport, QPoint()).y()});
    if (QWidget* next = following(w)) marks_.append(Mark{next, next->objectName(), next->mapTo(viewport, QPoint()).y()});
  }
  if (marks_.isEmpty()) return;
  foot_ = foot;
  hadFocus_ = pressed->hasFocus();
  focusPassed_ = false;
  // The user's presses, wheel and keys anywhere in the area end the hold.
  qApp->installEventFilter(this);
  watch(pressed);
}

void QorScrollAnchor::stop() {
  if (marks_.isEmpty()) return;
  marks_.clear();
  hadFocus_ = false;
  focusPassed_ = false;
  qApp->removeEventFilter(this);
  watch(nullptr);
}

QWidget* QorScrollAnchor::find(int* top) const {
  QWidget* content = area_->widget();
  if (!content) return nullptr;
  for (const Mark& mark : marks_) {
    QWidget* found = mark.widget;
    if (!found || !found->isVisible() || !content->isAncestorOf(found)) {
      found = nullptr;
      // The content was rebuilt: its widget of the same name.
      if (!mark.name.isEmpty())
        for (QWidget* w : content->findChildren<QWidget*>(mark.name))
          if (w->isVisible()) {
            found = w;
            break;
          }
    }
    if (found) {
      *top = mark.top;
      return found;
    }
  }
  return nullptr;
}

void QorScrollAnchor::watch(QWidget* anchor) {
  // The anchor and every widget between it and the content: a move of any of
  // them moves the anchor without changing the content's height.
  QList<QPointer<QWidget>> chain;
  if (anchor && area_->widget())
    for (QWidget* w = anchor; w; w = w == area_->widget() ? nullptr : w->parentWidget()) chain.append(w);
  if (chain == watched_) return;
  for (const QPointer<QWidget>& w : watched_)
    if (w) w->removeEventFilter(this);
  watched_ = chain;
  for (const QPointer<QWidget>& w : watched_) w->installEventFilter(this);
}

void QorScrollAnchor::keep() {
  if (keeping_ || marks_.isEmpty() || !area_->isVisible()) return;
  int top = 0;
  QWidget* anchor = find(&top);
  if (!anchor) return;
  watch(anchor);
  QWidget* content = area_->widget();
  QScrollBar* bar = area_->verticalScrollBar();
  const int want = std::max(0, anchor->mapTo(content, QPoint()).y() - top);
  if (foot_ == Foot::grows) growFoot(want + area_->viewport()->height());
  keeping_ = true;
  bar->setValue(std::min(want, bar->maximum()));
  keeping_ = false;
  giveFocusBack(anchor);
}

void QorScrollAnchor::giveFocusBack(QWidget* anchor) {
  if (!focusPassed_ || !anchor || marks_.isEmpty()) return;
  // Only the control itself, found again: never a row or a card standing in for it.
  const Mark& pressed = marks_.first();
  if (anchor != pressed.widget && (pressed.name.isEmpty() || anchor->objectName() != pressed.name)) return;
  if (!anchor->isEnabled() || !anchor->isVisible() || anchor->hasFocus()) return;
  // Only while the focus still stands where disabling passed it: a dialog or
  // a control that took it since keeps it.
  if (QApplication::focusWidget() != passedTo_.data()) return;
  if (anchor->window() != area_->window()) return;
  focusPassed_ = false;
  anchor->setFocus(Qt::OtherFocusReason);
}

void QorScrollAnchor::keepOnNextTurn() {
  if (queued_) return;
  queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        queued_ = false;
        keep();
      },
      Qt::QueuedConnection);
}

void QorScrollAnchor::growFoot(int height) {
  QWidget* content = area_->widget();
  if (!content) return;
  if (footOn_ != content) {
    if (!footOn_ && height <= content->height()) return;
    if (footOn_) footOn_->setMinimumHeight(footBase_);
    footOn_ = content;
    footBase_ = content->minimumHeight();
  }
  // As tall as the anchor needs now, and no taller: a need that shrank (a
  // banner gone again) gives its foot back.
  const int least = std::max(footBase_, height);
  if (content->minimumHeight() != least) content->setMinimumHeight(least);
}

void QorScrollAnchor::trimFoot() {
  QWidget* content = area_->widget();
  if (!footOn_ || footOn_ != content) return;
  // Never shorter than what the view shows now: only the foot below it goes.
  const int least = std::max(footBase_, area_->verticalScrollBar()->value() + area_->viewport()->height());
  if (least < content->minimumHeight()) content->setMinimumHeight(least);
  if (least == footBase_) footOn_ = nullptr;
}

bool QorScrollAnchor::userMoves(QObject* watched, QEvent* event) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != area_ && !area_->isAncestorOf(widget))) return false;
  if (event->type() == QEvent::KeyPress) return movingKey(static_cast<QKeyEvent*>(event)->key());
  // The press's own second half (a double click on the held control) is no move.
  const QWidget* held = marks_.isEmpty() ? nullptr : marks_.first().widget.data();
  return !held || (widget != held && !held->isAncestorOf(widget));
}

bool QorScrollAnchor::watches(const QObject* object) const {
  return std::any_of(watched_.begin(), watched_.end(), [object](const QPointer<QWidget>& w) { return w == object; });
}

bool QorScrollAnchor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      if (holding() && userMoves(watched, event)) stop();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // The anchor or a widget above it moved: set at once, so no frame shows it elsewhere.
      if (holding() && watches(watched)) {
        keep();
        // And once the turn's layouts have run, whatever order they ran in.
        keepOnNextTurn();
      }
      break;
    case QEvent::EnabledChange:
      if (holding() && watches(watched)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->isEnabled() && hadFocus_ && !focusPassed_ && !marks_.isEmpty() &&
            widget == marks_.first().widget && !widget->hasFocus()) {
          // Disabled while it is at work: Qt has passed its focus on already.
          focusPassed_ = true;
          passedTo_ = QApplication::focusWidget();
        } else {
          // The pressed control takes input again once its work is done.
          giveFocusBack(widget);
        }
      }
      break;
    case QEvent::ChildAdded:
      // A new content in the viewport (a page that rebuilds its content).
      if (holding() && watched == area_->viewport()) keepOnNextTurn();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace qor
