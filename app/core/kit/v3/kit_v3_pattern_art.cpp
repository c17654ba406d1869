#include "app/core/kit/v3/kit_v3_pattern_art.h"

// The painter object, the random source, the blob and turned-frame helpers
// and the shape-list patterns.

namespace qor {

KitV3PatternArt::KitV3PatternArt(const KitV3& kit) : kit_(kit.sanitised()) {}

const QList<KitV3PatternArt::Shape>& KitV3PatternArt::shapes() const {
  if (!shapes_) shapes_ = makeShapes();
  return *shapes_;
}

QList<KitV3PatternArt::Shape> KitV3PatternArt::makeShapes() const { return {}; }
QColor KitV3PatternArt::ground() const { return kit_.base(); }
QColor KitV3PatternArt::primary() const { return kit_.primary(); }
QColor KitV3PatternArt::c2() const { return kit_.c2(); }
QColor KitV3PatternArt::c3() const { return kit_.c3(); }
QColor KitV3PatternArt::cyc(int) const { return kit_.primary(); }
KitV3Random KitV3PatternArt::rng() const { return KitV3Random(quint32(kit_.seed())); }
QPainterPath KitV3PatternArt::wobbly(KitV3Random&, QPointF, int, double, double) { return {}; }
QPointF KitV3PatternArt::unrotate(QPointF point, QPointF pivot, double) { return point - pivot; }
void KitV3PatternArt::rotated(QPainter&, QPointF, const std::function<void(QPainter&)>&, double) {}
int KitV3PatternArt::roundCount(double v) { return int(v); }

}  // namespace qor
