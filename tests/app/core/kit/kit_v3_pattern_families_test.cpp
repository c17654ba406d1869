/*
 * Paints kits in each pattern through the shared sample helpers and compares the colours found at
 * chosen points with hand-worked ones. KitV3PatternArt has two roles: paintOverdraw's picture
 * shows its drawing, while its measures (groundAt, busyAt, hoopYs and others) are asked directly,
 * and several tests hold the two against each other. Row tables drive most tests, pairing a kit's
 * options with a point and the colour wanted there. Points are in page units, on which the
 * overdraw runs from (-40, -40) to (280, 290) and the body from about y 30 to 236. Each picture is
 * painted afresh from its kit, so the tests need no particular order.
 */
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "tests/app/core/kit/kit_v3_pattern_samples.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace qor {
namespace {

using test::colourDistance;
using test::colourText;
using test::mixed;
using test::OverdrawPicture;
using test::paintOverdraw;
using test::patternC2;
using test::patternC3;
using test::patternGround;
using test::patternKit;
using test::patternPrimary;

// Largest colour distance still counted as equal, leaving room for rounding in blending. Tests
// that sample thin turned lines or search for dots use wider limits of their own.
constexpr int kNear = 3;

// As a macro it reports a failure at the line that uses it. The message is built only on failure,
// so got and want are then evaluated a second time; arguments that paint a picture must therefore
// give the same result on each call.
#define EXPECT_COLOUR_NEAR(got, want, tol, what)                                                          \
  EXPECT_LE(colourDistance((got), (want)), (tol))                                                         \
      << (what) << ": got " << colourText(got) << ", want " << colourText(want)

// Where a four-colour extra lies, and how opaque it is painted.
struct ExtraRow {
  const char* what;
  KitV3Pattern pattern;
  QPointF point;
  // Share of the fourth colour in the blend: 1.0 hides the ground completely, while 0.22 leaves
  // most of it showing.
  double opacity;
};

// With two or three colours the point shows what the measures report there;
// with four, the extra in the fourth colour over it.
void expectExtrasOnlyWithFourColours(const QList<ExtraRow>& rows) {
  for (const ExtraRow& r : rows) {
    for (int colours : {2, 3, 4}) {
      const KitV3 kit = patternKit(r.pattern, colours);
      // groundAt must leave the extra out even with four colours. If it reported the blended
      // colour, mixing patternC3 in again below would count the extra twice.
      const QColor under = KitV3PatternArt(kit).groundAt(r.point);
      const QColor want = colours == 4 ? mixed(under, patternC3(), r.opacity) : under;
      const QColor got = paintOverdraw(kit, 4).at(r.point);
      EXPECT_COLOUR_NEAR(got, want, kNear, std::string(r.what) + " with " + std::to_string(colours) + " colours");
    }
  }
}

TEST(KitV3PatternFamilies, FourColourExtrasAppearOnlyWithFourColours) {
  expectExtrasOnlyWithFourColours({
      {"fade: fine diagonal line", KitV3Pattern::fade, {120, 150}, 0.22},
      {"chevron: third V", KitV3Pattern::chevron, {100, 114.65}, 1.0},
      {"plaid: fine strip", KitV3Pattern::plaid, {-5.18, -3}, 0.8},
  });
}

TEST(KitV3PatternFamilies, TurnedFourColourExtrasAppearOnlyWithFourColours) {
  // The point is 60 units left of the sash's pivot (120, 129), so it is on the centre line only
  // while the sash lies level.
  expectExtrasOnlyWithFourColours({{"sash: centre line", KitV3Pattern::sash, {60, 129}, 1.0}});
}

// A point on an element that the pattern paints in its third colour.
struct SecondColourRow {
  const char* what;
  KitV3Pattern pattern;
  QPointF point;
  KitV3Options options;
};

TEST(KitV3PatternFamilies, ThirdColourElementsFallBackToThePrimaryWithTwoColours) {
  // The body's side slopes by 0.05 per unit of height: at y 200 it is at 72 + 5 = 77, and 2.5 more
  // puts the point on the piping at x 79.5. The same slope gives the 71.8 used for sideEdge(96) in
  // the last test.
  const double sidePipe = 72 + (200 - 100) * 0.05 + 2.5;
  // Density 0.2 makes three hoops, 50 apart at y 109, 159 and 209. Hoops alternate in colour, so
  // the middle one is the first to use the third colour.
  const SecondColourRow rows[] = {
      {"chevron stripe", KitV3Pattern::chevron, {100, 106.4}, {}},
      {"hoops: the second hoop", KitV3Pattern::hoops, {60, 159}, {.density = 0.2}},
      {"plaid: strip", KitV3Pattern::plaid, {-15, -3}, {}},
      {"halves: centre stripe", KitV3Pattern::halves, {120, 60}, {}},
      {"side panels: piping", KitV3Pattern::sidePanels, {sidePipe, 200}, {}},
      {"chest band: stripe", KitV3Pattern::chestBand, {60, 132.75}, {}},
      {"scales: the top row", KitV3Pattern::scales, {122, 133}, {}},
  };
  for (const SecondColourRow& r : rows) {
    // The same point is read from both kits, so the element must keep its place and change only
    // its colour when the third colour is missing.
    const QColor two = paintOverdraw(patternKit(r.pattern, 2, r.options), 4).at(r.point);
    const QColor three = paintOverdraw(patternKit(r.pattern, 3, r.options), 4).at(r.point);
    EXPECT_COLOUR_NEAR(three, patternC2(), kNear, std::string(r.what) + " with three colours");
    EXPECT_COLOUR_NEAR(two, patternPrimary(), kNear, std::string(r.what) + " with two colours");
  }
}

TEST(KitV3PatternFamilies, TurnedThirdColourElementsFallBackToThePrimaryWithTwoColours) {
  // The halftone's shoulder layer is turned too; with two colours it is not
  // drawn at all.
  const QPointF shoulderDot(120, 125 - 18 * 6.4 * 0.70711);
  // The dot is at about (120, 43.54). On a 6.4 grid turned by 45 degrees, 6.4 × 0.70711 is half a
  // cell's diagonal, so 18 of them are nine whole cells straight up from (120, 125).
  EXPECT_COLOUR_NEAR(paintOverdraw(patternKit(KitV3Pattern::halftone, 3), 4).at(shoulderDot), patternC2(), kNear,
                     "halftone shoulder dot with three colours");
  // Unlike the elements in the table below, this layer has no fallback: the bare ground is
  // expected here, not the primary colour.
  EXPECT_COLOUR_NEAR(paintOverdraw(patternKit(KitV3Pattern::halftone, 2), 4).at(shoulderDot), patternGround(), kNear,
                     "halftone shoulder dot with two colours");
  // Heights are for unturned art: the sash stripe is at 151.25, which is 22.25 below the centre
  // line, and the narrow band at 30 + 128.75 = 158.75.
  const SecondColourRow rows[] = {
      {"sash: edge stripe", KitV3Pattern::sash, {60, 129 + 17 + 5.25}, {}},
      {"stripes: narrow band", KitV3Pattern::stripes, {60, 30 + 206 * 0.625}, {}},
      {"retro: second band", KitV3Pattern::retro, {60, 148}, {}},
  };
  for (const SecondColourRow& r : rows) {
    EXPECT_COLOUR_NEAR(paintOverdraw(patternKit(r.pattern, 3, r.options), 4).at(r.point), patternC2(), kNear,
                       std::string(r.what) + " with three colours");
    EXPECT_COLOUR_NEAR(paintOverdraw(patternKit(r.pattern, 2, r.options), 4).at(r.point), patternPrimary(), kNear,
                       std::string(r.what) + " with two colours");
  }
}

TEST(KitV3PatternFamilies, HalftoneWithTwoColoursDrawsOnlyThePrimaryLayer) {
  // Near the shoulders only the second layer has coverage; near the hem only
  // the primary layer.
  const auto countNear = [](const OverdrawPicture& pic, QRectF area, const QColor& c) {
    // Counts sample points, not dots. The wide limit of 40 also takes in the softened rims of
    // dots, which makes a count of zero a strict result.
    int n = 0;
    for (double y = area.top(); y < area.bottom(); y += 0.5)
      for (double x = area.left(); x < area.right(); x += 0.5)
        if (colourDistance(pic.at({x, y}), c) <= 40) ++n;
    return n;
  };
  // As shares of the 206-unit body height, this area covers about 0.01 to 0.11 and the hem area
  // 0.87 to 0.97. The last test has shoulder coverage ending at 0.22 and primary coverage full at
  // 0.72.
  const QRectF shoulders(60, 32, 120, 20);
  const QRectF hem(60, 210, 120, 20);
  for (int colours : {2, 3}) {
    const OverdrawPicture pic = paintOverdraw(patternKit(KitV3Pattern::halftone, colours), 2);
    const int shoulderDots = countNear(pic, shoulders, colours == 2 ? patternPrimary() : patternC2());
    const int hemDots = countNear(pic, hem, patternPrimary());
    EXPECT_GT(hemDots, 100) << colours << " colours";
    if (colours == 2) {
      EXPECT_EQ(shoulderDots, 0);
      // Half-unit steps give four samples per square unit, 240 × 40 = 9600 here, and all must be
      // ground. This also catches a layer drawn in some unexpected colour, which the zero count
      // above would miss.
      EXPECT_EQ(countNear(pic, shoulders, patternGround()), int(shoulders.width() * shoulders.height() * 4));
    } else {
      EXPECT_GT(shoulderDots, 100);
    }
  }
}

// One sample of a fade: the number of colours sets its stops, and the angle in degrees sets the
// direction it runs.
struct FadeRow {
  int colours;
  int angle;
  QPointF point;
  QColor want;
};

TEST(KitV3PatternFamilies, FadeRunsThroughItsStopsAlongItsDirection) {
  const QColor g = patternGround(), p = patternPrimary(), c = patternC2();
  // Points beyond either end must hold the end colour. With three colours the middle stop is at y
  // 133, so the quarter point, 19.7 + 56.65 = 76.35, is an even mix of the first two.
  const FadeRow rows[] = {
      // Angle 0 runs down the frame from y 19.7 to y 246.3.
      {2, 0, {120, 0}, g},
      {2, 0, {120, 133}, mixed(g, p, 0.5)},
      {2, 0, {120, 280}, p},
      {3, 0, {120, 0}, g},
      {3, 0, {120, 19.7 + 226.6 * 0.25}, mixed(g, p, 0.5)},
      {3, 0, {120, 133}, p},
      {3, 0, {120, 19.7 + 226.6 * 0.75}, mixed(p, c, 0.5)},
      {3, 0, {120, 280}, c},
      // Four colours blend through the first three only.
      {4, 0, {60, 280}, c},
      // Angle 90 runs from left to right, 180 from the hem up.
      {2, 90, {-30, 100}, g},
      {2, 90, {270, 100}, p},
      {3, 180, {120, 280}, g},
      {3, 180, {120, 0}, c},
  };
  for (const FadeRow& r : rows) {
    const QColor got = paintOverdraw(patternKit(KitV3Pattern::fade, r.colours, {.angle = r.angle}), 1).at(r.point);
    EXPECT_COLOUR_NEAR(got, r.want, kNear,
                       "colours " + std::to_string(r.colours) + " angle " + std::to_string(r.angle) + " at " +
                           std::to_string(r.point.x()) + "," + std::to_string(r.point.y()));
  }
}

TEST(KitV3PatternFamilies, HoopsAreEvenlySpacedOverTheBody) {
  struct Row {
    double density;
    QList<double> ys;
  };
  QList<double> seven;
  // Each hoop sits in the middle of an equal share of the 150 units from y 84 to 234. Seven shares
  // are about 21.43 tall, so the first line is at about 94.71; two shares of 75 give 121.5 and
  // 196.5.
  for (int i = 0; i < 7; ++i) seven << 84 + (i + 0.5) * 150.0 / 7;
  const Row rows[] = {{0.0, {121.5, 196.5}}, {1.0, seven}};
  for (const Row& r : rows) {
    const QList<double> got = KitV3PatternArt(patternKit(KitV3Pattern::hoops, 3, {.density = r.density})).hoopYs();
    // Stops the test on a wrong count, because the loop below indexes both lists together.
    ASSERT_EQ(got.size(), r.ys.size()) << "density " << r.density;
    for (qsizetype i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.ys[i], 1e-9) << "hoop " << i;
  }
  // Painted: each hoop 4.5 × scale either side of its line, alternating.
  const KitV3 wide = patternKit(KitV3Pattern::hoops, 3, {.scale = 2.0, .density = 0.0});
  const OverdrawPicture pic = paintOverdraw(wide, 2);
  // At scale 2 a hoop reaches 9 units either side of its line, so 8.5 is just inside and 9.5 just
  // outside. The sample at 159 is midway between the two hoops.
  const struct {
    double y;
    QColor want;
  } samples[] = {{121.5, patternPrimary()}, {121.5 - 8.5, patternPrimary()}, {121.5 + 9.5, patternGround()},
                 {159, patternGround()},    {196.5, patternC2()},           {196.5 + 8.5, patternC2()},
                 {196.5 - 9.5, patternGround()}};
  // The outer x values are 2 units inside the overdraw's sides, so a hoop that stopped at the
  // shirt's outline would fail.
  for (const auto& s : samples)
    for (double x : {-38.0, 120.0, 278.0})
      EXPECT_COLOUR_NEAR(pic.at({x, s.y}), s.want, kNear, "hoop sample at y " + std::to_string(s.y));
}

TEST(KitV3PatternFamilies, HoopCountRoundsHalvesAwayFromZero) {
  // The counts expected in these tests fit 2 + 5 × density before rounding. Here that is 3.5,
  // which must go up to 4 and so rules out truncation.
  EXPECT_EQ(KitV3PatternArt(patternKit(KitV3Pattern::hoops, 2, {.density = 0.3})).hoopYs().size(), 4);
  // This is 4.5 before rounding. Rounding halves to the even number would give 4, so this case is
  // the one that settles the rule.
  EXPECT_EQ(KitV3PatternArt(patternKit(KitV3Pattern::hoops, 2, {.density = 0.5})).hoopYs().size(), 5);
}

TEST(KitV3PatternFamilies, ScalesStartAtTheirTopAndFadeFromTheThirdColour) {
  struct Row {
    double density;
    double top;
  };
  // The tops fit 30 + 206 × (0.8 - 0.6 × density): density 1 gives 30 + 41.2 = 71.2 and density 0
  // gives 194.8. More density starts the scales higher up.
  const Row rows[] = {{1.0, 71.2}, {0.0, 194.8}, {0.5, 133.0}};
  for (const Row& r : rows) {
    const KitV3 kit = patternKit(KitV3Pattern::scales, 3, {.density = r.density});
    EXPECT_NEAR(KitV3PatternArt(kit).scalesTop(), r.top, 1e-9);
    const OverdrawPicture pic = paintOverdraw(kit, 4);
    // The first row's circles (radius 9) reach up to top - 9; x 122 is a centre.
    EXPECT_COLOUR_NEAR(pic.at({122, r.top - 10.5}), patternGround(), kNear, "above the scales");
    // Probes the centre of a circle in the first row; the next line probes 1 unit inside its upper
    // rim, and the one before 1.5 units outside it.
    EXPECT_COLOUR_NEAR(pic.at({122, r.top}), patternC2(), kNear, "top row");
    EXPECT_COLOUR_NEAR(pic.at({122, r.top - 8}), patternC2(), kNear, "top row edge");
  }
}

// The centre line of a band or a line of turned art, in the turned frame: a
// height for bands (which run along the turned x) or an x for lines (which
// run along the turned y).
struct TurnedRow {
  KitV3Pattern pattern;
  QPointF pivot;
  // Signed distance from the pivot to the centre line, measured across the line, so it stays the
  // same at any angle.
  double offset;
  bool alongX;
  QColor want;
  // Passed to paintOverdraw; the pinstripes take 4 where the wider bands take 2.
  double factor;
};

TEST(KitV3PatternFamilies, TurnedBandsReachAcrossTheOverdrawAtEveryAngle) {
  const QPointF body(120, 133), sashPivot(120, 129);
  const TurnedRow rows[] = {
      {KitV3Pattern::sash, sashPivot, 0, true, patternPrimary(), 2},
      {KitV3Pattern::stripes, body, 30 + 206 * 0.5275 - 133, true, patternPrimary(), 2},
      {KitV3Pattern::stripes, body, 30 + 206 * 0.625 - 133, true, patternC2(), 2},
      {KitV3Pattern::rainbow, body, -5 + 3.4 * 2.5, true, KitV3PatternArt::spectrum()[2], 2},
      {KitV3Pattern::sashPin, sashPivot, 0, true, patternPrimary(), 2},
      {KitV3Pattern::retro, body, 134 - 133, true, patternPrimary(), 2},
      {KitV3Pattern::pinstripes, body, -300 + 33 * 9, false, patternPrimary(), 4},
  };
  // Pulled in by 1.5 units so that the end samples don't fall on the picture's border.
  const QRectF inside = QRectF(QPointF(-40, -40), QPointF(280, 290)).adjusted(1.5, 1.5, -1.5, -1.5);
  for (const TurnedRow& r : rows) {
    for (int angle = 0; angle < 360; angle += 15) {
      const double a = angle * std::numbers::pi / 180;
      // Turned-frame point (u, v) on the page: pivot + R(a) (u, v).
      const QPointF dir = r.alongX ? QPointF(std::cos(a), std::sin(a)) : QPointF(-std::sin(a), std::cos(a));
      const QPointF normal = r.alongX ? QPointF(-std::sin(a), std::cos(a)) : QPointF(std::cos(a), std::sin(a));
      const QPointF base = r.pivot + normal * r.offset;
      // The stretch of the centre line inside the (slightly shrunk) overdraw.
      double lo = -1e9, hi = 1e9;
      // Narrows lo..hi to the part of the line base + dir × t between two opposite sides; one call
      // for x and one for y leave the part inside the rectangle. For the level sash, base (120,
      // 129) gives t from -158.5 to 158.5.
      const auto limit = [&](double b, double d, double min, double max) {
        // A line parallel to these sides never meets them, so they set no limit, and dividing by
        // zero is avoided. The small threshold also covers angles such as 180, where the computed
        // sine is not exactly 0. It relies on base lying between the sides, as it does for these
        // rows.
        if (std::abs(d) < 1e-12) return;
        double t1 = (min - b) / d, t2 = (max - b) / d;
        // A negative direction meets the far side first, so the two values are put in order before
        // they are used.
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
      };
      limit(base.x(), dir.x(), inside.left(), inside.right());
      limit(base.y(), dir.y(), inside.top(), inside.bottom());
      ASSERT_LT(lo, hi);
      const OverdrawPicture pic = paintOverdraw(patternKit(r.pattern, 3, {.angle = angle}), r.factor);
      // The two ends show that the band reaches the overdraw's edges, and the middle that it
      // passes where expected.
      for (double t : {lo, (lo + hi) / 2, hi}) {
        const QPointF at = base + dir * t;
        EXPECT_COLOUR_NEAR(pic.at(at), r.want, 12,
                           std::string(debugName(r.pattern).toStdString()) + " angle " + std::to_string(angle) +
                               " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
      }
    }
  }
}

// Paints one kit with and without the tiny flag and compares the images exactly, so a single
// changed pixel counts. Angle, density and seed are the same in both, which leaves the flag as the
// only difference.
bool tinyDiffers(KitV3Pattern pattern) {
  const KitV3 kit = patternKit(pattern, 4, {.angle = 30, .density = 0.7, .seed = 77});
  return paintOverdraw(kit, 1, false).image != paintOverdraw(kit, 1, true).image;
}

TEST(KitV3PatternFamilies, TinyChangesOnlyHalftoneHoundstoothAndTiedye) {
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    // Halftone and tie-dye are checked below.
    if (pattern == KitV3Pattern::halftone || pattern == KitV3Pattern::tiedye) continue;
    // Tests both directions: houndstooth must change, and each other pattern reaching this line
    // must come out identical.
    EXPECT_EQ(tinyDiffers(pattern), pattern == KitV3Pattern::houndstooth) << debugName(pattern).toStdString();
  }
}

TEST(KitV3PatternFamilies, TinyCoarsensTheHalftoneAndSoftensTheTiedye) {
  EXPECT_TRUE(tinyDiffers(KitV3Pattern::halftone));
  EXPECT_TRUE(tinyDiffers(KitV3Pattern::tiedye));
}

TEST(KitV3PatternFamilies, HoundstoothCellGrowsWhenTiny) {
  // Each cell has a solid square in its top-left quarter and nothing in its
  // bottom-right one. The cell from (100, 100) is 14 wide at full detail and
  // 20 when tiny, so (108.5, 108.5) is bare at full detail and solid when tiny.
  const KitV3 kit = patternKit(KitV3Pattern::houndstooth, 2);
  const OverdrawPicture full = paintOverdraw(kit, 4, false);
  const OverdrawPicture tiny = paintOverdraw(kit, 4, true);
  EXPECT_COLOUR_NEAR(full.at({103.5, 103.5}), patternPrimary(), kNear, "full: solid square");
  EXPECT_COLOUR_NEAR(full.at({108.5, 108.5}), patternGround(), kNear, "full: bare quarter");
  EXPECT_COLOUR_NEAR(tiny.at({108.5, 108.5}), patternPrimary(), kNear, "tiny: solid square");
  // At 14.5 units into a 20-unit cell the point is past the middle, 10, in both directions, so it
  // falls in the bare quarter.
  EXPECT_COLOUR_NEAR(tiny.at({114.5, 114.5}), patternGround(), kNear, "tiny: bare quarter");
}

// Raw colours and options for a kit that may break the limits sanitised() enforces.
struct Hostile {
  const char* what;
  QList<QColor> colours;
  KitV3Options options;
};

TEST(KitV3PatternFamilies, StoredKitsOutOfRangePaintAsTheirSanitisedKit) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const QList<QColor> two = test::patternColours(2);
  const Hostile rows[] = {
      {"scale 0", two, {.scale = 0}},
      {"negative scale", two, {.scale = -1}},
      {"scale NaN", two, {.scale = nan}},
      {"scale infinite", two, {.scale = inf}},
      {"tiny scale", two, {.scale = 1e-300}},
      {"density NaN", two, {.density = nan}},
      {"density -5", two, {.density = -5}},
      {"density infinite", two, {.density = inf}},
      {"angle -725, seed -3", two, {.angle = -725, .seed = -3}},
      {"one colour", test::patternColours(1), {}},
      {"no colours", {}, {}},
      {"five colours", test::patternColours(4) << QColor(Qt::red), {}},
  };
  for (const Hostile& r : rows) {
    for (KitV3Pattern pattern : allKitV3Patterns()) {
      // Built directly from the row's raw values, since the lists with none, one or five colours
      // have to reach the kit unchanged.
      const KitV3 raw(pattern, r.colours, QColor(Qt::white), r.options);
      const std::string what = std::string(r.what) + " " + debugName(pattern).toStdString();
      // Exact equality with no tolerance: painting a raw kit must give the same pixels as
      // sanitising it first. Comparing inside EXPECT_TRUE keeps a failure message to the row and
      // pattern names.
      EXPECT_TRUE(paintOverdraw(raw, 0.5).image == paintOverdraw(raw.sanitised(), 0.5).image) << what;
      // The measures must follow the same rule as the painting, because they can be called without
      // painting first.
      const KitV3PatternArt art(raw), clean(raw.sanitised());
      for (QPointF at : {QPointF(60, 40), QPointF(120, 133), QPointF(170, 220)}) {
        EXPECT_EQ(art.groundAt(at), clean.groundAt(at)) << what;
        EXPECT_EQ(art.busyAt(at), clean.busyAt(at)) << what;
      }
      EXPECT_EQ(art.linesOver(), clean.linesOver()) << what;
    }
  }
}

