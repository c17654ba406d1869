#include "app/core/kit/v3/kit_v3_pattern_art.h"

// The scattered and stroked patterns.

namespace qor {

QList<KitV3PatternArt::BrushStroke> KitV3PatternArt::brushStrokes() const { return {}; }
void KitV3PatternArt::paintContours(QPainter&) const {}
void KitV3PatternArt::paintBrush(QPainter&) const {}
void KitV3PatternArt::paintSpeed(QPainter&) const {}
void KitV3PatternArt::paintPixel(QPainter&) const {}
void KitV3PatternArt::paintMarble(QPainter&) const {}
void KitV3PatternArt::paintTiedye(QPainter&, bool) const {}
void KitV3PatternArt::paintStars(QPainter&) const {}
void KitV3PatternArt::paintMap(QPainter&) const {}

}  // namespace qor
