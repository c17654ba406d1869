/*
 * Paints an icon in a tap-target box and passes hover, press and focus to the shared ink painter.
 * Clicks, the pressed state and keyboard use come from QAbstractButton; only hover is tracked
 * here, through enter and leave events that ask for a repaint.
 */
#include "app/core/feedback/qor_icon_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/material_icon.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace qor {

QorIconButton::QorIconButton(char16_t codepoint, int iconSize, QColor color, const QString& label, QWidget* parent)
    : QAbstractButton(parent), codepoint_(codepoint), iconSize_(iconSize), color_(std::move(color)) {
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Keeps a layout from squeezing or stretching the button away from the tap target, whatever the
  // icon size.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorIconButton::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void QorIconButton::changeEvent(QEvent* event) {
  // This event also arrives when a parent is disabled or enabled, and isEnabled() already gives
  // the new state.
  if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // The base class needs the event too: it releases a button that is disabled while held down.
  QAbstractButton::changeEvent(event);
}

QSize QorIconButton::sizeHint() const {
  return {QorSize::tapTarget, QorSize::tapTarget};
}

void QorIconButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void QorIconButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void QorIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) {
    // Disabled reads as disabled: the glyph at the kit's disabled strength
    // of the primary text, and no hover or press ink.
    drawMaterialIcon(p, QRectF(rect()), codepoint_, iconSize_, qorWithOpacity(QorColors::textPrimary(), 0.38));
    return;
  }
  // The ink goes first so that the icon lies on top of it.
  paintQorPressInk(p, QRectF(rect()).adjusted(2, 2, -2, -2), hovered_, isDown(), hasFocus());
  drawMaterialIcon(p, QRectF(rect()), codepoint_, iconSize_, color_);
}

}  // namespace qor