TEST(KitV3PatternFamilies, PaintLeavesTheCanvasAsItFoundIt) {
  QImage img(80, 80, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  // Declared after the image so that it is destroyed first; a QPainter must not outlive the device
  // it paints on.
  QPainter p(&img);
  // Scale, clip, pen, brush and opacity are all moved off their defaults, so a paint that reset
  // them to defaults instead of restoring them would be noticed.
  p.scale(0.25, 0.25);
  p.setClipRect(QRectF(0, 0, 200, 200));
  const QPen pen(Qt::red, 3);
  const QBrush brush(Qt::blue);
  p.setPen(pen);
  p.setBrush(brush);
  p.setOpacity(0.75);
  const QTransform before = p.transform();
  const QRectF clipBefore = p.clipBoundingRect();
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    // One painter serves the whole loop, so state left behind by one pattern carries into the
    // next. When several names fail, the first is the one to look at.
    KitV3PatternArt(patternKit(pattern, 4, {.angle = 40})).paint(p, false);
    const std::string what = debugName(pattern).toStdString();
    EXPECT_TRUE(p.transform() == before) << what;
    EXPECT_EQ(p.pen(), pen) << what;
    EXPECT_EQ(p.brush(), brush) << what;
    EXPECT_DOUBLE_EQ(p.opacity(), 0.75) << what;
    EXPECT_EQ(p.clipBoundingRect(), clipBefore) << what;
  }
}

