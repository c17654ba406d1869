/*
 * Checks what KitV3PatternArt answers about its own art without painting it: the fill colour under
 * a point, whether the art there is too fine for a bare mark, and the colours of lines laid over
 * the fill. Table tests build a new art object from a row's pattern, colour count and options,
 * then compare its answer with a value worked out from the geometry. For shape lists and brush
 * strokes the expected answer is recomputed over a grid of points from the geometry the art object
 * itself hands out. The last test feeds points that are not numbers or lie far away.
 */
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "tests/app/core/kit/kit_v3_pattern_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qor {
namespace {

using test::colourDistance;
using test::colourText;
using test::mixed;
using test::patternC2;
using test::patternC3;
using test::patternGround;
using test::patternKit;
using test::patternPrimary;

// Same order as patternColours, so a kit of n colours holds the first n of these. With two colours
// the later roles fall back to P.
const QColor G = patternGround();
const QColor P = patternPrimary();
const QColor C2 = patternC2();
const QColor C3 = patternC3();

struct GroundRow {
  const char* what;
  KitV3Pattern pattern;
  int colours;
  KitV3Options options;
  QPointF point;
  QColor want;
};

// A mismatch is reported and the loop goes on, so one run lists all wrong rows. The tolerance of 1
// per channel absorbs the rounding of blended colours.
void expectGrounds(const QList<GroundRow>& rows) {
  for (const GroundRow& r : rows) {
    const QColor got = KitV3PatternArt(patternKit(r.pattern, r.colours, r.options)).groundAt(r.point);
    EXPECT_LE(colourDistance(got, r.want), 1)
        << r.what << " at " << r.point.x() << "," << r.point.y() << ": got " << colourText(got) << ", want "
        << colourText(r.want);
  }
}

TEST(KitV3PatternMeasures, GroundUnderAPoint) {
  // Density sets the number of hoops: seven at 1, two at 0. They share 150 units from y 84, so
  // hoop i of n is centred at 84 + (i + 0.5) * 150 / n. Two hoops give 121.5 and 196.5; the third
  // of seven lies near 137.6 and is P again, as the colours alternate.
  const KitV3Options dense{.density = 1};
  // For scales, density 0 puts the top row at y 194.8 and density 1 at 71.2. The colour runs from
  // C2 there to P at 270, so at 232.4 both mix equally. A radius of 9 explains the 8.99 and 9.1
  // rows.
  const KitV3Options sparse{.density = 0};
  // Pixel squares are scattered by chance, so the ground is reported as a blend weighted by their
  // probability, not as one square's colour. At y 174.2 that weight is one half, hence the even
  // mix of G and P.
  const double pixelHalf = 30 + 206 * (0.5 + 0.2);  // density 0.5: probability 0.5 at t 0.7
  const double sideAt200 = 72 + 100 * 0.05;
  // Fade stops are spread evenly over 226.6 units, from y 19.7 to 246.3. With three colours P sits
  // in the middle, so three quarters of the way, at 189.65, is half P and half C2. A fourth colour
  // adds no stop: y 133 still reads P. Thin lines and small motifs are left out of the ground, so
  // those patterns expect G.
  expectGrounds({
      {"halves: on the centre line", KitV3Pattern::halves, 3, {}, {120, 50}, C2},
      {"halves: right of the stripe", KitV3Pattern::halves, 3, {}, {121.6, 50}, P},
      {"halves: left of the stripe", KitV3Pattern::halves, 3, {}, {118.4, 50}, G},
      {"halves: stripe edge", KitV3Pattern::halves, 3, {}, {121.5, 50}, C2},
      {"fade: top of the frame", KitV3Pattern::fade, 3, {}, {120, -40}, G},
      {"fade: where it starts", KitV3Pattern::fade, 3, {}, {60, 19.7}, G},
      {"fade: where it ends", KitV3Pattern::fade, 3, {}, {60, 246.3}, C2},
      {"fade: below the end", KitV3Pattern::fade, 2, {}, {200, 290}, P},
      {"fade: middle stop of three", KitV3Pattern::fade, 4, {}, {10, 133}, P},
      {"fade: quarter of two", KitV3Pattern::fade, 2, {}, {10, 19.7 + 226.6 * 0.25}, mixed(G, P, 0.25)},
      {"fade: three quarters of three", KitV3Pattern::fade, 3, {}, {10, 19.7 + 226.6 * 0.75}, mixed(P, C2, 0.5)},
      {"fade: angle 90 runs left to right", KitV3Pattern::fade, 2, {.angle = 90}, {6.7 + 226.6 * 0.5, -30},
       mixed(G, P, 0.5)},
      {"chevron: first V at the centre", KitV3Pattern::chevron, 3, {}, {120, 100}, P},
      {"chevron: first V on an arm", KitV3Pattern::chevron, 3, {}, {20, 84 - 78 + 15}, P},
      {"chevron: the stripe", KitV3Pattern::chevron, 3, {}, {120, 84 + 30 + 8}, C2},
      {"chevron: between V and stripe", KitV3Pattern::chevron, 3, {}, {120, 84 + 30 + 2}, G},
      {"chevron: the third V is not reported", KitV3Pattern::chevron, 4, {}, {120, 84 + 30 + 16}, G},
      {"chevron: low V", KitV3Pattern::chevron, 3, {}, {200, 214 - 62.4 + 4}, P},
      {"chevron: scale widens the first V", KitV3Pattern::chevron, 3, {.scale = 2}, {120, 140}, P},
      {"halftone: bare shoulders with two colours", KitV3Pattern::halftone, 2, {}, {120, 40}, G},
      {"halftone: shoulders take the third colour", KitV3Pattern::halftone, 3, {}, {120, 30}, C2},
      {"halftone: full primary at the hem", KitV3Pattern::halftone, 2, dense, {120, 236}, P},
      {"hoops: first of two", KitV3Pattern::hoops, 3, sparse, {0, 121.5 + 4.5}, P},
      {"hoops: second of two", KitV3Pattern::hoops, 3, sparse, {0, 196.5 - 4.5}, C2},
      {"hoops: between", KitV3Pattern::hoops, 3, sparse, {0, 159}, G},
      {"hoops: just outside", KitV3Pattern::hoops, 3, sparse, {0, 121.5 + 4.6}, G},
      {"hoops: the third of seven", KitV3Pattern::hoops, 3, dense, {0, 84 + 2.5 * 150 / 7}, P},
      {"scales: above the top row", KitV3Pattern::scales, 3, dense, {120, 71.2 - 9.1}, G},
      {"scales: top row reaches up a radius", KitV3Pattern::scales, 3, dense, {120, 71.2 - 8.99}, C2},
      {"scales: lowest", KitV3Pattern::scales, 3, sparse, {120, 270}, P},
      {"scales: half way down", KitV3Pattern::scales, 3, sparse, {120, (194.8 + 270) / 2}, mixed(C2, P, 0.5)},
      {"pixel: empty above", KitV3Pattern::pixel, 2, {}, {120, 60}, G},
      {"pixel: half", KitV3Pattern::pixel, 2, {}, {120, pixelHalf}, mixed(G, P, 0.5)},
      {"pixel: full at the hem", KitV3Pattern::pixel, 2, dense, {120, 236}, P},
      {"side panels: above the panels", KitV3Pattern::sidePanels, 3, {}, {40, 95}, G},
      {"side panels: left panel", KitV3Pattern::sidePanels, 3, {}, {sideAt200, 200}, P},
      {"side panels: right panel", KitV3Pattern::sidePanels, 3, {}, {240 - sideAt200, 200}, P},
      {"side panels: middle", KitV3Pattern::sidePanels, 3, {}, {sideAt200 + 0.1, 200}, G},
      {"side panels: scale moves the edge", KitV3Pattern::sidePanels, 3, {.scale = 2}, {sideAt200 + 13, 200}, P},
      {"chest band: band", KitV3Pattern::chestBand, 3, {}, {120, 112 + 17}, P},
      {"chest band: gap", KitV3Pattern::chestBand, 3, {}, {120, 112 - 17 - 1}, G},
      {"chest band: stripe", KitV3Pattern::chestBand, 3, {}, {120, 112 - 17 - 2.5}, C2},
      {"chest band: outside", KitV3Pattern::chestBand, 3, {}, {120, 112 + 17 + 5.1}, G},
      {"plain", KitV3Pattern::plain, 4, {}, {120, 133}, G},
      {"pinstripes report only the ground", KitV3Pattern::pinstripes, 4, {}, {120, 133}, G},
      {"plaid reports only the ground", KitV3Pattern::plaid, 4, {}, {-40 + 0.55 * 44 + 0.8, 100}, G},
      {"houndstooth", KitV3Pattern::houndstooth, 4, {}, {-40 + 3, -40 + 3}, G},
      {"contours", KitV3Pattern::contours, 4, {}, {120, 133}, G},
      {"speed", KitV3Pattern::speed, 4, {}, {120, 133}, G},
      {"marble", KitV3Pattern::marble, 4, {}, {120, 133}, G},
      {"tiedye", KitV3Pattern::tiedye, 4, {}, {120, 140}, G},
      {"stars", KitV3Pattern::stars, 4, {}, {120, 133}, G},
      {"map", KitV3Pattern::map, 4, {}, {120, 133}, G},
      {"shape list with no shapes yet drawn", KitV3Pattern::waves, 3, {}, {120, -30}, G},
  });
}

// At angle 0 the turned frame is the page moved to the pivot.
TEST(KitV3PatternMeasures, GroundOfTurnedPatternsAtAngleZero) {
  // Half way down the body gives 103 - 103 = 0, the pivot at page y 133. Three quarters gives
  // 51.5, page y 184.5, which falls in a gap between stripes.
  const double f = 30 - 133;  // a body fraction f lies at 206 f + this in the turned frame
  // Rainbow colours are 3.4 units deep from y 128, so 2.5 steps down, at 136.5, is the middle of
  // the third. The sash reaches 17 to each side of y 129, then come a gap and an edge stripe that
  // ends at 24.
  expectGrounds({
      {"sash: band", KitV3Pattern::sash, 3, {}, {10, 129 + 17}, P},
      {"sash: gap", KitV3Pattern::sash, 3, {}, {10, 129 - 17 - 2}, G},
      {"sash: edge stripe", KitV3Pattern::sash, 3, {}, {10, 129 - 17 - 7}, C2},
      {"sash: centre line reads as primary", KitV3Pattern::sash, 4, {}, {10, 129}, P},
      {"sash: outside", KitV3Pattern::sash, 3, {}, {10, 129 + 24.1}, G},
      {"stripes: first band", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.5 + f}, P},
      {"stripes: second", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.62 + f}, C2},
      {"stripes: third", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.67 + f}, P},
      {"stripes: gap", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.75 + f}, G},
      {"stripes: fourth", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.85 + f}, C2},
      {"stripes: last band", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.9 + f}, P},
      {"stripes: beyond where the last band is painted", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 1.7 + f}, P},
      {"stripes: above", KitV3Pattern::stripes, 3, {}, {0, 133 + 206 * 0.4 + f}, G},
      {"rainbow: first colour", KitV3Pattern::rainbow, 2, {}, {0, 128}, KitV3PatternArt::spectrum()[0]},
      {"rainbow: last colour", KitV3Pattern::rainbow, 2, {}, {0, 148.3}, KitV3PatternArt::spectrum()[5]},
      {"rainbow: third colour", KitV3Pattern::rainbow, 2, {}, {0, 128 + 3.4 * 2.5}, KitV3PatternArt::spectrum()[2]},
      {"rainbow: upper line", KitV3Pattern::rainbow, 2, {}, {0, 125}, P},
      {"rainbow: lower line", KitV3Pattern::rainbow, 2, {}, {0, 151}, P},
      {"rainbow: between band and line", KitV3Pattern::rainbow, 2, {}, {0, 149}, G},
      {"sash and pinstripes: band", KitV3Pattern::sashPin, 3, {}, {0, 129 - 15}, P},
      {"sash and pinstripes: the pinstripes are lines", KitV3Pattern::sashPin, 3, {}, {-40.5, 129 + 16}, G},
      {"retro: first band", KitV3Pattern::retro, 4, {}, {0, 127}, P},
      {"retro: second band", KitV3Pattern::retro, 4, {}, {0, 148}, C2},
      {"retro: third band", KitV3Pattern::retro, 4, {}, {0, 157}, C3},
      {"retro: fourth band", KitV3Pattern::retro, 4, {}, {0, 163}, P},
      {"retro: gap", KitV3Pattern::retro, 4, {}, {0, 142.5}, G},
      {"retro: below", KitV3Pattern::retro, 4, {}, {0, 166}, G},
  });
}

