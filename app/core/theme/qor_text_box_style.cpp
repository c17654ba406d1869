/*
 * Measures and paints a one-line label in a rounded box. sizeFor() and paint() share shownText(),
 * the font and the padding, so a box of the measured size has room for the text it will show.
 */
#include "app/core/theme/qor_text_box_style.h"

#include "app/core/theme/qor_tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

QString QorTextBoxStyle::shownText(const QString& value) const {
  return uppercase ? value.toUpper() : value;
}

QSize QorTextBoxStyle::sizeFor(const QString& value) const {
  const QFontMetricsF metrics(font);
  // Measured on the shown text, since capitals are usually wider; rounded up below, so that 30.2
  // px of text with 8 px on either side (46.2) gets 47 and is not elided.
  const qreal w = metrics.horizontalAdvance(shownText(value)) + padding.left() + padding.right();
  const qreal h = metrics.height() + padding.top() + padding.bottom();
  return QSize(int(std::ceil(w)), std::max(minHeight, int(std::ceil(h))));
}

void QorTextBoxStyle::paint(QPainter& painter, const QRectF& rect, const QString& value) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the path, so insetting by half its width keeps the outline inside
  // `rect`.
  const qreal half = borderWidth / 2;
  const QRectF box = rect.adjusted(half, half, -half, -half);
  const qreal r = QorRadius::clampTo(radius, box.width(), box.height());
  painter.setPen(borderWidth > 0 && border.alpha() > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, r, r);
  painter.setFont(font);
  painter.setPen(text);
  const QRectF inner = rect.adjusted(padding.left(), padding.top(), -padding.right(), -padding.bottom());
  const QString shown = QFontMetricsF(font).elidedText(shownText(value), Qt::ElideRight, inner.width());
  painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, shown);
  painter.restore();
}

}  // namespace qor
