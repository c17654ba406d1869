/*
 * Fills any path with a repeating two-layer pattern or a gradient, in a box centred on (48, 60).
 * lattice() turns a pattern and its tiling into cell sizes and a callback that adds one cell to
 * two paths. paint() clips to the target, works out which cells can reach its turned bounds,
 * collects them all in the two paths and fills each path once. Cells are built unturned around the
 * origin and the painter is rotated instead. Fade has no cells, so paint() finishes it before
 * asking for a lattice.
 */
#include "app/core/kit/kit_pattern_cells.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qor {

namespace {

// The last four arguments are edge offsets from the cell corner, not a width and height: x = 10, l
// = 2, r = 5 spans 12 to 15.
void rect(QPainterPath& p, double x, double y, double l, double t, double r, double b) {
  p.addRect(QRectF(QPointF(x + l, y + t), QPointF(x + r, y + b)));
}

void polygon(QPainterPath& p, double x, double y, std::initializer_list<QPointF> pts) {
  QPolygonF poly;
  for (const QPointF& q : pts) poly << QPointF(x + q.x(), y + q.y());
  p.addPolygon(poly);
  p.closeSubpath();
}

// The double modulo brings negative angles into 0 to 359 before converting: -90 becomes 270.
double normalisedRadians(int angle) {
  return (((angle % 360) + 360) % 360) * M_PI / 180;
}

}  // namespace

