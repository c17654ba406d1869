#include "app/core/feedback/qor_icon_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

QorIconButton::QorIconButton(char16_t codepoint, int iconSize, QColor color, const QString& label, QWidget* parent)
    : QAbstractButton(parent), codepoint_(codepoint), iconSize_(iconSize), color_(std::move(color)) {
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorIconButton::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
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
  paintQorPressInk(p, QRectF(rect()).adjusted(2, 2, -2, -2), hovered_, isDown(), hasFocus());
  drawMaterialIcon(p, QRectF(rect()), codepoint_, iconSize_, color_);
}

}  // namespace qor
