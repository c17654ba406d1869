/*
 * Measures, cuts and paints text in one 64 px font and converts by size / 64, so the three
 * functions agree and widths grow linearly with the size.
 */
#include "app/core/honours/views/trophy_text.h"

#include "app/core/theme/qor_type.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qor::trophytext {

namespace {

constexpr qreal kReference = 64;

QFont referenceFont(const Style& style) {
  QFont font = QorType::font(int(kReference), style.weight);
  // The style's family goes first and the app's families stay behind it as fallbacks.
  if (style.family && !style.family->isEmpty()) font.setFamilies(QStringList{*style.family} + QorType::fontFamilies());
  font.setLetterSpacing(QFont::AbsoluteSpacing, style.spacing * kReference);
  font.setKerning(true);
  return font;
}

// Rejects NaN, infinite, zero and negative sizes; elided divides by the size and relies on this.
bool usable(const Style& style) {
  return std::isfinite(style.size) && style.size > 0;
}

}  // namespace

qreal width(const QString& text, const Style& style) {
  if (!usable(style) || text.isEmpty()) return 0;
  return QFontMetricsF(referenceFont(style)).horizontalAdvance(text) * style.size / kReference;
}

QString elided(const QString& text, const Style& style, qreal maxWidth) {
  if (!usable(style) || width(text, style) <= maxWidth) return text;
  // Converts the limit to reference pixels: 60 at size 12 becomes 320. A negative limit counts as
  // 0.
  const qreal reference = std::max<qreal>(0, maxWidth) * kReference / style.size;
  return QFontMetricsF(referenceFont(style)).elidedText(text, Qt::ElideRight, reference);
}

void paint(QPainter& painter, const QString& text, QPointF topLeft, const Style& style, const QColor& colour) {
  if (!usable(style) || text.isEmpty()) return;
  const QFont font = referenceFont(style);
  const QFontMetricsF metrics(font);
  const qreal k = style.size / kReference;
  const qreal box = style.lineHeight * kReference;
  // Centres ascent plus descent in the line box: with a box of 64, ascent 60 and descent 16 the
  // baseline is at 54.
  const qreal baseline = (box - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
  painter.save();
  // Translating before scaling keeps topLeft in the caller's units.
  painter.translate(topLeft);
  painter.scale(k, k);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QPointF(0, baseline), text);
  painter.restore();
}

}  // namespace qor::trophytext
