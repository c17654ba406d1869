#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace qor::broadcast {

// One line of plain text in `rect`, cut with an ellipsis where it is too wide.
void drawElidedLine(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The font at the largest pixel size, from its own down to `smallestPixels`,
// at which `text` fits in `width` on one line, its letter spacing shrinking
// with it (and gone at the smallest size where even that is too wide); the
// smallest when nothing fits. The font is given in pixels.
QFont fittingFont(QFont font, const QString& text, double width, int smallestPixels);
// Up to `maxLines` wrapped lines from the top of `rect` (its height is not
// used), the last cut with an ellipsis; returns the height drawn.
double drawElidedLines(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                       int maxLines);
// A small jersey outline filled with `color`, for the jersey cards.
void paintGarment(QPainter& p, const QRectF& box, const QColor& color);

}  // namespace qor::broadcast