// The tiling divides the cell edge, so larger values give smaller cells: 1 gives 11.52 and 2 gives
// 5.76. It must not be zero; paint() clamps it first. Each case changes only what differs from a
// square, unshifted cell. The callbacks capture by value because they outlive this call.
KitPatternCells::Lattice KitPatternCells::lattice(KitPattern pattern, double t) {
  const double a = 11.52 / t;
  const double c = a / 2;
  Lattice L{a, a, 0, {}, false};
  using P = QPainterPath;
  switch (pattern) {
    case KitPattern::checky:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        rect(A, x, y, 0, 0, c, c);
        rect(A, x, y, c, c, a, a);
        rect(B, x, y, c, 0, a, c);
        rect(B, x, y, 0, c, c, a);
      };
      break;
    case KitPattern::chequered:
      L.rowHeight = c;
      // A quarter cell is half of one check, so odd rows sit like bricks: at tiling 1 the checks
      // are 5.76 wide and move by 2.88.
      L.rowShift = a / 4;
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        rect(A, x, y, 0, 0, c, c);
        rect(B, x, y, c, 0, a, c);
      };
      break;
    case KitPattern::stripes:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        rect(A, x, y, 0, 0, c, a);
        rect(B, x, y, c, 0, a, a);
      };
      break;
    case KitPattern::pinstripes:
      L.cellWidth = 8.64 / t;
      // The line keeps its width of 1.728 at every tiling while the spacing changes: 8.64 at
      // tiling 1, 2.88 at tiling 3.
      L.buildCell = [a](double x, double y, int, int, P& A, P&) { rect(A, x, y, 0, 0, 1.728, a); };
      break;
    case KitPattern::lozenges:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        // The diamond touches the middle of each cell edge and the four corner triangles take the
        // rest, so the two layers cover the whole cell.
        polygon(A, x, y, {{c, 0}, {a, c}, {c, a}, {0, c}});
        polygon(B, x, y, {{0, 0}, {c, 0}, {0, c}});
        polygon(B, x, y, {{a, 0}, {a, c}, {c, 0}});
        polygon(B, x, y, {{a, a}, {c, a}, {a, c}});
        polygon(B, x, y, {{0, a}, {0, c}, {c, a}});
      };
      break;
    case KitPattern::zigzag:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P&) {
        // The band starts and ends at the same height, so neighbouring cells join into one line.
        polygon(A, x, y, {{0, 0}, {c, c}, {a, 0}, {a, 0.2 * a}, {c, c + 0.2 * a}, {0, 0.2 * a}});
      };
      break;
    case KitPattern::polka:
      L.rowShift = c;
      L.buildCell = [a, c](double x, double y, int, int, P& A, P&) {
        A.addEllipse(QPointF(x + c, y + c), 0.2 * a, 0.2 * a);
      };
      break;
    case KitPattern::scales:
      L.rowHeight = c;
      L.rowShift = c;
      // The rim in B lies inside the half disc in A, so A would hide it if it were filled last.
      L.secondOnTop = true;
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        const QRectF outer(x, y - c, 2 * c, 2 * c);
        A.moveTo(x + 2 * c, y);
        A.arcTo(outer, 0, -180);
        A.closeSubpath();
        const double ri = c - 0.09 * a;
        const QRectF inner(x + c - ri, y - ri, 2 * ri, 2 * ri);
        B.moveTo(x + 2 * c, y);
        B.arcTo(outer, 0, -180);
        B.lineTo(x + c - ri, y);
        // The inner arc runs back against the outer one, so the outline encloses just a rim 0.09
        // of the cell edge thick.
        B.arcTo(inner, 180, 180);
        B.closeSubpath();
      };
      break;
    case KitPattern::waves:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P&) {
        QPolygonF poly;
        // One full sine period spans the cell, so both ends meet the neighbours at equal height.
        // The second loop walks back 0.15 of the edge lower to close the band.
        for (int i = 0; i <= 10; ++i) poly << QPointF(x + a * i / 10, y + c + 0.2 * a * std::sin(2 * M_PI * i / 10));
        for (int i = 10; i >= 0; --i)
          poly << QPointF(x + a * i / 10, y + c + 0.2 * a * std::sin(2 * M_PI * i / 10) + 0.15 * a);
        A.addPolygon(poly);
        A.closeSubpath();
      };
      break;
    case KitPattern::hexmesh: {
      // A hexagon standing on a corner with width a has radius a / sqrt(3). Rows 1.5 radii apart,
      // shifted by half a width, interlock as a honeycomb.
      const double r = a / std::sqrt(3.0);
      L.rowHeight = 1.5 * r;
      L.rowShift = c;
      L.buildCell = [a, c, r](double x, double y, int, int, P& A, P&) {
        const QPointF centre(x + c, y + r);
        auto hexagon = [&](double radius, bool reverse) {
          QPolygonF poly;
          for (int k = 0; k < 6; ++k) {
            const int i = reverse ? 5 - k : k;
            const double ang = i * M_PI / 3 - M_PI / 2;
            poly << centre + QPointF(radius * std::cos(ang), radius * std::sin(ang));
          }
          A.addPolygon(poly);
          A.closeSubpath();
        };
        hexagon(r, false);
        // Winding in reverse makes the inner hexagon a hole under the winding fill rule; in the
        // same direction the cell would be solid. The cosine converts wall thickness, measured
        // across a side, to a corner radius.
        hexagon(r - 0.08 * a / std::cos(M_PI / 6), true);
      };
      break;
    }
    case KitPattern::crenellated:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        rect(A, x, y, 0, c, a, a);
        rect(A, x, y, 0, 0, c, c);
        rect(B, x, y, c, 0, a, c);
      };
      break;
    case KitPattern::camo: {
      L.cellWidth = 2 * a;
      L.rowHeight = 2 * a;
      const double S = 2 * a;
      L.buildCell = [S](double x, double y, int row, int col, P& A, P& B) {
        static const double sets[2][4][4] = {
            {{0.22, 0.3, 0.24, 0.14}, {0.7, 0.74, 0.22, 0.16}, {0.68, 0.24, 0.18, 0.12}, {0.24, 0.78, 0.16, 0.12}},
            {{0.3, 0.68, 0.22, 0.16}, {0.76, 0.28, 0.2, 0.12}, {0.3, 0.2, 0.16, 0.1}, {0.74, 0.76, 0.18, 0.12}}};
        // Alternates the two blob sets like a chessboard. Rows and columns can be negative, where
        // % may give -1, hence the added 2.
        const int set = ((row + col) % 2 + 2) % 2;
        for (int i = 0; i < 4; ++i) {
          const double* b = sets[set][i];
          // Each entry holds centre x, centre y, half width and half height as fractions of the
          // cell. The first spans -0.02 to 0.46 across, so it reaches slightly into the neighbour.
          const QRectF box(x + (b[0] - b[2]) * S, y + (b[1] - b[3]) * S, 2 * b[2] * S, 2 * b[3] * S);
          (i < 2 ? A : B).addRoundedRect(box, b[3] * S, b[3] * S);
        }
      };
      break;
    }
    case KitPattern::carbon:
      L.buildCell = [a, c](double x, double y, int, int, P& A, P& B) {
        const double s = c / 6;
        rect(B, x, y, c, 0, a, c);
        rect(B, x, y, 0, c, c, a);
        for (int i = 0; i < 3; ++i) {
          // Centres three strips at 1/6, 3/6 and 5/6 of the half cell: with c = 6 they start at
          // 0.5, 2.5 and 4.5 and are 1 thick.
          const double e = (2 * i + 1) * c / 6 - s / 2;
          rect(A, x, y, 0, e, c, e + s);
          rect(A, x, y, c, c + e, a, c + e + s);
          rect(A, x, y, c + e, 0, c + e + s, c);
          rect(A, x, y, e, c, e + s, a);
        }
      };
      break;
    case KitPattern::fade:
      throw std::invalid_argument("fade is not tiled");
  }
  return L;
}

