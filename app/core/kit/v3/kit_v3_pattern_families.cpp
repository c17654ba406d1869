/*
 * Paints any pattern of a kit onto a canvas, and works out the positions, bands and coverages that
 * such a painting rests on. paint() lays down the ground, then branches on the pattern: some are
 * drawn in place from the small geometry helpers, some come from the cached shape list, and the
 * rest go to their own paint routines. Turned patterns draw relative to a pivot, so design-frame
 * heights have the pivot's height subtracted first. The geometry accessors are pure functions of
 * the kit, so a caller that measures the art gets the same numbers the painter used.
 */
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

// The dispatch of every pattern, the fixed-geometry patterns and the
// geometry that painting and measures share.
//
// Every loop here steps by a positive amount that follows from the kit's
// scale; the painter holds the sanitised kit (scale at least 0.5), so each
// loop has a small fixed bound. Positions are computed from an integer
// counter rather than summed, so the last element does not drift.

namespace qor {
namespace {

constexpr double kPi = std::numbers::pi;
// Holds the same rectangle as kitv3art::kOverdraw in the internal header; a change to one has to
// be made in the other.
const QRectF kOverdraw(QPointF(-40, -40), QPointF(280, 290));
// The middle of the body (56, 30)-(184, 236). This is where the 133 subtracted inside the turned
// patterns comes from.
const QPointF kBodyCentre(120, 133);
const QPointF kSashPivot(120, 129);
// Turned art runs this far either way from its pivot, which reaches every
// corner of the overdraw rectangle at any angle.
constexpr double kTurnedReach = 300;

QColor withOpacity(QColor c, double opacity) {
  // Scales the alpha the colour already has rather than replacing it.
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

// The linear blend at t, taken into 0 to 1; a t that is not a number (from a
// point that is not one) gives the first colour.
QColor blend(const QColor& a, const QColor& b, double t) {
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  const auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                mix(a.alpha(), b.alpha()));
}

// A band across the whole turned frame, between two heights.
QRectF turnedBand(double from, double to) {
  return QRectF(QPointF(-kTurnedReach, from), QPointF(kTurnedReach, to));
}

// Takes design-frame heights as they are; only turnedBand() expects heights relative to a pivot.
QRectF rowBand(double from, double to) {
  return QRectF(QPointF(kOverdraw.left(), from), QPointF(kOverdraw.right(), to));
}

QRectF columnBand(double from, double to) {
  return QRectF(QPointF(from, kOverdraw.top()), QPointF(to, kOverdraw.bottom()));
}

// The n-th position of a run that starts at `first` and steps by `step`
// while it stays below `limit`; calls fn(index, position) for each.
template <class Fn>
void stepWhileBelow(double first, double step, double limit, Fn&& fn) {
  for (int i = 0;; ++i) {
    const double v = first + i * step;
    // Written as a negated comparison so that a NaN ends the loop as well. The step must be
    // positive: from -40 by 44 below 280 gives eight positions, the last at 268.
    if (!(v < limit)) break;
    fn(i, v);
  }
}

// The V of a chevron: both arms fall 0.78 units per unit away from x 120.
QPolygonF vee(double y, double h) {
  // 124.8 is 160 * 0.78, the drop over the 160 units from the centre line to either edge. The
  // height h is measured vertically, not across the arm.
  constexpr double fall = 124.8;
  return QPolygonF({QPointF(-40, y - fall), QPointF(120, y), QPointF(280, y - fall), QPointF(280, y - fall + h),
                    QPointF(120, y + h), QPointF(-40, y - fall + h)});
}

// The part of a polygon inside an axis-aligned rectangle (Sutherland and
// Hodgman; the polygons here are convex, so the result is exact).
QPolygonF clipToRect(const QPolygonF& in, const QRectF& r) {
  QPolygonF poly = in;
  // Cuts by one edge and replaces the polygon with the result, so the four calls below work on
  // each other's output. An empty polygon skips the loop, and the modulo with it.
  const auto clipEdge = [&poly](auto inside, auto cross) {
    QPolygonF out;
    for (qsizetype i = 0; i < poly.size(); ++i) {
      const QPointF a = poly[i];
      const QPointF b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a);
      const bool ib = inside(b);
      if (ia) out << a;
      // A crossing is computed only when the two ends lie on different sides, so the divisors in
      // atX and atY cannot be zero.
      if (ia != ib) out << cross(a, b);
    }
    poly = out;
  };
  const auto atX = [](QPointF a, QPointF b, double x) {
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
  };
  const auto atY = [](QPointF a, QPointF b, double y) {
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
  };
  clipEdge([&](QPointF p) { return p.x() >= r.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.left()); });
  clipEdge([&](QPointF p) { return p.x() <= r.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.right()); });
  clipEdge([&](QPointF p) { return p.y() >= r.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.top()); });
  clipEdge([&](QPointF p) { return p.y() <= r.bottom(); },
           [&](QPointF a, QPointF b) { return atY(a, b, r.bottom()); });
  return poly;
}