TEST(KitV3PatternMeasures, GroundOfTurnedPatternsFollowsTheAngle) {
  // What counts is the distance across the bands after the turn. The retro point lies (-4.95,
  // 0.71) from the pivot (120, 133); at 45 degrees its distance is (4.95 + 0.71) * 0.70711, about
  // 4, so it must read as y 137 does at angle 0. At 180, y 53 reads as y 213 does unturned.
  expectGrounds({
      // At 90 the sash runs down the centre line.
      {"sash 90: band", KitV3Pattern::sash, 3, {.angle = 90}, {120 + 16, 0}, P},
      {"sash 90: stripe", KitV3Pattern::sash, 3, {.angle = 90}, {120 - 22, 250}, C2},
      {"sash 90: beside", KitV3Pattern::sash, 3, {.angle = 90}, {120 + 40, 129}, G},
      // At 180 the stripes run up from the body centre.
      {"stripes 180: last band at the top", KitV3Pattern::stripes, 3, {.angle = 180}, {0, 133 - 80}, P},
      {"stripes 180: nothing at the hem", KitV3Pattern::stripes, 3, {.angle = 180}, {0, 230}, G},
      {"rainbow 270: first colour", KitV3Pattern::rainbow, 2, {.angle = 270}, {120 - 5 + 0.1, 0},
       KitV3PatternArt::spectrum()[0]},
      {"rainbow 90: first colour", KitV3Pattern::rainbow, 2, {.angle = 90}, {120 + 5 - 0.1, 0},
       KitV3PatternArt::spectrum()[0]},
      {"retro 45: first band", KitV3Pattern::retro, 4, {.angle = 45}, {120 - 7 * 0.70711, 133 + 1 * 0.70711}, P},
      {"sash and pinstripes 30", KitV3Pattern::sashPin, 2, {.angle = 30}, {120 + 100, 129 + 100 * std::tan(0.5236)},
       P},
  });
}

