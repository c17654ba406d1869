/*
 * Measures and draws text whose digits share one cell width. Text is split into runs of digits and
 * of other characters; a digit run takes one cell per digit, while another run is measured and
 * drawn whole. Measuring and drawing must advance by the same amounts, or aligned text would miss
 * its edge.
 */
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// Only ASCII digits get cells; digits of other scripts are treated as ordinary text.
bool isAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qreal digitAdvance(const QFontMetricsF& fm) {
  qreal widest = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) widest = std::max(widest, fm.horizontalAdvance(QChar(d)));
  return widest;
}

// Calls `run(start, length, isDigit)` for each stretch of digits and of other characters.
template <typename Fn>
void forEachRun(const QString& text, Fn run) {
  // "12:30" gives the runs (0, 2, digits), (2, 1, other) and (3, 2, digits). Empty text gives no
  // run, so its width is 0 and nothing is drawn.
  qsizetype start = 0;
  while (start < text.size()) {
    const bool digits = isAsciiDigit(text.at(start));
    qsizetype end = start + 1;
    while (end < text.size() && isAsciiDigit(text.at(end)) == digits) ++end;
    run(start, end - start, digits);
    start = end;
  }
}

qreal widthOf(const QString& text, const QFontMetricsF& fm) {
  const qreal cell = digitAdvance(fm);
  qreal width = 0;
  forEachRun(text, [&](qsizetype start, qsizetype length, bool digits) {
    // With a cell of 8 and a colon of 3, "12:30" is 16 + 3 + 16 = 35 wide.
    width += digits ? cell * qreal(length) : fm.horizontalAdvance(text.mid(start, length));
  });
  return width;
}

}  // namespace

qreal tabularDigitAdvance(const QFont& font) {
  return digitAdvance(QFontMetricsF(font));
}

qreal tabularTextWidth(const QString& text, const QFont& font) {
  return widthOf(text, QFontMetricsF(font));
}

void drawTabularText(QPainter& painter, const QPointF& origin, const QString& text) {
  const QFontMetricsF fm(painter.font());
  const qreal cell = digitAdvance(fm);
  qreal x = origin.x();
  forEachRun(text, [&](qsizetype start, qsizetype length, bool digits) {
    if (!digits) {
      const QString part = text.mid(start, length);
      painter.drawText(QPointF(x, origin.y()), part);
      x += fm.horizontalAdvance(part);
      return;
    }
    for (qsizetype i = start; i < start + length; ++i) {
      const QChar d = text.at(i);
      // Half the spare width goes before the digit: an advance of 5 in a cell of 8 starts 1.5
      // further right.
      painter.drawText(QPointF(x + (cell - fm.horizontalAdvance(d)) / 2, origin.y()), QString(d));
      x += cell;
    }
  });
}

void drawTabularText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) {
  const QFontMetricsF fm(painter.font());
  const qreal width = widthOf(text, fm);
  qreal x = rect.left();
  if (alignment & Qt::AlignRight)
    x = rect.right() - width;
  else if (alignment & Qt::AlignHCenter)
    x = rect.left() + (rect.width() - width) / 2;
  // Without a bottom or centre flag the text sits at the top. Centred in a height of 40, a font of
  // height 20 and ascent 15 has its baseline 10 + 15 = 25 below the top.
  qreal baseline = rect.top() + fm.ascent();
  if (alignment & Qt::AlignBottom)
    baseline = rect.bottom() - fm.descent();
  else if (alignment & Qt::AlignVCenter)
    baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
  drawTabularText(painter, QPointF(x, baseline), text);
}

}  // namespace qor
