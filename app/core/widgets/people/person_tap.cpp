/*
 * Wraps a child widget and turns mouse and keyboard input into calls that open the person menu.
 * The constructor decides once whether the wrapper is active; an inactive one passes its input on
 * to QWidget. A left press starts a timer, which opens the menu if it fires first, while moving
 * too far or releasing cancels it. Every way in ends in open(), which starts the menu detached.
 */
#include "app/core/widgets/people/person_tap.h"

#include "app/core/widgets/people/person_menu.h"
#include "lib/base/unhandled.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qor {

PersonTap::PersonTap(PersonRef person, QWidget* child, bool openOnTap, bool showProfile, bool closeSheet,
                     QWidget* parent)
    : QWidget(parent),
      person_(std::move(person)),
      openOnTap_(openOnTap),
      showProfile_(showProfile),
      closeSheet_(closeSheet) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  // With nobody signed in the left side is empty and never equals an id, so the person then counts
  // as someone else.
  const bool self = currentUserId() == std::optional<QString>(person_.riderId);
  active_ = !person_.riderId.isEmpty() && !(!showProfile_ && self);
  if (!active_) return;
  setObjectName(QStringLiteral("person-tap"));
  setAccessibleName(QStringLiteral("Open menu for ") + person_.name);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  if (openOnTap_) setCursor(Qt::PointingHandCursor);
}

void PersonTap::open(std::optional<QPoint> at) {
  startDetached(showPersonMenu(this, person_, closeSheet_, at, {}, showProfile_));
}

void PersonTap::mousePressEvent(QMouseEvent* event) {
  // An active left press skips the base handler, which would ignore the event; keeping it accepted
  // brings the matching release here.
  if (!active_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  longPressed_ = false;
  pressAt_ = event->globalPosition().toPoint();
  longPress_ = clock().singleShot(std::chrono::milliseconds(kLongPressMs), [this] {
    longPressed_ = true;
    open(pressAt_);
  });
}

void PersonTap::mouseMoveEvent(QMouseEvent* event) {
  // The distance is the sum of both axes: 4 px across and 4 down (8) keeps the long press, 5 and 4
  // (9) drops it. A release inside the widget can still count as a tap.
  if ((event->globalPosition().toPoint() - pressAt_).manhattanLength() > 8) longPress_ = TimerHandle();
  QWidget::mouseMoveEvent(event);
}

void PersonTap::mouseReleaseEvent(QMouseEvent* event) {
  longPress_ = TimerHandle();
  if (!active_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // After a long press the menu has already been opened, so the release must not open a second
  // one.
  if (!longPressed_ && openOnTap_ && rect().contains(event->position().toPoint()))
    open(event->globalPosition().toPoint());
}

void PersonTap::contextMenuEvent(QContextMenuEvent* event) {
  if (!active_) return QWidget::contextMenuEvent(event);
  open(event->globalPos());
}

void PersonTap::keyPressEvent(QKeyEvent* event) {
  // The keyboard's way in, as a screen reader's press: no position, so a
  // narrow window shows the sheet.
  if (active_ && (event->key() == Qt::Key_Menu ||
                  (openOnTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space)))) {
    open(std::nullopt);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qor
