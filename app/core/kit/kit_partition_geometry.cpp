/*
 * Splits a jersey outline into the regions of a heraldic partition. Base shapes are laid out
 * unturned around the point (48, 60), turned by the requested angle, then cut against the outline,
 * and the finished list is cached. The first region is the field, meaning whatever the shapes
 * leave over, and the others follow in the order of the shapes. Shapes run far past the box so
 * that their outer edges stay outside after any turn.
 */
#include "app/core/kit/kit_partition_geometry.h"

#include "app/core/kit/kit_shapes.h"

#include <QHash>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace qor {

namespace {

const QPointF C(48, 60);
constexpr double kFar = 400;

// Must hold every input that affects the result. The outline itself is represented only by
// bodyKey, so callers need a different key for each different outline.
struct Key {
  KitPartition partition;
  int angle;
  double size;
  KitSide side;
  QString bodyKey;
  bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
  return qHashMulti(seed, static_cast<int>(k.partition), k.angle, k.size, static_cast<int>(k.side), k.bodyKey);
}

QHash<Key, QList<QPainterPath>>& cache() {
  static QHash<Key, QList<QPainterPath>> c;
  return c;
}

// The slope of the diagonal across a body 53.76 wide and 98.4 high, about 61 degrees below the
// horizontal.
double diag() {
  static const double d = std::atan2(98.4, 53.76);
  return d;
}

QPointF dir(double a) {
  return {std::cos(a), std::sin(a)};
}

QPainterPath poly(const QList<QPointF>& points) {
  QPainterPath p;
  p.addPolygon(QPolygonF(points));
  p.closeSubpath();
  return p;
}

QPainterPath r(double l, double t, double rr, double b) {
  QPainterPath p;
  p.addRect(QRectF(QPointF(l, t), QPointF(rr, b)));
  return p;
}

QPainterPath band(double angle, double width) {
  const QPointF d = dir(angle);
  // Half the width, at right angles to the direction, so the band lies evenly about the centre.
  const QPointF n(-d.y() * width / 2, d.x() * width / 2);
  const QPointF a = C - kFar * d;
  const QPointF b = C + kFar * d;
  return poly({a + n, b + n, b - n, a - n});
}

// A triangle, not a sector, so it serves only for angles less than half a turn apart.
QPainterPath wedge(double a, double b) {
  return poly({C, C + kFar * dir(a), C + kFar * dir(b)});
}

int normalised(int degrees) {
  return ((degrees % 360) + 360) % 360;
}

}  // namespace

QPainterPath KitPartitionGeometry::turn(const QPainterPath& path, int degrees) {
  if (degrees % 360 == 0) return path;
  const double th = degrees * M_PI / 180;
  const double c = std::cos(th);
  const double n = std::sin(th);
  // The offsets keep (48, 60) in place. Positive degrees turn clockwise on screen: at 90, the
  // point (96, 60) moves to (48, 108).
  const QTransform t(c, n, -n, c, 48 - c * 48 + n * 60, 60 - n * 48 - c * 60);
  return t.map(path);
}

QPainterPath KitPartitionGeometry::mirror(const QPainterPath& path) {
  return QTransform(-1, 0, 0, 1, 96, 0).map(path);
}

