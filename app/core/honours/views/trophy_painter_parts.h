#pragma once

// The drawing pieces the trophy forms share with the painter (private to
// the honours views).

#include "app/core/honours/views/trophy_painter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace qor::trophyparts {

// The polished-cylinder shading across `rect` (a flat sheen for keepsakes).
QLinearGradient cylinder(const QRectF& rect, const TrophyPainter& tp);
// A five-pointed star, vertex 0 straight up.
void star(QPainter& p, QPointF centre, const QColor& colour, qreal radius);
// A numeral struck into the metal: a light copy up-left, a dark one on top.
void emboss(QPainter& p, const TrophyPainter& tp, const QString& text, QPointF centre, qreal size);
// The area a stroke of `width` covers, as circles along each contour; empty
// for a width that is not positive.
QPainterPath strokePathApprox(const QPainterPath& path, qreal width);

void paintCup(QPainter& p, const QRectF& box, QPainterPath& silhouette, const TrophyPainter& tp);
void paintMedal(QPainter& p, const QRectF& box, QPainterPath& silhouette, const TrophyPainter& tp);
void paintJersey(QPainter& p, const QRectF& box, QPainterPath& silhouette, const TrophyPainter& tp);
void paintShield(QPainter& p, const QRectF& box, QPainterPath& silhouette, const TrophyPainter& tp);

// The body colour of a leader jersey trophy.
QColor jerseyFill(TrophyJersey jersey);

}  // namespace qor::trophyparts