void KitPatternCells::paint(QPainter& p, const QPainterPath& path, KitPattern pattern, const QColor& colour,
                            const std::optional<QColor>& second, int angle, double opacity, double tiling) {
  const double o = std::clamp(opacity, 0.0, 1.0);
  QColor first = colour;
  first.setAlphaF(colour.alphaF() * o);
  p.save();
  p.setClipPath(path, Qt::IntersectClip);
  const double th = normalisedRadians(angle);
  const QRectF bounds = path.boundingRect();
  if (pattern == KitPattern::fade) {
    // The gradient runs along the angle through the box centre: 0 goes from the bottom (48, 120)
    // to the top, 90 from the left edge to the right.
    QLinearGradient g(QPointF(48 - 48 * std::sin(th), 60 + 60 * std::cos(th)),
                      QPointF(48 + 48 * std::sin(th), 60 - 60 * std::cos(th)));
    QColor clear = first;
    clear.setAlpha(0);
    g.setColorAt(0, clear);
    g.setColorAt(1, first);
    p.fillRect(bounds, g);
    p.restore();
    return;
  }
  const Lattice L = lattice(pattern, std::clamp(tiling, 0.5, 3.0));
  double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
  // Turns the corners of the bounds back by the angle, which gives the range to cover in the
  // unturned cell space.
  const double c = std::cos(-th), n = std::sin(-th);
  for (QPointF q : {bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft()}) {
    const double x = q.x() - 48, y = q.y() - 60;
    const double u = c * x - n * y, v = n * x + c * y;
    minU = std::min(minU, u), maxU = std::max(maxU, u), minV = std::min(minV, v), maxV = std::max(maxV, v);
  }
  QPainterPath A, B;
  // Overlapping cells must merge; an odd-even rule would cut holes where they overlap.
  A.setFillRule(Qt::WindingFill);
  B.setFillRule(Qt::WindingFill);
  const int j0 = int(std::floor(minV / L.rowHeight)) - 1, j1 = int(std::ceil(maxV / L.rowHeight)) + 1;
  // The spare columns on the left fill the gap that odd rows leave there when they shift right.
  const int k0 = int(std::floor(minU / L.cellWidth)) - 2, k1 = int(std::ceil(maxU / L.cellWidth)) + 1;
  for (int j = j0; j <= j1; ++j)
    for (int k = k0; k <= k1; ++k)
      L.buildCell(k * L.cellWidth + ((j % 2 != 0) ? L.rowShift : 0), j * L.rowHeight, j, k, A, B);
  // The clip and bounds were taken before this, so they stay in box coordinates while the cells
  // turn about the centre.
  p.translate(48, 60);
  p.rotate(th * 180 / M_PI);
  std::optional<QColor> secondPaint;
  if (second && takesSecondColour(pattern)) {
    secondPaint = *second;
    secondPaint->setAlphaF(second->alphaF() * o);
  }
  p.setPen(Qt::NoPen);
  if (!L.secondOnTop) {
    if (secondPaint) p.fillPath(B, *secondPaint);
    p.fillPath(A, first);
  } else {
    p.fillPath(A, first);
    if (secondPaint) p.fillPath(B, *secondPaint);
  }
  p.restore();
}

}  // namespace qor
