/*
 * Lays out text and icon glyphs at kScale times the design size and paints them through a painter
 * scaled down by the same factor, so measuring and drawing share the same font metrics. A caller
 * either breaks the text with lines and passes the result to draw, or uses the draw that does
 * both. Lengths go in and come out in design units, and only the code between works in layout
 * units.
 */
#include "app/core/team_card/kit_card/views/kit_card_text.h"

#include "app/core/team_card/team_card_parts.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <cmath>

namespace qor {

QFont CardText::font(const CardInk& ink) {
  // The font takes a whole size of at least 1, so the fraction has to survive in the scale: 8.5
  // becomes 136, and 31.28 becomes 500.
  QFont f = cardFont(std::max(1, int(std::lround(ink.size * kScale))), ink.weight, ink.italic);
  if (ink.spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, ink.spacing * kScale);
  f.setKerning(true);
  return f;
}

double CardText::width(const QString& text, const CardInk& ink) {
  return QFontMetricsF(font(ink)).horizontalAdvance(text) / kScale;
}

QStringList CardText::lines(const QString& text, const CardInk& ink, double width, int maxLines) {
  const QFont f = font(ink);
  const QFontMetricsF metrics(f);
  const double limit = std::max(0.0, width) * kScale;
  // Line breaks in outside text are spaces on a card.
  QString flat = text;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
  if (maxLines <= 1) return {metrics.elidedText(flat, Qt::ElideRight, limit)};
  QTextLayout layout(flat, f);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList out;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(limit);
    if (out.size() == maxLines - 1) {
      // The last allowed line is given the whole rest of the text, so it ends in an ellipsis only
      // when something is cut.
      out << metrics.elidedText(flat.mid(line.textStart()).trimmed(), Qt::ElideRight, limit);
      break;
    }
    out << flat.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (out.isEmpty()) out << QString();
  return out;
}

double CardText::draw(QPainter& p, const QRectF& box, const QStringList& lines, const CardInk& ink,
                      Qt::Alignment alignment, const std::optional<QGradient>& gradient) {
  const QFont f = font(ink);
  const QFontMetricsF metrics(f);
  const double lh = lineHeight(ink);
  p.save();
  p.translate(box.topLeft());
  p.scale(1 / kScale, 1 / kScale);
  p.setFont(f);
  if (gradient) {
    // The gradient is given over the text's box in design units.
    QBrush brush(*gradient);
    // The painter's origin now sits at the box's corner and its units are kScale times finer, so
    // the gradient is moved first and then enlarged: in a box starting at x 20, a point at x 30
    // lands at 160.
    brush.setTransform(QTransform::fromTranslate(-box.left(), -box.top()) * QTransform::fromScale(kScale, kScale));
    p.setPen(QPen(brush, 0));
  } else {
    p.setPen(ink.color);
  }
  const double glyphHeight = metrics.ascent() + metrics.descent();
  double y = 0;
  for (const QString& line : lines) {
    const double w = metrics.horizontalAdvance(line);
    double x = 0;
    if (alignment & Qt::AlignHCenter) x = (box.width() * kScale - w) / 2;
    if (alignment & Qt::AlignRight) x = box.width() * kScale - w;
    // Centres the glyphs in the line's height: size 10 at 1.15 gives 184 layout units, so glyphs
    // 160 tall start 12 below the line's top.
    const double baseline = y + (lh * kScale - glyphHeight) / 2 + metrics.ascent();
    p.drawText(QPointF(x, baseline), line);
    y += lh * kScale;
  }
  p.restore();
  return lh * lines.size();
}

double CardText::draw(QPainter& p, const QRectF& box, const QString& text, const CardInk& ink, int maxLines,
                      Qt::Alignment alignment, const std::optional<QGradient>& gradient) {
  return draw(p, box, lines(text, ink, box.width(), maxLines), ink, alignment, gradient);
}

void CardText::glyph(QPainter& p, QPointF topLeft, double size, char16_t codepoint, const QColor& color,
                     bool outlined) {
  p.save();
  p.translate(topLeft);
  p.scale(1 / kScale, 1 / kScale);
  const int px = std::max(1, int(std::lround(size * kScale)));
  drawMaterialIcon(p, QRectF(0, 0, px, px), codepoint, px, color, outlined);
  p.restore();
}

}  // namespace qor
