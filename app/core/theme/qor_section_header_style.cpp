/*
 * Measures and paints a one-line section heading, with the same font and margins in both so that
 * the text fits its height.
 */
#include "app/core/theme/qor_section_header_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qor {

QString QorSectionHeaderStyle::shownText(const QString& text) const {
  return uppercase ? text.toUpper() : text;
}

QSize QorSectionHeaderStyle::sizeFor(const QString&, int width) const {
  const QFontMetricsF metrics(font);
  // Rounded up, so a font height of 14.2 takes 15 and no descender is cut. The text plays no part.
  return QSize(width, int(std::ceil(metrics.height())) + margins.top() + margins.bottom());
}

void QorSectionHeaderStyle::paint(QPainter& painter, const QRectF& rect, const QString& text) const {
  const QRectF inner = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  // Changes the case before eliding, because capitals are wider and would overrun a cut measured
  // on the original text.
  const QString shown = QFontMetricsF(font).elidedText(shownText(text), Qt::ElideRight, inner.width());
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter.restore();
}

}  // namespace qor
