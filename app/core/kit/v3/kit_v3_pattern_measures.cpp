/*
 * Answers what a pattern looks like at a point without painting anything: groundAt gives one
 * colour, busyAt says whether the art is too mixed there for one colour to stand for it, and
 * linesOver lists the colours of thin lines the first answer ignores. Each switches on the kit's
 * pattern and takes its geometry from the art's own helpers, such as shapes, brushStrokes and
 * hoopYs, so a changed constant in a painting routine may need the same change here. Points are in
 * design units with the garment's middle at x = 120 and y growing downwards. The methods are const
 * and need no order of calls.
 */
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// What the art shows at a point, for the marks painter. The answers follow
// the painted art closely but leave out fine detail on purpose (a hairline a
// mark may cover is not worth moving the mark for); the rules per pattern are
// fixed, because marks placed from them must land in the same place on every
// picture of the kit.

namespace qor {
namespace {

// Turned patterns measure from this pivot and then add its y of 133 back, so their band limits
// read as heights on an unturned kit.
const QPointF kBodyCentre(120, 133);
const QPointF kSashPivot(120, 129);

// The linear blend at t, taken into 0 to 1; a t that is not a number (from a
// point that is not one) gives the first colour.
QColor blend(const QColor& a, const QColor& b, double t) {
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  // Works on each channel alone, alpha too, and rounds to the nearest step: 10 to 20 at t = 0.25
  // is 12.5 and gives 13.
  const auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                mix(a.alpha(), b.alpha()));
}

// Both ends count as inside. A v that is not a number fails both comparisons, so such a point
// matches no band and falls through to the ground colour.
bool within(double v, double lo, double hi) {
  return lo <= v && v <= hi;
}

}  // namespace

QColor KitV3PatternArt::groundAt(QPointF point) const {
  const double s = kit_.scale();
  const double x = point.x();
  const double y = point.y();
  const double turnRad = kit_.angle() * std::numbers::pi / 180.0;
  const auto turnedY = [&](QPointF pivot) { return unrotate(point, pivot, turnRad).y(); };

  switch (kit_.pattern()) {
    case KitV3Pattern::fade: {
      const QPointF dir = fadeDir();
      // The fade runs 226.6 units along dir and starts half of that before the body centre, so the
      // centre itself reads as 113.3 / 226.6 = 0.5.
      const QPointF start = kBodyCentre - dir * 113.3;
      const QPointF rel = point - start;
      const double along = (rel.x() * dir.x() + rel.y() * dir.y()) / 226.6;
      // A point that is not a number reads as the start, never as an index.
      const double t = std::isnan(along) ? 0.0 : std::clamp(along, 0.0, 1.0);
      const QList<QColor> cols = fadeCols();
      const int n = int(cols.size());
      const double c = t * (n - 1);
      // The clamp to n - 2 keeps k + 1 inside the list at the far end: with three colours t = 1
      // gives c = 2, k is held at 1 and the blend at 1 yields the last colour. It relies on
      // fadeCols giving at least two.
      const int k = std::clamp(int(std::floor(c)), 0, n - 2);
      return blend(cols[k], cols[k + 1], c - k);
    }

    case KitV3Pattern::sash: {
      const double d = std::abs(turnedY(kSashPivot));
      if (d <= 17 * s) return primary();
      // The ground shows between the band and its edge line. At scale 1 the primary ends at 17,
      // the ground runs on to 20.5 and the second colour lies from there to 24.
      if (within(d, 17 * s + 3.5, 17 * s + 7)) return c2();
      return ground();
    }

    case KitV3Pattern::chevron: {
      // The band's upper edge is lowest at the middle, 84 at x = 120, and climbs 0.78 per unit to
      // either side, so at x = 20 it is at 6. The scale thickens the band but leaves this edge
      // where it is.
      const double v = 84 - 0.78 * std::abs(x - 120);
      const double b = v + 30 * s;
      if (within(y, v, b)) return primary();
      if (within(y, b + 5, b + 11)) return c2();
      const double w = 214 - 0.78 * std::abs(x - 120);
      if (within(y, w, w + 8)) return primary();
      return ground();
    }

    case KitV3Pattern::splash:
    case KitV3Pattern::panels:
    case KitV3Pattern::camo:
    case KitV3Pattern::polygons:
    case KitV3Pattern::waves: {
      const QList<Shape>& list = shapes();
      // Searched from the back because later shapes are painted over earlier ones: the first hit
      // is the one on top.
      for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (it->path.contains(point)) return it->color;
      return ground();
    }

    case KitV3Pattern::halftone: {
      // Dots are averaged into a flat tint. The factor 1.7 makes the tint reach the full colour at
      // a coverage of about 0.59, well before the dots close up.
      QColor c = blend(ground(), primary(), std::min(1.0, 1.7 * halftoneCov(true, y)));
      if (kit_.colors().size() >= 3) c = blend(c, c2(), std::min(1.0, 1.7 * halftoneCov(false, y)));
      return c;
    }

    case KitV3Pattern::stripes: {
      // Height as a share of the 206 units from 30 to 236, so the pivot sits at 103 / 206 = 0.5.
      // The last stripe below has no lower limit.
      const double f = (turnedY(kBodyCentre) + 133 - 30) / 206;
      if (within(f, 0.47, 0.585) || within(f, 0.665, 0.68) || f >= 0.88) return primary();
      if (within(f, 0.61, 0.64) || within(f, 0.83, 0.86)) return c2();
      return ground();
    }

    case KitV3Pattern::rainbow: {
      const double yt = turnedY(kBodyCentre) + 133;
      // Six bands of 3.4 fill the 20.4 units: yt = 135 gives 7 / 3.4 = 2.06 and so index 2. The
      // clamp covers rounding just under 148.4.
      if (128 <= yt && yt < 148.4) return spectrum()[std::clamp(int(std::floor((yt - 128) / 3.4)), 0, 5)];
      if (within(yt, 124.4, 126.4) || within(yt, 150, 152)) return primary();
      return ground();
    }

    case KitV3Pattern::hoops: {
      const QList<double> ys = hoopYs();
      for (qsizetype i = 0; i < ys.size(); ++i)
        if (std::abs(y - ys[i]) <= 4.5 * s) return i % 2 == 0 ? primary() : c2();
      return ground();
    }

    case KitV3Pattern::brush: {
      const QList<BrushStroke> strokes = brushStrokes();
      // The last stroke lies on top, so it is asked first. The stroke counts as a straight solid
      // bar; the bend and gaps of its bristles are left out.
      for (auto it = strokes.crbegin(); it != strokes.crend(); ++it)
        if (std::abs(y - (it->y + it->slope * (x - 120))) <= it->width / 2) return it->color;
      return ground();
    }

    case KitV3Pattern::scales: {
      const double top = scalesTop();
      // The scales begin 9 units times the scale above top, and the clamp keeps that strip in the
      // second colour before the blend towards the primary at y = 270.
      if (y >= top - 9 * s) return blend(c2(), primary(), std::clamp((y - top) / (270 - top), 0.0, 1.0));
      return ground();
    }

    case KitV3Pattern::pixel:
      return blend(ground(), primary(), pixelProb(y));

    case KitV3Pattern::halves:
      if (std::abs(x - 120) <= 1.5) return c2();
      return x > 120 ? primary() : ground();

    case KitV3Pattern::sidePanels:
      if (y < 96) return ground();
      // The right side is tested by mirroring x about 120, so one edge function serves both
      // panels.
      if (x <= sideEdge(y) || 240 - x <= sideEdge(y)) return primary();
      return ground();

    case KitV3Pattern::chestBand: {
      const double d = std::abs(y - 112);
      if (d <= 17 * s) return primary();
      if (within(d, 17 * s + 2.5, 17 * s + 5)) return c2();
      return ground();
    }

    case KitV3Pattern::sashPin:
      return std::abs(turnedY(kSashPivot)) <= 15 * s ? primary() : ground();

    case KitV3Pattern::retro: {
      const double yt = turnedY(kBodyCentre) + 133;
      for (const RetroBand& b : retroBands())
        if (within(yt, b.from, b.to)) return b.color;
      return ground();
    }

    // The detail of these is told elsewhere: linesOver names the line colours of pinstripes,
    // contours, speed, map and marble, and busyAt reports plaid, houndstooth and tiedye. Stars and
    // plain count as bare ground throughout.
    case KitV3Pattern::plain:
    case KitV3Pattern::pinstripes:
    case KitV3Pattern::contours:
    case KitV3Pattern::plaid:
    case KitV3Pattern::houndstooth:
    case KitV3Pattern::speed:
    case KitV3Pattern::marble:
    case KitV3Pattern::tiedye:
    case KitV3Pattern::stars:
    case KitV3Pattern::map:
      return ground();
  }
  // The switch has no default, so a pattern added without a case of its own ends here and reads as
  // bare ground.
  return ground();
}