// Returns the shapes without the field. The size factor affects only the bars, chief, base,
// crosses and side panels.
QList<QPainterPath> KitPartitionGeometry::baseShapes(KitPartition partition, double s) {
  switch (partition) {
    case KitPartition::plain:
      return {};
    case KitPartition::perPale:
      return {r(48, -kFar, kFar, kFar)};
    case KitPartition::perFess:
      return {r(-kFar, 60, kFar, kFar)};
    case KitPartition::perBend:
    case KitPartition::perBendSinister: {
      const QPointF d = dir(diag());
      // Pushes the diagonal towards the lower left, making everything on that side the shape; the
      // sinister variant is its mirror image.
      const QPointF n = QPointF(-d.y(), d.x()) * kFar;
      QPainterPath p = poly({C - kFar * d, C + kFar * d, C + kFar * d + n, C - kFar * d + n});
      return {partition == KitPartition::perBend ? p : mirror(p)};
    }
    case KitPartition::quarterly:
      // The upper left quarter is missing because it is the field.
      return {r(48, -kFar, kFar, 60), r(-kFar, 60, 48, kFar), r(48, 60, kFar, kFar)};
    case KitPartition::perChevron: {
      // The lines from the apex run through the body's neck corners; Qt's path
      // clipper loses the whole result on such touching vertices, so the lines
      // pass a hair (a thousandth of a unit) beside them.
      const QPointF O(48, 57.264);
      const QPointF P = O + 8 * (QPointF(28.8 - 1e-3, 12) - O);
      const QPointF Q = O + 8 * (QPointF(67.2 + 1e-3, 12) - O);
      return {poly({P, O, Q, {Q.x(), -kFar}, {P.x(), -kFar}})};
    }
    case KitPartition::perSaltire: {
      const double tl = std::atan2(-48, -26.88);
      const double tr = std::atan2(-48, 26.88);
      const double br = std::atan2(50.4, 26.88);
      const double bl = std::atan2(50.4, -26.88);
      // Right, bottom and left wedges; the top is the field. The added full turn keeps the angles
      // ascending and does not change the direction.
      return {wedge(tr, br), wedge(br, bl), wedge(bl, tl + 2 * M_PI)};
    }
    case KitPartition::chief:
      return {r(-kFar, -kFar, kFar, 12 + 24 * s)};
    case KitPartition::base:
      return {r(-kFar, 110.4 - 14.4 * s, kFar, kFar)};
    case KitPartition::pale:
      return {r(48 - 6.72 * s, -kFar, 48 + 6.72 * s, kFar)};
    case KitPartition::fess:
      return {r(-kFar, 60 - 7.2 * s, kFar, 60 + 7.2 * s)};
    case KitPartition::cross: {
      // The two bars overlap at the centre; filled by winding so the
      // crossing stays part of the cross instead of becoming a hole.
      QPainterPath p = r(48 - 6.72 * s, -kFar, 48 + 6.72 * s, kFar);
      p.addPath(r(-kFar, 60 - 7.2 * s, kFar, 60 + 7.2 * s));
      p.setFillRule(Qt::WindingFill);
      return {p.simplified()};
    }
    case KitPartition::saltire:
      return {band(diag(), 11.52 * s).united(band(M_PI - diag(), 11.52 * s))};
    case KitPartition::gyronny: {
      QPainterPath p;
      // Every second one of eight 45-degree wedges, joined in one path so that they form a single
      // region.
      for (int i : {1, 3, 5, 7}) p.addPath(wedge(i * M_PI / 4 - M_PI / 2, (i + 1) * M_PI / 4 - M_PI / 2));
      return {p};
    }
    case KitPartition::tiercedPale:
      // Thirds of the body width from 21.12 to 74.88, each 17.92 wide, with the left third as the
      // field.
      return {r(39.04, -kFar, 56.96, kFar), r(56.96, -kFar, kFar, kFar)};
    case KitPartition::tiercedFess:
      return {r(-kFar, 44.8, kFar, 77.6), r(-kFar, 77.6, kFar, kFar)};
    case KitPartition::sidePanels: {
      QPainterPath p = r(-kFar, -kFar, 21.12 + 8.6016 * s, kFar);
      p.addPath(r(74.88 - 8.6016 * s, -kFar, kFar, kFar));
      return {p};
    }
  }
  return {};
}

QList<QPainterPath> KitPartitionGeometry::regions(KitPartition partition, int angle, double size, KitSide side,
                                                  const std::optional<QPainterPath>& body, const QString& bodyKey) {
  // Equivalent angles share an entry: -90 and 270 both store as 270.
  const Key key{partition, normalised(angle), size, side, body ? bodyKey : QStringLiteral("box")};
  auto& c = cache();
  if (auto it = c.constFind(key); it != c.constEnd()) return *it;
  const QPainterPath outline = body ? *body : kitshape::bodyPath(side);
  QList<QPainterPath> list;
  QList<QPainterPath> shapes = baseShapes(partition, size);
  if (shapes.isEmpty()) {
    list.append(outline);
  } else {
    QPainterPath all;
    // With winding fill, places where shapes overlap stay filled, so they are also taken out of
    // the field.
    all.setFillRule(Qt::WindingFill);
    for (QPainterPath& s : shapes) {
      // Stored back into the list because the intersections below need the turned shapes.
      s = turn(s, key.angle);
      all.addPath(s);
    }
    list.append(outline.subtracted(all.simplified()));
    for (const QPainterPath& s : shapes) list.append(outline.intersected(s));
  }
  // Drops everything at once instead of tracking use; the cache therefore holds at most 129 lists.
  if (c.size() > 128) c.clear();
  c.insert(key, list);
  return list;
}

void KitPartitionGeometry::clearCache() {
  cache().clear();
}
int KitPartitionGeometry::cacheSize() {
  return int(cache().size());
}

}  // namespace qor