TEST(KitV3PatternMeasures, GroundOfShapeListsIsTheLastShapeHit) {
  for (KitV3Pattern pattern :
       {KitV3Pattern::splash, KitV3Pattern::panels, KitV3Pattern::camo, KitV3Pattern::polygons, KitV3Pattern::waves}) {
    const KitV3PatternArt art(patternKit(pattern, 4, {.density = 0.8, .seed = 321}));
    const QList<KitV3PatternArt::Shape>* before = &art.shapes();
    // An empty list would let the grid pass with bare ground alone. Reporting and continuing still
    // checks the remaining patterns, where an ASSERT would end the whole test.
    if (before->isEmpty()) {
      ADD_FAILURE() << debugName(pattern).toStdString() << " has no shapes";
      continue;
    }
    int hits = 0;
    for (double y = -35; y < 290; y += 9) {
      for (double x = -35; x < 280; x += 9) {
        QColor want = G;
        // Later shapes are painted over earlier ones, so the loop has no break and keeps the last
        // colour whose path holds the point. Nothing is blended, which allows the exact comparison
        // below.
        for (const KitV3PatternArt::Shape& s : *before)
          if (s.path.contains(QPointF(x, y))) want = s.color;
        if (want != G) ++hits;
        EXPECT_EQ(art.groundAt({x, y}), want) << debugName(pattern).toStdString() << " " << x << "," << y;
      }
    }
    EXPECT_GT(hits, 0);
    // Built once and kept.
    EXPECT_EQ(&art.shapes(), before);
  }
}

