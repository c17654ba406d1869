#include "app/core/shell/page_card_corners.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace qor {

std::array<QRect, 4> PageCardCorners::cornerBoxes(QSize size, qreal radius) {
  const int k = int(std::ceil(radius));
  const int w = size.width(), h = size.height();
  return {QRect(0, 0, k, k), QRect(w - k, 0, k, k), QRect(0, h - k, k, k), QRect(w - k, h - k, k, k)};
}

void PageCardCorners::keep(const CardDecoration& decoration, QSize size) {
  if (kept_ && decoration == decoration_ && size == size_) return;
  decoration_ = decoration;
  size_ = size;
  CardDecoration fillOnly = decoration;
  fillOnly.borderWidth = 0;
  const QRectF card(QPointF(0, 0), QSizeF(size));
  const std::array<QRect, 4> boxes = cornerBoxes(size, decoration.radius);
  for (size_t i = 0; i < boxes.size(); ++i) {
    Corner& c = corners_[i];
    c.box = boxes[i];
    c.fill = QImage(c.box.size(), QImage::Format_ARGB32_Premultiplied);
    c.fill.fill(Qt::transparent);
    QPainter p(&c.fill);
    p.translate(-c.box.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, card, fillOnly);
  }
  ++layerDraws_;
  kept_ = true;
}

bool PageCardCorners::paint(QPainter& painter, const CardDecoration& decoration, QSize size,
                            qreal devicePixelRatio, const QRegion& region) {
  if (region.isEmpty() || devicePixelRatio != 1.0 || decoration.shadowColor.alpha() != 0 ||
      decoration.background.alpha() != 255)
    return false;
  const int k = int(std::ceil(decoration.radius));
  if (k <= 0 || size.width() < 2 * k || size.height() < 2 * k) return false;
  if (!painter.transform().isIdentity()) return false;
  QRegion corners;
  for (const QRect& box : cornerBoxes(size, decoration.radius)) corners += box;
  // Inside its edge, where the border lies, and its corners the card's
  // paint covers every pixel with its opaque background.
  const int edge = int(std::ceil(decoration.borderWidth)) + 1;
  const QRegion inside = QRegion(QRect(QPoint(0, 0), size).adjusted(edge, edge, -edge, -edge)) - corners;
  // Along the edges between the corners the card is painted whole, as before.
  if (!(region - inside - corners).isEmpty()) return false;
  for (const QRect& r : region & inside) painter.fillRect(r, decoration.background);
  if (region.intersects(corners)) {
    keep(decoration, size);
    for (const Corner& c : corners_)
      if (region.intersects(c.box)) painter.drawImage(c.box.topLeft(), c.fill);
    // The border's stroker blends some pixels twice where the outline's
    // segments meet, which a layer laid once would round otherwise: it is
    // stroked over the corners as the card's paint strokes it.
    painter.save();
    painter.setClipRegion(region & corners, Qt::IntersectClip);
    paintCardBorder(painter, QRectF(QPointF(0, 0), QSizeF(size)), decoration);
    painter.restore();
  }
  return true;
}

}  // namespace qor
