#pragma once

// Helpers of the pattern engine that its own files share and its tests call
// directly: the colour blend, the blurred layer and the scattered and stroked
// patterns as free routines over the painter's public accessors. Not for
// other areas: they go through KitV3PatternArt.

#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

namespace qor::kitv3art {

// The overdraw rectangle of the design frame: every pattern covers it.
inline const QRectF kOverdraw{-40, -40, 320, 330};

// The linear blend of two colours at t (0 gives a, 1 gives b), per channel,
// alpha included; t is clamped into 0 to 1.
QColor blend(const QColor& a, const QColor& b, double t);

// Blurs a premultiplied image in place with a gaussian of `sigmaPx` pixels;
// what lies beyond the edges counts as transparent.
void gaussianBlur(QImage& image, double sigmaPx);

// Runs `draw` (design-frame units, as the canvas is set up) into an offscreen
// layer, blurs the layer with a gaussian of `sigma` design units and lays it
// on the canvas. `bounds` is where the drawing can reach (before blurring).
// The layer's resolution follows the canvas but stays coarse enough that the
// blur is at most 1.5 pixels of sigma and the layer at most 1024
// pixels a side: the blurred art is smooth, so it scales up without loss.
void paintBlurred(QPainter& p, double sigma, const QRectF& bounds, const std::function<void(QPainter&)>& draw);

// The scattered and stroked patterns; `paint` calls them after the ground.
void paintContours(const KitV3PatternArt& art, QPainter& p);
void paintBrush(const KitV3PatternArt& art, QPainter& p);
void paintSpeed(const KitV3PatternArt& art, QPainter& p);
void paintPixel(const KitV3PatternArt& art, QPainter& p);
void paintMarble(const KitV3PatternArt& art, QPainter& p);
void paintTiedye(const KitV3PatternArt& art, QPainter& p, bool tiny);
void paintStars(const KitV3PatternArt& art, QPainter& p);
void paintMap(const KitV3PatternArt& art, QPainter& p);

}  // namespace qor::kitv3art