bool KitV3PatternArt::busyAt(QPointF point) const {
  const double y = point.y();
  // Open at both ends, unlike within. Coverage close to 0 or to 1 is nearly flat colour, so only
  // the mixed range between the limits counts as busy.
  const auto between = [](double v, double lo, double hi) { return lo < v && v < hi; };
  switch (kit_.pattern()) {
    case KitV3Pattern::plaid:
    case KitV3Pattern::houndstooth:
    case KitV3Pattern::tiedye:
      return true;
    case KitV3Pattern::halftone:
      return between(halftoneCov(true, y), 0.06, 0.9) ||
             (kit_.colors().size() >= 3 && between(halftoneCov(false, y), 0.06, 0.9));
    case KitV3Pattern::pixel:
      return between(pixelProb(y), 0.05, 0.95);
    case KitV3Pattern::scales:
      return y >= scalesTop() - 9 * kit_.scale();
    case KitV3Pattern::brush:
      // Compares colours, not shapes: a stroke in the ground's own colour does not make the point
      // busy.
      return groundAt(point) != ground();
    default:
      return false;
  }
}

QList<QColor> KitV3PatternArt::linesOver() const {
  switch (kit_.pattern()) {
    case KitV3Pattern::pinstripes:
    case KitV3Pattern::contours:
    case KitV3Pattern::speed:
    case KitV3Pattern::map:
      return {primary(), c2()};
    case KitV3Pattern::marble:
      return {c2()};
    case KitV3Pattern::sashPin:
      // The thin line is reported as it looks over the ground, 55 parts in 100 of the second
      // colour, not as the pure colour.
      return {blend(ground(), c2(), 0.55)};
    default:
      return {};
  }
}

}  // namespace qor
