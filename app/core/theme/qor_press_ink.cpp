/*
 * Paints the hover or press tint of a rounded surface and, on top of it, the focus ring, which can
 * also be drawn alone. Both functions save and restore the painter, so callers keep their pen,
 * brush and hints.
 */
#include "app/core/theme/qor_press_ink.h"

#include "app/core/theme/qor_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

void paintQorPressInk(QPainter& painter, const QRectF& area, bool hovered, bool down, bool focused) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (hovered || down) {
    QColor ink = QorColors::primary();
    // Down wins over hovered, so a pressed surface under the pointer gets 0.14, not 0.07.
    ink.setAlphaF(down ? 0.14 : 0.07);
    QPainterPath path;
    path.addRoundedRect(area, QorRadius::md, QorRadius::md);
    painter.fillPath(path, ink);
  }
  painter.restore();
  if (focused) paintQorFocusRing(painter, area, QorRadius::md);
}

void paintQorFocusRing(QPainter& painter, const QRectF& area, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QorColors::primary(), QorSize::focusRing));
  painter.setBrush(Qt::NoBrush);
  const qreal r = QorRadius::clampTo(radius, area.width(), area.height());
  // The pen is centred on the edge, so half its width falls outside the area and needs room there.
  painter.drawRoundedRect(area, r, r);
  painter.restore();
}

}  // namespace qor
