/*
 * Draws a text field's panel as one rounded rectangle, its pen and brush picked by the focus and
 * enabled flags.
 */
#include "app/core/theme/qor_text_field_style.h"

#include "app/core/theme/qor_tokens.h"

#include <QPainter>

namespace qor {

void QorTextFieldStyle::paintPanel(QPainter& painter, const QRectF& rect, bool focused, bool enabled) const {
  const qreal width = focused ? focusedBorderWidth : borderWidth;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half the pen, 0.75 px at a width of 1.5, so a thicker outline grows inwards and the
  // outer edge stays put.
  const QRectF r = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
  const qreal corner = QorRadius::clampTo(radius, r.width(), r.height());
  // Disabled wins over focused for the colour.
  painter.setPen(QPen(!enabled ? disabledBorder : focused ? focusedBorder : border, width));
  painter.setBrush(enabled ? fill : disabledFill);
  painter.drawRoundedRect(r, corner, corner);
  painter.restore();
}

}  // namespace qor
