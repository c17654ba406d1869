/*
 * Draws a card through paintCard() and insets its outer rectangle by the padding to place the
 * content.
 */
#include "app/core/theme/qor_card_style.h"

#include <QRectF>

namespace qor {

void QorCardStyle::paint(QPainter& painter, const QRectF& rect) const {
  paintCard(painter, rect, decoration);
}

QRectF QorCardStyle::contentRect(const QRectF& rect) const {
  return rect.adjusted(padding.left(), padding.top(), -padding.right(), -padding.bottom());
}

}  // namespace qor
