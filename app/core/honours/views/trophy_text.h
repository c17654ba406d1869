#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

namespace qor::trophytext {

// Text at a fractional pixel size under any transform, as the plates and
// medal faces need it (a font's own pixel size is whole): laid out in a
// 64 px reference font and scaled. `spacing` is the letter spacing as a
// fraction of the size; `lineHeight` a multiple of the size.
struct Style {
  qreal size = 12;
  int weight = 700;
  std::optional<QString> family;
  qreal spacing = 0;
  qreal lineHeight = 1.0;
};

qreal width(const QString& text, const Style& style);
// The text cut with "…" to `maxWidth` (whole when it fits).
QString elided(const QString& text, const Style& style, qreal maxWidth);
// Paints one line whose line box starts at `topLeft`.
void paint(QPainter& painter, const QString& text, QPointF topLeft, const Style& style, const QColor& colour);

}  // namespace qor::trophytext
