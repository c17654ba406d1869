/*
 * Turns a kit into a list of coloured outlines and holds the colour, random and turned-frame
 * helpers that the painting builds on. The constructor keeps a sanitised copy of the kit, and
 * later answers are read from that copy. The first call to shapes() runs makeShapes(), which takes
 * a fresh random source and spends its draws in code order; the list then stays cached in the
 * object. Adding, dropping or moving one draw changes whatever is drawn after it in that pattern.
 */
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_pattern_art_internal.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

// The painter object, the random source, the blob and turned-frame helpers
// and the shape-list patterns.

namespace qor {

namespace {

constexpr double kPi = std::numbers::pi;

QPointF polar(double a, double r) {
  return {std::cos(a) * r, std::sin(a) * r};
}

QPainterPath circle(QPointF c, double r) {
  QPainterPath path;
  path.addEllipse(c, r, r);
  return path;
}

QPainterPath closedPolygon(const QList<QPointF>& points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return path;
}

}  // namespace

namespace kitv3art {

QColor blend(const QColor& a, const QColor& b, double t) {
  // A t that is not finite falls back to 0, which gives `a`; std::clamp alone would let a NaN
  // through to the rounding.
  t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
  const QRgb f = a.rgba();
  const QRgb g = b.rgba();
  auto ch = [t](int x, int y) { return int(std::clamp<long>(std::lround(x + (y - x) * t), 0, 255)); };
  return QColor::fromRgba(
      qRgba(ch(qRed(f), qRed(g)), ch(qGreen(f), qGreen(g)), ch(qBlue(f), qBlue(g)), ch(qAlpha(f), qAlpha(g))));
}

}  // namespace kitv3art

KitV3PatternArt::KitV3PatternArt(const KitV3& kit) : kit_(kit.sanitised()) {}

// The cache is filled inside a const method without a lock, so one object must not be asked from
// two threads at once. The returned reference lives as long as the object.
const QList<KitV3PatternArt::Shape>& KitV3PatternArt::shapes() const {
  if (!shapes_) shapes_ = makeShapes();
  return *shapes_;
}

QColor KitV3PatternArt::ground() const { return kit_.base(); }
QColor KitV3PatternArt::primary() const { return kit_.primary(); }
QColor KitV3PatternArt::c2() const { return kit_.c2(); }
QColor KitV3PatternArt::c3() const { return kit_.c3(); }

QColor KitV3PatternArt::cyc(int i) const {
  // C++ keeps the sign of the dividend in %, so the second step lifts negatives: -1 gives -1, then
  // 2, hence c3.
  switch (((i % 3) + 3) % 3) {
    case 0: return primary();
    case 1: return c2();
    default: return c3();
  }
}

KitV3Random KitV3PatternArt::rng() const {
  // The sanitised seed is at most 9999 and the index below 30, far from
  // overflow.
  return KitV3Random(quint32(kit_.seed() * 31 + int(kit_.pattern()) * 7919));
}

// Takes exactly n draws, one per corner, or none when n is not positive. Each corner's distance
// lies between r * (1 - jitter) and r * (1 + jitter): r 10 with jitter 0.32 gives 6.8 to 13.2.
QPainterPath KitV3PatternArt::wobbly(KitV3Random& rng, QPointF centre, int n, double r, double jitter) {
  QPainterPath path;
  if (n <= 0) return path;
  QList<QPointF> pts;
  pts.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double a = double(i) / n * 2 * kPi;
    const double f = 1 - jitter + rng.draw() * 2 * jitter;
    pts.append(centre + polar(a, r * f));
  }
  // The corners serve as control points and the curve passes through the midpoints between them.
  // Neighbouring pieces share a tangent there, so the outline has no kinks, and the last piece
  // ends where the first began.
  path.moveTo((pts[n - 1] + pts[0]) / 2);
  for (int i = 0; i < n; ++i) path.quadTo(pts[i], (pts[i] + pts[(i + 1) % n]) / 2);
  path.closeSubpath();
  return path;
}

// The inverse of the turn in rotated(): it gives the coordinates a step would use there to draw at
// this point. With pivot (120, 129) and a quarter turn, (120, 139) becomes (10, 0).
QPointF KitV3PatternArt::unrotate(QPointF point, QPointF pivot, double radians) {
  const QPointF d = point - pivot;
  const double c = std::cos(-radians);
  const double s = std::sin(-radians);
  return {d.x() * c - d.y() * s, d.x() * s + d.y() * c};
}

