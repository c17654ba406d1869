#include "app/core/theme/qor_press_ink.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

void paintQorPressInk(QPainter& painter, const QRectF& area, bool hovered, bool down, bool focused) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (hovered || down) {
    QColor ink = QorColors::primary();
    ink.setAlphaF(down ? 0.14 : 0.07);
    QPainterPath path;
    path.addRoundedRect(area, QorRadius::md, QorRadius::md);
    painter.fillPath(path, ink);
  }
  if (focused) {
    painter.setPen(QPen(QorColors::primary(), QorSize::focusRing));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area, QorRadius::md, QorRadius::md);
  }
  painter.restore();
}

}  // namespace qor