TEST(KitV3PatternFamilies, EveryPatternCoversTheOverdrawRectangle) {
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    // Three colours and an angle of 70 degrees, so art that turns without its ground reaching the
    // corners would leave transparent pixels.
    const OverdrawPicture pic = paintOverdraw(patternKit(pattern, 3, {.angle = 70}), 0.5);
    int holes = 0;
    for (int y = 0; y < pic.image.height(); ++y)
      for (int x = 0; x < pic.image.width(); ++x)
        if (qAlpha(pic.image.pixel(x, y)) != 255) ++holes;
    EXPECT_EQ(holes, 0) << debugName(pattern).toStdString();
  }
}

// Painted colours against what the measures report, away from the edges of
// the art: a grid of points where groundAt agrees with itself 1.5 units
// around.
struct AgreeRow {
  KitV3Pattern pattern;
  int colours;
  KitV3Options options;
};

void expectPaintAgreesWithGroundAt(const AgreeRow& r) {
  const KitV3 kit = patternKit(r.pattern, r.colours, r.options);
  const KitV3PatternArt art(kit);
  const OverdrawPicture pic = paintOverdraw(kit, 2);
  // Counts the points really compared. Without the check at the end, a pattern in which no point
  // passed the interior test would succeed without comparing anything.
  int checked = 0;
  // Neighbouring mesh triangles differ by a shade only; a point near their
  // shared edge shows the antialiased seam, so only exact agreement counts
  // as inside there.
  const int alike = r.pattern == KitV3Pattern::polygons ? 0 : 8;
  // The grid has 59 rows of 42 points, 2478 in all, of which more than 200 must lie clear of
  // edges.
  for (double y = -36; y < 288; y += 5.5) {
    for (double x = -36; x < 278; x += 7.5) {
      const QColor want = art.groundAt({x, y});
      bool interior = true;
      // Looks at the point's surroundings 1.5 units out in eight directions. Near an edge the
      // painted pixel is a blend of both sides, which groundAt doesn't report.
      for (double dy : {-1.5, 0.0, 1.5})
        for (double dx : {-1.5, 0.0, 1.5})
          if (colourDistance(art.groundAt({x + dx, y + dy}), want) > alike) interior = false;
      if (!interior) continue;
      ++checked;
      const QColor got = pic.at({x, y});
      if (colourDistance(got, want) > 4) {
        ADD_FAILURE() << debugName(r.pattern).toStdString() << " angle " << r.options.angle << " at " << x << ","
                      << y << ": painted " << colourText(got) << ", groundAt " << colourText(want);
        // Stops at the first mismatch, so a misplaced shape gives one message instead of hundreds.
        return;
      }
    }
  }
  EXPECT_GT(checked, 200) << debugName(r.pattern).toStdString();
}

