/*
 * Turns a widget with arbitrary children into a single button by making each added child widget
 * ignore mouse and focus, and paints a wash that depends on hover, press and focus.
 */
#include "app/core/honours/views/trophy_tap_area.h"

#include "app/core/theme/qor_colors.h"

#include <QChildEvent>
#include <QPainter>

namespace qor {

TrophyTapArea::TrophyTapArea(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void TrophyTapArea::adopt(QWidget* child) {
  // Clicks on a child reach the area itself, and Tab stops once per area.
  child->setAttribute(Qt::WA_TransparentForMouseEvents);
  child->setFocusPolicy(Qt::NoFocus);
}

void TrophyTapArea::childEvent(QChildEvent* event) {
  // The child may still be under construction here, so only its QWidget part is used.
  if (event->added() && event->child()->isWidgetType()) adopt(static_cast<QWidget*>(event->child()));
  QAbstractButton::childEvent(event);
}

void TrophyTapArea::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void TrophyTapArea::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

void TrophyTapArea::paintEvent(QPaintEvent*) {
  const bool hovered = underMouse();
  const bool focused = hasFocus();
  if (!hovered && !focused && !isDown()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor wash = QorColors::textPrimary();
  wash.setAlphaF(isDown() ? 0.10f : 0.05f);
  p.setPen(focused ? QPen(QorColors::accent(), 1.5) : Qt::NoPen);
  p.setBrush(wash);
  // The 1 px inset keeps the 1.5 px outline, which reaches 0.75 px outwards, inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

}  // namespace qor