TEST(KitV3PatternMeasures, BrushIsBusyOnAnyStrokeNotInTheGroundColour) {
  // Primary painted in the ground colour: the first stroke (and every third)
  // is invisible, the second and third are not.
  const KitV3 kit(KitV3Pattern::brush, {G, G, C2, C3}, P, {.density = 1, .seed = 9});
  const KitV3PatternArt art(kit);
  const QList<KitV3PatternArt::BrushStroke> strokes = art.brushStrokes();
  ASSERT_EQ(strokes.size(), 5);
  int onStroke = 0, offStroke = 0;
  for (double y = -40; y < 290; y += 1.7) {
    for (double x = -40; x < 280; x += 6.1) {
      // As with shapes, the last stroke hit is on top. A stroke's centre follows its slope from x
      // 120: with y 100, slope 0.1 and width 20, the centre at x 170 is 105 and the stroke covers
      // y 95 to 115, both ends included.
      std::optional<QColor> top;
      for (const KitV3PatternArt::BrushStroke& s : strokes)
        if (std::abs(y - (s.y + s.slope * (x - 120))) <= s.width / 2) top = s.color;
      const bool busy = art.busyAt({x, y});
      // The topmost stroke alone decides: a ground-coloured stroke over a coloured one reads as
      // quiet, and so does a point that no stroke reaches.
      EXPECT_EQ(busy, top.has_value() && *top != G) << x << "," << y;
      EXPECT_EQ(art.groundAt({x, y}), top.value_or(G)) << x << "," << y;
      (top ? onStroke : offStroke)++;
    }
  }
  // Both counters must have moved, or one half of the comparison above went untested.
  EXPECT_GT(onStroke, 0);
  EXPECT_GT(offStroke, 0);
}