// The outline of a straight stroke of the given width with square caps.
QPolygonF strokeOutline(QPointF a, QPointF b, double width) {
  // The two ends must differ, since the direction is divided by the length. From (0, 0) to (10, 0)
  // with width 2 the corners are (-1, 1), (11, 1), (11, -1) and (-1, -1): each end reaches out by
  // half the width.
  const QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len * (width / 2);
  const QPointF n(-u.y(), u.x());
  return QPolygonF({a - u + n, b + u + n, b + u - n, a - u - n});
}

// The hatching of one houndstooth square with its corner at the origin: five
// falling lines clipped to the square, as one filled area so a kit paints it
// with a single fill per square.
QPainterPath houndstoothHatch(double d, double lineWidth) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const QRectF square(0, 0, d, d);
  for (int k = 0; k <= 4; ++k) {
    const QPointF from(k * d / 2 - d, d);
    const QPointF to(k * d / 2 + d, -d);
    const QPolygonF clipped = clipToRect(strokeOutline(from, to, lineWidth), square);
    // Fewer than three corners enclose no area.
    if (clipped.size() < 3) continue;
    path.addPolygon(clipped);
    path.closeSubpath();
  }
  return path;
}

double radians(int degrees) {
  return degrees * kPi / 180.0;
}

}  // namespace

