/*
 * Fits text into given widths by font metrics and fills a small shirt shape. The functions that
 * draw bracket their changes with save and restore, so the caller's pen, font and render hints
 * come back as they were; fittingFont only measures and returns a font. A caller that prefers
 * smaller letters to an ellipsis passes fittingFont's result on to drawElidedLine.
 */
#include "app/features/broadcast/views/broadcast_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace qor::broadcast {

void drawElidedLine(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                    Qt::Alignment align) {
  if (rect.width() <= 0) return;
  p.save();
  p.setFont(font);
  p.setPen(color);
  const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
  p.drawText(rect, static_cast<int>(align | Qt::TextSingleLine), shown);
  p.restore();
}

QFont fittingFont(QFont font, const QString& text, double width, int smallestPixels) {
  const auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) <= width; };
  const int pixels = font.pixelSize();
  const qreal spacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
  // Goes down one pixel at a time and measures again, so the first size that fits is the largest.
  // The spacing is scaled from its starting value, not from the last step: 1.4 at 12 pixels
  // becomes 1.4 * 10 / 12, about 1.17, at 10.
  while (font.pixelSize() > smallestPixels && !fits()) {
    font.setPixelSize(font.pixelSize() - 1);
    // The spacing shrinks with the letters.
    if (spacing > 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * font.pixelSize() / pixels);
  }
  if (spacing > 0 && !fits()) font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return font;
}

double drawElidedLines(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                       int maxLines) {
  if (rect.width() <= 0 || maxLines < 1) return 0;
  const QFontMetricsF fm(font);
  QTextLayout layout(text, font);
  layout.beginLayout();
  QList<QString> lines;
  for (int i = 0; i < maxLines; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(rect.width());
    const QString part = text.mid(line.textStart(), line.textLength());
    // On the last allowed line the whole remaining text goes to elidedText, not just the wrapped
    // part: that part fits by itself and would end without an ellipsis, hiding that words are left
    // out.
    if (i == maxLines - 1 && line.textStart() + line.textLength() < text.size()) {
      lines.append(fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width()));
    } else {
      lines.append(part.trimmed());
    }
  }
  layout.endLayout();
  p.save();
  p.setFont(font);
  p.setPen(color);
  double y = rect.top();
  for (const QString& line : lines) {
    p.drawText(QRectF(rect.left(), y, rect.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               line);
    y += fm.lineSpacing();
  }
  p.restore();
  return y - rect.top();
}

void paintGarment(QPainter& p, const QRectF& b, const QColor& color) {
  QPainterPath shirt;
  const double x = b.left();
  const double y = b.top();
  const double w = b.width();
  const double h = b.height();
  // Ten points, clockwise from the collar, as fractions of the box, so the shirt stretches with
  // it.
  shirt.moveTo(x + 0.35 * w, y);
  shirt.lineTo(x + 0.65 * w, y);
  shirt.lineTo(x + w, y + 0.25 * h);
  shirt.lineTo(x + 0.85 * w, y + 0.45 * h);
  shirt.lineTo(x + 0.75 * w, y + 0.38 * h);
  shirt.lineTo(x + 0.75 * w, y + h);
  shirt.lineTo(x + 0.25 * w, y + h);
  shirt.lineTo(x + 0.25 * w, y + 0.38 * h);
  shirt.lineTo(x + 0.15 * w, y + 0.45 * h);
  shirt.lineTo(x, y + 0.25 * h);
  shirt.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(shirt, color);
  p.restore();
}

}  // namespace qor::broadcast