struct BusyRow {
  const char* what;
  KitV3Pattern pattern;
  int colours;
  KitV3Options options;
  double y;
  bool busy;
};

TEST(KitV3PatternMeasures, BusyWhereTheArtIsTooFineForABareMark) {
  const KitV3Options dense{.density = 1};
  // Each y is written as 30 + 206 * t, t being the fraction down the body. Halftone at t 0.7 has
  // coverage (0.7 - 0.42) / 0.5 = 0.56, dots mixed with gaps, so it is busy. Pixel at t 0.89 has
  // probability (0.89 - 0.5) / 0.4 = 0.975, full enough to count as quiet.
  const BusyRow rows[] = {
      {"plaid anywhere", KitV3Pattern::plaid, 2, {}, -40, true},
      {"houndstooth anywhere", KitV3Pattern::houndstooth, 2, {}, 133, true},
      {"tiedye anywhere", KitV3Pattern::tiedye, 2, {}, 280, true},
      // Halftone, density 0.5: primary coverage 0 down to t 0.42, 1 from 0.92.
      {"halftone: bare middle", KitV3Pattern::halftone, 3, {}, 30 + 206 * 0.35, false},
      {"halftone: growing dots", KitV3Pattern::halftone, 3, {}, 30 + 206 * 0.7, true},
      {"halftone: solid at the hem", KitV3Pattern::halftone, 3, {}, 30 + 206 * 1.0, false},
      {"halftone: shoulders with three colours", KitV3Pattern::halftone, 3, {}, 30 + 206 * 0.1, true},
      {"halftone: shoulders with two colours", KitV3Pattern::halftone, 2, {}, 30 + 206 * 0.1, false},
      {"halftone: shoulder dots too small", KitV3Pattern::halftone, 3, {}, 30 + 206 * 0.2, false},
      // Pixel, density 0.5: probability rises from t 0.5 to 0.9.
      {"pixel: empty rows", KitV3Pattern::pixel, 2, {}, 30 + 206 * 0.3, false},
      {"pixel: scattered", KitV3Pattern::pixel, 2, {}, 30 + 206 * 0.7, true},
      {"pixel: all but full", KitV3Pattern::pixel, 2, {}, 30 + 206 * 0.89, false},
      {"pixel: dense starts high", KitV3Pattern::pixel, 2, dense, 30 + 206 * 0.3, true},
      {"scales: above", KitV3Pattern::scales, 2, dense, 71.2 - 9.1, false},
      {"scales: from a radius above the top", KitV3Pattern::scales, 2, dense, 71.2 - 8.99, true},
      {"scales: low", KitV3Pattern::scales, 2, {}, 280, true},
      {"stripes are never busy", KitV3Pattern::stripes, 4, {}, 133, false},
      {"pinstripes are never busy", KitV3Pattern::pinstripes, 4, {}, 133, false},
      {"camo is never busy", KitV3Pattern::camo, 4, {}, 133, false},
      {"stars are never busy", KitV3Pattern::stars, 4, {}, 133, false},
  };
  for (const BusyRow& r : rows) {
    const KitV3PatternArt art(patternKit(r.pattern, r.colours, r.options));
    for (double x : {-40.0, 120.0, 250.0}) EXPECT_EQ(art.busyAt({x, r.y}), r.busy) << r.what << " x " << x;
  }
}