// Every case must leave the switch by `break`, not `return`: the restore at the end undoes the
// pens, brushes and turns set on the way.
void KitV3PatternArt::paint(QPainter& p, bool tiny) const {
  p.save();
  p.setPen(Qt::NoPen);
  p.fillRect(kOverdraw, kitFill(ground()));

  const double s = kit_.scale();
  const bool fourColours = kit_.colors().size() >= 4;
  const auto fill = [&p](const QRectF& r, const QColor& c) { p.fillRect(r, kitFill(c)); };
  const auto fillPolygon = [&p](const QPolygonF& poly, const QColor& c) {
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    p.fillPath(path, kitFill(c));
  };
  const auto turned = [&p](QPointF pivot, double rad, const std::function<void(QPainter&)>& step) {
    rotated(p, pivot, step, rad);
  };

  switch (kit_.pattern()) {
    case KitV3Pattern::plain:
      break;

    case KitV3Pattern::fade: {
      const QPointF dir = fadeDir();
      const QList<QColor> cols = fadeCols();
      // The axis runs 113.3 units either way from the body centre. At angle 0 the colours go from
      // y 19.7 to 246.3, and beyond that the end colours continue.
      QLinearGradient g(kBodyCentre - dir * 113.3, kBodyCentre + dir * 113.3);
      // fadeCols() holds at least two colours, so the divisor is never zero; three colours sit at
      // 0, 0.5 and 1.
      for (qsizetype j = 0; j < cols.size(); ++j) g.setColorAt(double(j) / double(cols.size() - 1), cols[j]);
      p.fillRect(kOverdraw, QBrush(g));
      if (fourColours) {
        p.setPen(QPen(withOpacity(c3(), 0.22), 1.4, Qt::SolidLine, Qt::FlatCap));
        for (int j = 0; j < 14; ++j) p.drawLine(QPointF(-20, 190 + 7 * j), QPointF(260, 110 + 7 * j));
      }
      break;
    }

    case KitV3Pattern::sash:
      turned(kSashPivot, radians(kit_.angle()), [&](QPainter& q) {
        // At scale 1 the sash covers -17 to 17 around the pivot, and the piping 20.5 to 24 on both
        // sides. The 3.5 gap and the piping width do not scale.
        q.fillRect(turnedBand(-17 * s, 17 * s), kitFill(primary()));
        q.fillRect(turnedBand(-17 * s - 7, -17 * s - 3.5), kitFill(c2()));
        q.fillRect(turnedBand(17 * s + 3.5, 17 * s + 7), kitFill(c2()));
        if (fourColours) q.fillRect(turnedBand(-1.2, 1.2), kitFill(c3()));
      });
      break;

    case KitV3Pattern::chevron: {
      // The lower edge of the main V on the centre line, from which the thin ones are hung. At
      // scale 1 it is 114, so c2 covers 119 to 125 and c3 129 to 131.5.
      const double b = 84 + 30 * s;
      fillPolygon(vee(84, 30 * s), primary());
      fillPolygon(vee(b + 5, 6), c2());
      if (fourColours) fillPolygon(vee(b + 15, 2.5), c3());
      fillPolygon(vee(214, 8), primary());
      break;
    }

    case KitV3Pattern::halftone: {
      const auto layer = [&](const QColor& colour, bool primaryLayer) {
        // The smallest level of detail uses a wider grid and so fewer dots: at scale 1 it tests 45
        // by 45 positions instead of 71 by 71.
        const double pitch = (tiny ? 10 : 6.4) * s;
        const int m = int(std::ceil(220 / pitch));
        const QBrush brush = kitFill(colour);
        turned(QPointF(120, 125), kPi / 4, [&](QPainter& q) {
          q.setPen(Qt::NoPen);
          q.setBrush(brush);
          for (int i = -m; i <= m; ++i) {
            for (int j = -m; j <= m; ++j) {
              // The dot is drawn in the turned frame, but its coverage depends on the upright
              // height. These lines apply the 45 degree turn by hand (0.70711 is its cosine) to
              // find where the dot lands.
              const double x = 120 + (i - j) * pitch * 0.70711;
              const double y = 125 + (i + j) * pitch * 0.70711;
              if (std::abs(x - 120) > 150 || y < -30 || y > 280) continue;
              const double c = halftoneCov(primaryLayer, y);
              if (c <= 0.02) continue;
              // At full coverage the radius is 0.74 of the pitch, more than the 0.707 from a dot
              // to the middle of its cell, so the dots close up into solid colour.
              const double r = 0.74 * pitch * c;
              q.drawEllipse(QPointF(i * pitch, j * pitch), r, r);
            }
          }
        });
      };
      layer(primary(), true);
      if (kit_.colors().size() >= 3) layer(c2(), false);
      break;
    }

    case KitV3Pattern::stripes:
      turned(kBodyCentre, radians(kit_.angle()), [&](QPainter& q) {
        const auto band = [&](double f1, double f2, const QColor& c) {
          // f1 and f2 are fractions of the body height, 0 at y 30 and 1 at 236, made relative to
          // the pivot. 0.5 falls on the pivot itself, and 0.47 to 0.585 becomes -6.18 to 17.51.
          q.fillRect(turnedBand(30 + 206 * f1 - 133, 30 + 206 * f2 - 133), kitFill(c));
        };
        band(0.47, 0.585, primary());
        band(0.61, 0.64, c2());
        band(0.665, 0.68, primary());
        band(0.83, 0.86, c2());
        band(0.88, 1.6, primary());
      });
      break;

    case KitV3Pattern::rainbow:
      turned(kBodyCentre, radians(kit_.angle()), [&](QPainter& q) {
        const double y0 = 128 - 133;
        const QList<QColor>& colours = spectrum();
        // Six bands of 3.4 make the 20.4 used below. The count has to match the length of
        // spectrum().
        for (int i = 0; i < 6; ++i) q.fillRect(turnedBand(y0 + 3.4 * i, y0 + 3.4 * (i + 1)), colours[i]);
        q.fillRect(turnedBand(y0 - 3.6, y0 - 1.6), primary());
        q.fillRect(turnedBand(y0 + 20.4 + 1.6, y0 + 20.4 + 3.6), primary());
      });
      break;

    case KitV3Pattern::pinstripes:
      turned(kBodyCentre, radians(kit_.angle()), [&](QPainter& q) {
        const double step = 9 * s;
        for (int i = 0;; ++i) {
          const double x = -kTurnedReach + i * step;
          if (x > kTurnedReach) break;
          // Every third line is c2, starting with the third. At scale 1 the loop draws 67 lines.
          q.setPen(QPen(i % 3 == 2 ? c2() : primary(), 1.3, Qt::SolidLine, Qt::FlatCap));
          q.drawLine(QPointF(x, -kTurnedReach), QPointF(x, kTurnedReach));
        }
      });
      break;

    case KitV3Pattern::hoops: {
      const QList<double> ys = hoopYs();
      for (qsizetype i = 0; i < ys.size(); ++i)
        fill(rowBand(ys[i] - 4.5 * s, ys[i] + 4.5 * s), i % 2 == 0 ? primary() : c2());
      break;
    }

    case KitV3Pattern::plaid: {
      const double h = 44 * s;
      const double w = 14 * s;
      // Bands of one direction never overlap one another (w < h, and the fine
      // strips lie apart), so each set is one fill; the crossings of the two
      // directions still show darker, as two translucent layers.
      const QColor wash = withOpacity(primary(), 0.55);
      const QColor fine = withOpacity(c3(), 0.8);
      QPainterPath washColumns, washRows, c2Columns, c2Rows, c3Columns, c3Rows;
      stepWhileBelow(-40, h, 280, [&](int, double v) {
        washColumns.addRect(columnBand(v, v + w));
        c2Columns.addRect(columnBand(v + 0.55 * h, v + 0.55 * h + 1.6));
        c3Columns.addRect(columnBand(v + 0.78 * h, v + 0.78 * h + 1));
      });
      stepWhileBelow(-40, h, 290, [&](int, double v) {
        washRows.addRect(rowBand(v, v + w));
        c2Rows.addRect(rowBand(v + 0.55 * h, v + 0.55 * h + 1.6));
        c3Rows.addRect(rowBand(v + 0.78 * h, v + 0.78 * h + 1));
      });
      // The order decides the crossings: the washes lie lowest, then the fine columns, and the
      // fine rows go over those.
      p.fillPath(washColumns, wash);
      p.fillPath(washRows, wash);
      p.fillPath(c2Columns, c2());
      if (fourColours) p.fillPath(c3Columns, fine);
      p.fillPath(c2Rows, c2());
      if (fourColours) p.fillPath(c3Rows, fine);
      break;
    }

    case KitV3Pattern::houndstooth: {
      const double a = (tiny ? 20 : 14) * s;
      const double d = a / 2;
      const QBrush solid = kitFill(primary());
      const QPainterPath hatch = houndstoothHatch(d, 0.09 * a);
      stepWhileBelow(-40, a, 290, [&](int, double y) {
        stepWhileBelow(-40, a, 280, [&](int, double x) {
          // One tile has the solid square at its upper left and hatching at the upper right and
          // lower left; the lower right stays ground. The hatch outline is built once and only
          // moved from tile to tile.
          p.fillRect(QRectF(x, y, d, d), solid);
          p.fillPath(hatch.translated(x + d, y), primary());
          p.fillPath(hatch.translated(x, y + d), primary());
        });
      });
      break;
    }

    case KitV3Pattern::scales: {
      const double r = 9 * s;
      const double top = scalesTop();
      const QPen outline(ground(), 1.2);
      // Rows lie 0.85 r apart while the circles have radius r, so each row covers the lower part
      // of the one above. Going from top to bottom is what makes them look like scales.
      stepWhileBelow(top, 0.85 * r, 270, [&](int row, double y) {
        const QBrush brush = kitFill(blend(c2(), primary(), std::clamp((y - top) / (270 - top), 0.0, 1.0)));
        // Odd rows start one radius further right, half the spacing of 2 r, which places their
        // circles between those above.
        stepWhileBelow(-40 + (row % 2 == 1 ? r : 0), 2 * r, 280, [&](int, double x) {
          p.setPen(Qt::NoPen);
          p.setBrush(brush);
          p.drawEllipse(QPointF(x, y), r, r);
          p.setPen(outline);
          p.setBrush(Qt::NoBrush);
          p.drawEllipse(QPointF(x, y), r, r);
        });
      });
      break;
    }

    case KitV3Pattern::halves:
      fill(QRectF(QPointF(120, -40), QPointF(280, 290)), primary());
      // Painted after the right half so that it lies over the seam, 1.5 units to each side of x
      // 120.
      fill(QRectF(QPointF(118.5, -40), QPointF(121.5, 290)), c2());
      break;

    case KitV3Pattern::sidePanels: {
      QPainterPath panel(QPointF(-40, 96));
      QPainterPath piping(QPointF(sideEdge(96), 96));
      for (int y = 96; y <= 290; y += 6) {
        panel.lineTo(sideEdge(y), y);
        // The piping is 2.5 wide and centred 2.5 outside the panel edge, which leaves 1.25 units
        // of ground between the two.
        piping.lineTo(sideEdge(y) + 2.5, y);
      }
      panel.lineTo(-40, 290);
      panel.closeSubpath();
      // Sends x to 240 - x, a reflection about the centre line: an edge at 72 reappears at 168.
      const QTransform mirror(-1, 0, 0, 1, 240, 0);
      const QPen pipe(c2(), 2.5, Qt::SolidLine, Qt::FlatCap);
      for (const QTransform& side : {QTransform(), mirror}) {
        p.fillPath(side.map(panel), kitFill(primary()));
        p.strokePath(side.map(piping), pipe);
      }
      break;
    }

    case KitV3Pattern::chestBand: {
      const double b = 17 * s;
      fill(rowBand(112 - b, 112 + b), primary());
      fill(rowBand(112 - b - 5, 112 - b - 2.5), c2());
      fill(rowBand(112 + b + 2.5, 112 + b + 5), c2());
      break;
    }

    case KitV3Pattern::sashPin: {
      const QColor pin = withOpacity(c2(), 0.55);
      QPainterPath pins;
      // The pins stay upright whatever the angle; only the sash painted over them turns.
      stepWhileBelow(-40, 7, 280, [&](int, double v) { pins.addRect(columnBand(v, v + 1)); });
      p.fillPath(pins, pin);
      turned(kSashPivot, radians(kit_.angle()),
             [&](QPainter& q) { q.fillRect(turnedBand(-15 * s, 15 * s), kitFill(primary())); });
      break;
    }

    case KitV3Pattern::retro: {
      const QList<RetroBand> bands = retroBands();
      turned(kBodyCentre, radians(kit_.angle()), [&](QPainter& q) {
        // The bands come in design-frame heights, hence the shift by the pivot's 133.
        for (const RetroBand& b : bands) q.fillRect(turnedBand(b.from - 133, b.to - 133), kitFill(b.color));
      });
      break;
    }

    case KitV3Pattern::splash:
    case KitV3Pattern::panels:
    case KitV3Pattern::camo:
    case KitV3Pattern::waves:
      // List order is paint order: later shapes lie on top, which the waves and splashes depend
      // on.
      for (const Shape& shape : shapes()) p.fillPath(shape.path, kitFill(shape.color));
      break;
    case KitV3Pattern::polygons:
      // The triangles meet edge to edge: antialiased one by one, each shared
      // edge would let the ground show through as a faint line. A one-pixel
      // outline in the triangle's own paint closes the seams.
      for (const Shape& shape : shapes()) {
        const QBrush fill = kitFill(shape.color);
        QPen seam(fill, 1.0);
        // A cosmetic pen keeps its width in device pixels, so the seam stays one pixel wide at any
        // zoom.
        seam.setCosmetic(true);
        seam.setJoinStyle(Qt::MiterJoin);
        p.fillPath(shape.path, fill);
        p.strokePath(shape.path, seam);
      }
      break;

    case KitV3Pattern::contours:
      paintContours(p);
      break;
    case KitV3Pattern::brush:
      paintBrush(p);
      break;
    case KitV3Pattern::speed:
      paintSpeed(p);
      break;
    case KitV3Pattern::pixel:
      paintPixel(p);
      break;
    case KitV3Pattern::marble:
      paintMarble(p);
      break;
    case KitV3Pattern::tiedye:
      paintTiedye(p, tiny);
      break;
    case KitV3Pattern::stars:
      paintStars(p);
      break;
    case KitV3Pattern::map:
      paintMap(p);
      break;
  }
  p.restore();
}

