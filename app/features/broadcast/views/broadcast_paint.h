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
// Up to `maxLines` wrapped lines from the top of `rect` (its height is not
// used), the last cut with an ellipsis; returns the height drawn.
double drawElidedLines(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                       int maxLines);
// A small jersey outline filled with `color`, for the jersey cards.
void paintGarment(QPainter& p, const QRectF& box, const QColor& color);

}  // namespace qor::broadcast
