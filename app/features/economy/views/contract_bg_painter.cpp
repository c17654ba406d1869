/*
 * Paints a contract card's background in layers, from the fill through hatching and corner
 * brackets to the centred mark. It works from the origin and sets no clip, so the caller has to
 * position and clip the painter first, as ContractCard does.
 */
#include "app/features/economy/views/contract_bg_painter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

QColor faded(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

}  // namespace

void ContractBgPainter::paint(QPainter& painter, QSizeF size) const {
  const qreal w = size.width();
  const qreal h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, w, h), QorColors::isDark() ? QColor(0xFF141920) : QorColors::surface());

  painter.setPen(QPen(faded(accent, 0.03), 1));
  // Each line falls by w across the width w. Starting at -w covers the upper right: with w = 320
  // the first line runs from (0, -320) to (320, 0). Lines overrun the area above and below.
  for (qreal y = -w; y < h + w; y += 16) painter.drawLine(QPointF(0, y), QPointF(w, y + w));

  painter.setPen(QPen(faded(accent, 0.15), 1.5));
  painter.setBrush(Qt::NoBrush);
  // One path through three points, so the two 16 px arms are joined at the corner.
  const auto bracket = [&](QPointF a, QPointF corner, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(corner);
    path.lineTo(b);
    painter.drawPath(path);
  };
  bracket({8, 24}, {8, 8}, {24, 8});
  bracket({w - 24, 8}, {w - 8, 8}, {w - 8, 24});
  bracket({8, h - 24}, {8, h - 8}, {24, h - 8});
  bracket({w - 24, h - 8}, {w - 8, h - 8}, {w - 8, h - 24});

  QFont mark = QorType::font(48, 900);
  mark.setLetterSpacing(QFont::AbsoluteSpacing, 20);
  painter.setFont(mark);
  painter.setPen(faded(accent, 0.04));
  const QFontMetricsF metrics(mark);
  const QString text = QStringLiteral("QOR");
  const QRectF box(0, 0, metrics.horizontalAdvance(text), metrics.height());
  painter.drawText(box.translated((w - box.width()) / 2, (h - box.height()) / 2), Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
}

}  // namespace qor