const QList<QColor>& KitV3PatternArt::spectrum() {
  static const QList<QColor> colours{QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
                                     QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5), QColor(0x8E, 0x24, 0xAA)};
  return colours;
}

// A unit vector: angle 0 points down and 90 to the right.
QPointF KitV3PatternArt::fadeDir() const {
  const double a = radians(kit_.angle());
  return {std::sin(a), std::cos(a)};
}

QList<QColor> KitV3PatternArt::fadeCols() const {
  QList<QColor> out{ground(), primary()};
  if (kit_.colors().size() >= 3) out.append(kit_.colors()[2]);
  return out;
}

// Splits the 150 units from y 84 into n equal slots and returns their middles. Density 0.5 gives 5
// hoops, at 99, 129, 159, 189 and 219.
QList<double> KitV3PatternArt::hoopYs() const {
  const int n = roundCount(kit_.density() * 5) + 2;
  QList<double> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.append(84 + (i + 0.5) * 150.0 / n);
  return out;
}

// Widths scale but the gap of 3 does not. At scale 1 the bands are 127 to 141, 144 to 152, 155 to
// 160 and 163 to 165.5.
QList<KitV3PatternArt::RetroBand> KitV3PatternArt::retroBands() const {
  const double s = kit_.scale();
  const double widths[] = {14 * s, 8 * s, 5 * s, 2.5 * s};
  const QColor colours[] = {primary(), c2(), c3(), primary()};
  QList<RetroBand> out;
  double from = 127;
  for (int i = 0; i < 4; ++i) {
    out.append({from, from + widths[i], colours[i]});
    from += widths[i] + 3;
  }
  return out;
}

