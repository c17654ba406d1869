#pragma once

#include <Qt>

class QFont;
class QPainter;
class QPointF;
class QRectF;
class QString;

namespace qor {

// Tabular figures: digits set at one fixed advance, so a count that ticks or
// a column of numbers does not jitter sideways. Qt 6.4 cannot switch on the
// font's own "tnum" feature, so the digits are placed one by one, each
// centred in a cell as wide as the font's widest digit; every other
// character keeps its own advance.

// The advance every digit gets in `font`.
qreal tabularDigitAdvance(const QFont& font);
// The width of `text` set with tabular digits.
qreal tabularTextWidth(const QString& text, const QFont& font);
// Draws `text` in the painter's font with tabular digits, the baseline's
// left end at `origin`.
void drawTabularText(QPainter& painter, const QPointF& origin, const QString& text);
// The same, aligned inside `rect` (Qt::AlignLeft/Right/HCenter with
// AlignTop/Bottom/VCenter; one line).
void drawTabularText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

}  // namespace qor