TEST(KitV3PatternFamilies, PaintedFixedGeometryAgreesWithGroundAt) {
  const AgreeRow rows[] = {
      {KitV3Pattern::plain, 2, {}},
      {KitV3Pattern::fade, 2, {.angle = 0}},
      {KitV3Pattern::fade, 3, {.angle = 130}},
      {KitV3Pattern::chevron, 3, {.scale = 1.6}},
      {KitV3Pattern::hoops, 3, {.scale = 0.7, .density = 1}},
      {KitV3Pattern::halves, 3, {}},
      {KitV3Pattern::chestBand, 3, {.scale = 0.5}},
  };
  for (const AgreeRow& r : rows) expectPaintAgreesWithGroundAt(r);
}

TEST(KitV3PatternFamilies, PaintedTurnedAndShapeArtAgreesWithGroundAt) {
  const AgreeRow rows[] = {
      {KitV3Pattern::sash, 3, {.angle = 0}},       {KitV3Pattern::sash, 3, {.angle = 35, .scale = 1.4}},
      {KitV3Pattern::stripes, 3, {.angle = 0}},    {KitV3Pattern::stripes, 3, {.angle = 200}},
      {KitV3Pattern::rainbow, 2, {.angle = 300}},  {KitV3Pattern::retro, 4, {.angle = 95, .scale = 2}},
      {KitV3Pattern::splash, 4, {.seed = 17}},     {KitV3Pattern::panels, 4, {.seed = 4242}},
      {KitV3Pattern::camo, 3, {.density = 0.9}},   {KitV3Pattern::polygons, 3, {.scale = 2}},
      {KitV3Pattern::waves, 3, {.density = 1}},
  };
  for (const AgreeRow& r : rows) expectPaintAgreesWithGroundAt(r);
}