// More density lifts the first row: y 194.8 at density 0, 71.2 at density 1.
double KitV3PatternArt::scalesTop() const {
  return 236 - (0.2 + 0.6 * kit_.density()) * 206;
}

// The inner edge of the left panel, drifting one unit towards the centre for every 20 down. At y
// 100 it is 72 for scale 1 and 79 for scale 1.5.
double KitV3PatternArt::sideEdge(double y) const {
  return 72 + (y - 100) * 0.05 + (kit_.scale() - 1) * 14;
}

// A ramp down the body that starts higher as density grows. At density 0.5 it is 0 down to y 133,
// 0.5 at 174.2 and 1 from 215.4.
double KitV3PatternArt::pixelProb(double y) const {
  return std::clamp(((y - 30) / 206 - (0.85 - 0.7 * kit_.density())) / 0.4, 0.0, 1.0);
}

double KitV3PatternArt::halftoneCov(bool primaryLayer, double y) const {
  const double t = (y - 30) / 206;
  // The clamp has to come before the power, as a negative base with a fractional exponent gives
  // NaN. At density 0.5 coverage grows from y 116.5 to full at about 219.5.
  if (primaryLayer) return std::pow(std::clamp((t - (0.62 - 0.4 * kit_.density())) / 0.5, 0.0, 1.0), 1.25);
  // The second layer runs the other way and ignores density: nothing below y 75.3, growing
  // upwards.
  return std::pow(std::clamp((0.22 - t) / 0.3, 0.0, 1.0), 1.4);
}

}  // namespace qor