TEST(KitV3PatternMeasures, LinesOverTheGround) {
  struct Row {
    KitV3Pattern pattern;
    int colours;
    QList<QColor> want;
  };
  // Order matters, as entries are compared by index. Map with two colours yields P twice: the
  // missing colour falls back and the list is not shortened. Sash pinstripes are given as blended
  // into the ground: from G to C2, green becomes 40 + 144 * 0.55 = 119.2, so 119.
  const Row rows[] = {
      {KitV3Pattern::pinstripes, 3, {P, C2}}, {KitV3Pattern::contours, 4, {P, C2}},
      {KitV3Pattern::speed, 3, {P, C2}},      {KitV3Pattern::map, 2, {P, P}},
      {KitV3Pattern::marble, 2, {P}},         {KitV3Pattern::marble, 3, {C2}},
      {KitV3Pattern::sashPin, 3, {mixed(G, C2, 0.55)}},
      {KitV3Pattern::sashPin, 2, {mixed(G, P, 0.55)}},
  };
  for (const Row& r : rows) {
    const QList<QColor> got = KitV3PatternArt(patternKit(r.pattern, r.colours)).linesOver();
    // Has to stop the test on a mismatch: the loop below indexes want by the length of got and
    // could read past its end.
    ASSERT_EQ(got.size(), r.want.size()) << debugName(r.pattern).toStdString();
    for (qsizetype i = 0; i < got.size(); ++i)
      EXPECT_LE(colourDistance(got[i], r.want[i]), 1) << debugName(r.pattern).toStdString() << " " << i;
  }
  // The full set of patterns with lines. All others must return an empty list, so a pattern that
  // gains lines belongs here and in the rows above.
  const QList<KitV3Pattern> withLines{KitV3Pattern::pinstripes, KitV3Pattern::contours, KitV3Pattern::speed,
                                      KitV3Pattern::map, KitV3Pattern::marble, KitV3Pattern::sashPin};
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    if (withLines.contains(pattern)) continue;
    EXPECT_TRUE(KitV3PatternArt(patternKit(pattern, 4)).linesOver().isEmpty()) << debugName(pattern).toStdString();
  }
}

TEST(KitV3PatternMeasures, PointsFarOffTheFrameOrNotNumbersReadAsAColourOfTheKit) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Comparisons with NaN are false, so a chain of range checks can fall through without choosing a
  // colour. Turning (inf, -inf) by 45 degrees also produces inf - inf, which is NaN, so infinite
  // input can end up the same way.
  const QList<QPointF> points{{nan, nan}, {120, nan}, {inf, -inf}, {1e300, -1e300}, {-1e9, 1e9}};
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    const KitV3PatternArt art(patternKit(pattern, 4, {.angle = 45}));
    QList<QColor> allowed{G, P, C2, C3};
    allowed << KitV3PatternArt::spectrum();
    for (const QPointF& at : points) {
      const QColor c = art.groundAt(at);
      // The answer is not checked; the call shows that it returns for such points.
      art.busyAt(at);
      // Blends (fade, halftone, scales, pixel) end on a kit colour far away.
      const bool near = std::any_of(allowed.begin(), allowed.end(),
                                    [&c](const QColor& a) { return colourDistance(a, c) <= 1; });
      EXPECT_TRUE(near) << debugName(pattern).toStdString() << " at " << at.x() << "," << at.y() << ": "
                        << colourText(c);
    }
  }
}

}  // namespace
}  // namespace qor
