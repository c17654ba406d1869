#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QPainter>

// The dispatch of every pattern, the fixed-geometry patterns and the
// geometry that painting and measures share.

namespace qor {

void KitV3PatternArt::paint(QPainter& p, bool) const {
  p.fillRect(QRectF(-40, -40, 320, 330), ground());
}
const QList<QColor>& KitV3PatternArt::spectrum() {
  static const QList<QColor> s;
  return s;
}
QPointF KitV3PatternArt::fadeDir() const { return {0, 1}; }
QList<QColor> KitV3PatternArt::fadeCols() const { return {ground(), primary()}; }
QList<double> KitV3PatternArt::hoopYs() const { return {}; }
QList<KitV3PatternArt::RetroBand> KitV3PatternArt::retroBands() const { return {}; }
double KitV3PatternArt::scalesTop() const { return 0; }
double KitV3PatternArt::sideEdge(double) const { return 0; }
double KitV3PatternArt::pixelProb(double) const { return 0; }
double KitV3PatternArt::halftoneCov(bool, double) const { return 0; }

}  // namespace qor
