/*
 * Paints a banner's box with the outline kept wholly inside the given rectangle.
 */
#include "app/core/theme/qor_banner_style.h"

#include "app/core/theme/qor_tokens.h"

#include <QPainter>

namespace qor {

void QorBannerStyle::paint(QPainter& painter, const QRectF& rect) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal half = borderWidth / 2;
  // A pen straddles its path, so the path moves in by half the width: a border of 1 needs 0.5 on
  // each side.
  const QRectF r = rect.adjusted(half, half, -half, -half);
  const qreal corner = QorRadius::clampTo(radius, r.width(), r.height());
  painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
  painter.setBrush(background);
  painter.drawRoundedRect(r, corner, corner);
  painter.restore();
}

}  // namespace qor