TEST(KitV3PatternFamilies, SharedGeometryValues) {
  const QList<QColor> spectrum{QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
                               QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5), QColor(0x8E, 0x24, 0xAA)};
  EXPECT_EQ(KitV3PatternArt::spectrum(), spectrum);
  // Equal addresses show that the call returns a reference to one shared list, not a new one each
  // time.
  EXPECT_EQ(&KitV3PatternArt::spectrum(), &KitV3PatternArt::spectrum());

  // One retro kit answers for the fade, side panel, pixel and halftone measures too, so these
  // depend on the options and not on the kit's pattern.
  const KitV3PatternArt big(patternKit(KitV3Pattern::retro, 4, {.angle = 90, .scale = 2, .density = 1}));
  const QList<KitV3PatternArt::RetroBand> bands = big.retroBands();
  // At scale 2 the bands are 28, 16, 10 and 5 wide with gaps of 3. The fourth goes back to the
  // primary colour.
  const struct {
    double from, to;
    QColor colour;
  } want[] = {{127, 155, patternPrimary()}, {158, 174, patternC2()}, {177, 187, patternC3()}, {190, 195, patternPrimary()}};
  // Must stop the test on a wrong count, since the loop indexes four bands.
  ASSERT_EQ(bands.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(bands[i].from, want[i].from, 1e-9) << i;
    EXPECT_NEAR(bands[i].to, want[i].to, 1e-9) << i;
    EXPECT_EQ(bands[i].color, want[i].colour) << i;
  }
  // Angle 90 points along x, matching the left-to-right fade tested above.
  EXPECT_NEAR(big.fadeDir().x(), 1, 1e-12);
  EXPECT_NEAR(big.fadeDir().y(), 0, 1e-12);
  EXPECT_NEAR(big.sideEdge(96), 71.8 + 14, 1e-9);
  // The chance is 0 at 15% of the body height and one half at 35%; y 300 is below the hem at 236,
  // where it must stay at 1.
  EXPECT_NEAR(big.pixelProb(30 + 206 * 0.15), 0, 1e-9);
  EXPECT_NEAR(big.pixelProb(30 + 206 * 0.35), 0.5, 1e-9);
  EXPECT_NEAR(big.pixelProb(300), 1, 1e-9);
  EXPECT_NEAR(big.halftoneCov(true, 30 + 206 * 0.72), 1.0, 1e-9);
  // 0.47 is halfway from 0.22 to 0.72, so the ramp is at one half and the curve makes it about
  // 0.42.
  EXPECT_NEAR(big.halftoneCov(true, 30 + 206 * 0.47), std::pow(0.5, 1.25), 1e-9);
  // The shoulder layer, chosen by false, runs the other way: about 0.65 at the top of the body,
  // falling to 0 at 22% of its height.
  EXPECT_NEAR(big.halftoneCov(false, 30), std::pow(0.22 / 0.3, 1.4), 1e-9);
  EXPECT_NEAR(big.halftoneCov(false, 30 + 206 * 0.22), 0, 1e-9);
  EXPECT_EQ(KitV3PatternArt(patternKit(KitV3Pattern::fade, 2)).fadeCols(),
            (QList<QColor>{patternGround(), patternPrimary()}));
  // The fourth colour is not a stop of the fade; it goes to the fine diagonal line tested at the
  // top.
  EXPECT_EQ(KitV3PatternArt(patternKit(KitV3Pattern::fade, 4)).fadeCols(),
            (QList<QColor>{patternGround(), patternPrimary(), patternC2()}));
}

}  // namespace
}  // namespace qor