void KitV3PatternArt::rotated(QPainter& p, QPointF pivot, const std::function<void(QPainter&)>& step,
                              double radians) {
  p.save();
  // Move first, then turn: the step's origin lands on the pivot. The other order would swing the
  // pivot itself around the canvas origin.
  p.translate(pivot);
  p.rotate(radians * 180 / kPi);
  step(p);
  p.restore();
}

int KitV3PatternArt::roundCount(double v) {
  // Converting a NaN or an out-of-range double to int is undefined, so both are dealt with before
  // the cast.
  if (!std::isfinite(v)) return 0;
  return int(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
}

int KitV3PatternArt::waveCount() const { return roundCount(kit_.density() * 3) + 3; }

// Baselines start at 140 and share out 96 units; height and wavelength of the swing grow with the
// scale, and each wave is shifted by 0.9 radians. With density 0.5 there are 5 waves, 19.2 apart.
double KitV3PatternArt::waveY(int i, double x) const {
  const double s = kit_.scale();
  const int n = waveCount();
  return 140 + 96.0 / n * i + 7 * s * std::sin(2 * kPi * x / (90 * s) + 0.9 * i);
}

QList<KitV3PatternArt::Shape> KitV3PatternArt::makeShapes() const {
  QList<Shape> out;
  KitV3Random r = rng();
  const double density = kit_.density();
  const double scale = kit_.scale();

  switch (kit_.pattern()) {
    case KitV3Pattern::splash: {
      struct Centre {
        QPointF at;
        double weight;
      };
      QList<Centre> centres{{{84, 214}, 1.0}, {{196, 62}, 0.85}, {{150, 238}, 0.6}};
      if (density > 0.6) centres.append({{40, 140}, 0.7});
      const int k = roundCount(density * 10);
      for (const Centre& c : centres) {
        const double s = c.weight;
        for (int j = 0; j < 3; ++j) {
          // The list length is read before this round adds its k + 6 shapes. With k even the
          // rounds of a centre go primary, c2, primary; with k odd a whole centre keeps one colour
          // and the next centre takes the other.
          const QColor colour = (out.size() + j) % 2 == 1 ? c2() : primary();
          // Draws go into named locals because C++ leaves the evaluation order of function
          // arguments open; inlining them could swap dx and dy.
          const double dx = r.rr(-22, 22) * s;
          const double dy = r.rr(-14, 14) * s;
          const QPointF p = c.at + QPointF(dx, dy);
          const double R = r.rr(10, 20) * s;
          out.append({wobbly(r, p, 16, R, 0.32), colour});
          for (int d = 0; d < k + 4; ++d) {
            const double a = r.rr(0, 2 * kPi);
            const double dist = r.rr(1.2, 2.8) * R;
            const double radius = r.rr(0.9, 3.6) * s;
            out.append({circle(p + polar(a, dist), radius), colour});
          }
          // With y downwards, angles from -pi to 0 point up, so the spike rises from the blob. Its
          // base sits 1.1 R from the centre and its tip 2.5 R to 3.5 R.
          const double a = r.rr(-kPi, 0);
          const double g = r.draw();
          const double h = r.draw();
          const double w = 1.4 + 1.2 * h;
          const QPointF dir = polar(a, 1);
          const QPointF normal(-dir.y(), dir.x());
          const QPointF start = p + dir * 1.1 * R;
          const QPointF tip = start + dir * R * (1.4 + g);
          out.append({closedPolygon({start + normal * w, tip, start - normal * w}), colour});
        }
      }
      if (kit_.colors().size() == 4) {
        for (int d = 0; d < 14; ++d) {
          const double x = r.rr(60, 180);
          const double y = r.rr(150, 230);
          const double radius = r.rr(0.8, 2.2);
          out.append({circle({x, y}, radius), c3()});
        }
      }
      break;
    }

    case KitV3Pattern::panels: {
      // Maps the unit square onto the body, so (0, 0) is (56, 30) and (1, 1) is (184, 236), each
      // moved by up to 3 units. Every corner costs two draws, x before y.
      auto uv = [&r](double u, double v) {
        const double x = 56 + 128 * u + r.rr(-3, 3);
        const double y = 30 + 206 * v + r.rr(-3, 3);
        return QPointF(x, y);
      };
      // Corners are made one by one so that the draws follow the listed order.
      struct Corner {
        double u, v;
      };
      auto add = [&](std::initializer_list<Corner> corners, const QColor& colour) {
        QList<QPointF> pts;
        for (const Corner& c : corners) pts.append(uv(c.u, c.v));
        out.append({closedPolygon(pts), colour});
      };
      add({{-0.5, -0.3}, {0.5, -0.3}, {-0.5, 0.62}}, kitLighten(ground(), 0.10));
      add({{1.5, 0.3}, {1.5, 1.3}, {0.62, 1.3}}, kitDarken(ground(), 0.18));
      add({{-0.5, 1.02}, {1.5, 0.06}, {1.5, 0.3}, {-0.5, 1.26}}, primary());
      add({{-0.5, 0.92}, {1.5, -0.04}, {1.5, 0.01}, {-0.5, 0.97}}, c2());
      add({{0.7, 1.3}, {1.5, 0.62}, {1.5, 0.8}, {0.92, 1.3}}, c3());
      add({{-0.5, -0.05}, {0.3, -0.3}, {0.36, -0.3}, {-0.5, 0.02}}, c2());
      break;
    }

    case KitV3Pattern::camo: {
      // Density 0.5 gives 16 blobs per layer. Whole layers follow one another, so c3 blobs end up
      // on top.
      const int n = roundCount(density * 12) + 10;
      for (int layer = 0; layer < 3; ++layer) {
        const QColor colour = cyc(layer);
        for (int b = 0; b < n; ++b) {
          const double x = r.rr(-10, 250);
          const double y = r.rr(-10, 260);
          const double radius = r.rr(10, 22) * scale;
          out.append({wobbly(r, {x, y}, 9, radius, 0.45), colour});
        }
      }
      break;
    }

    case KitV3Pattern::polygons: {
      const double a = 34 * scale;
      const int cols = int(std::ceil(330 / a));
      const int rows = int(std::ceil(340 / a));
      // All grid points are drawn before any colour. At scale 1 that is 11 by 11 points for 200
      // triangles.
      QList<QPointF> grid;
      grid.reserve((rows + 1) * (cols + 1));
      for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
          const double x = j * a - 40 + r.rr(-0.3, 0.3) * a;
          const double y = i * a - 40 + r.rr(-0.3, 0.3) * a;
          grid.append({x, y});
        }
      }
      auto pt = [&](int i, int j) { return grid[i * (cols + 1) + j]; };
      // Costs one draw when the triangle becomes a c2 accent (chance 0.11 at density 0.5) and two
      // otherwise, so the order of the triangles matters. The rest shade from ground at the upper
      // left to primary at the lower right.
      auto tone = [&](QPointF c) {
        const double d = r.draw();
        if (d < 0.06 + 0.1 * density) return c2();
        const double jitter = r.rr(-0.15, 0.15);
        const double t = ((c.x() - 120) * 0.004 + (c.y() - 133) * 0.006) * (0.6 + 1.6 * density) + 0.5 + jitter;
        return kitv3art::blend(ground(), primary(), std::clamp(t, 0.0, 1.0));
      };
      auto triangle = [&](QPointF p0, QPointF p1, QPointF p2) {
        const QColor colour = tone((p0 + p1 + p2) / 3);
        out.append({closedPolygon({p0, p1, p2}), colour});
      };
      out.reserve(2 * rows * cols);
      // Both triangles of a cell use the same stored corners and the same diagonal, so neighbours
      // meet exactly.
      for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
          triangle(pt(i, j), pt(i, j + 1), pt(i + 1, j + 1));
          triangle(pt(i, j), pt(i + 1, j + 1), pt(i + 1, j));
        }
      }
      break;
    }

    case KitV3Pattern::waves: {
      const int n = waveCount();
      // Each wave is filled down to 290 and the next one covers its lower part, leaving a band
      // between two crests.
      for (int i = 0; i < n; ++i) {
        QPainterPath path;
        path.moveTo(-40, waveY(i, -40));
        for (int x = -36; x <= 280; x += 4) path.lineTo(x, waveY(i, x));
        path.lineTo(280, 290);
        path.lineTo(-40, 290);
        path.closeSubpath();
        out.append({path, cyc(i)});
      }
      break;
    }

    default:
      break;
  }
  return out;
}

}  // namespace qor
