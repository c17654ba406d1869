// Kit textures for the photoreal plates: sizes and halves, the UV panels of
// generated kits, the edge bleed and the warp of classic kits into the v3
// layout, and the classic stand-in for designs that cannot be read.
#include "app/core/photoreal/kit_uv_texture.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/photoreal/kit_uv_warp.h"
#include "lib/base/log.h"
#include "tests/app/core/kit/kit_test_kits.h"

#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// The channel sums matter wherever lightness() is used: blue adds up to 294 and red to 262, so the
// two are close in lightness although they differ clearly in hue.
const QColor kBlue("#1F4FB8");
const QColor kWhite("#FFFFFF");
const QColor kRed("#C8102E");
const QColor kGold("#FFD100");

// Colour 0 is the ground and colour 1 the trim candidate. Solid sleeves swap the roles of sleeve
// and cuff: the sleeve takes the accent and the cuff takes colour 0.
KitV3 generatedKit(QList<QColor> colors, QColor accent, bool solidSleeves, KitV3Pattern pattern = KitV3Pattern::plain) {
  KitV3Options o;
  o.solidSleeves = solidSleeves;
  // No marks: the colours under test stay bare.
  o.chest = KitV3ChestMark::none;
  o.back = KitV3BackMark::none;
  return KitV3(pattern, std::move(colors), accent, o);
}

// The look carries the design as JSON rather than as a KitV3, which is what lets the
// unreadable-design test below put a malformed object in the same place.
KitV3Look lookOf(const KitV3& kit) {
  return KitV3Look{kit.toJson(), QStringLiteral("Harbour Wheelers"), QStringLiteral("HW")};
}

// Crest and logos stay at their defaults here; tests that need them set the fields on the returned
// value before painting.
KitTextureInputs inputsOf(KitRendition rendition, QList<KitSponsor> sponsors = {}) {
  KitTextureInputs in;
  in.rendition = std::move(rendition);
  in.monogram = QStringLiteral("HW");
  in.sponsors = std::move(sponsors);
  return in;
}

// The solid classic rendition underneath is what a look is attached to. If the look were ignored,
// the panels would show the classic zone colours instead of the kit's own.
KitTextureInputs generatedInputs(const KitV3& kit) {
  return inputsOf(test::classicRendition(KitTemplate::solid).withV3(lookOf(kit)));
}

enum class Layout { nominal, v3 };

// Width of one side in layout units. A texture holds front and back next to each other, so at
// scale 2 it is 2 * 96 * 2 = 384 or 2 * 240 * 2 = 960 pixels wide.
double sideWidth(Layout l) {
  return l == Layout::nominal ? 96 : 240;
}

// The colour at a layout point of one side, in a texture made at scale s.
QColor at(const QImage& img, Layout l, double s, KitSide side, QPointF p) {
  // The side's width is rounded before it is used as the back's offset, so the back begins on a
  // whole pixel. The point itself is floored to the pixel that contains it: nominal (48, 60) on
  // the back at scale 6 reads x = 576 + 288 = 864, y = 360.
  const int w = int(std::lround(sideWidth(l) * s));
  const int x = (side == KitSide::back ? w : 0) + int(std::floor(p.x() * s));
  const int y = int(std::floor(p.y() * s));
  return img.pixelColor(x, y);
}

// The tolerance is per channel and inclusive, and alpha counts as well, so a clear pixel cannot
// pass for an opaque colour of the same red, green and blue.
bool near(const QColor& a, const QColor& b, int tol = 6) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol && std::abs(a.alpha() - b.alpha()) <= tol;
}

// A plain channel sum from 0 to 765, without perceptual weights or alpha. It serves for comparing
// a shaded pixel with its unshaded neighbour, not for comparing hues.
int lightness(const QColor& c) {
  return c.red() + c.green() + c.blue();
}

// Prints alpha too, since near() can fail on alpha alone.
std::string describe(const QColor& c) {
  return c.name(QColor::HexArgb).toStdString();
}

// ---------------------------------------------------------------- sizes

struct SizeCase {
  // Pixels per layout unit; the two sizes below are for the whole texture with both sides.
  double s;
  QSize nominal;
  QSize v3;
};

TEST(KitUvTextureTest, SizesFollowTheScaleRoundedHalfAwayFromZero) {
  const KitV3 kit = generatedKit({kBlue, kWhite}, kRed, false);
  const SizeCase cases[] = {
      {2.0, {384, 240}, {960, 500}},
      // 312.5 rows round up to 313.
      {1.25, {240, 150}, {600, 313}},
      {1.5, {288, 180}, {720, 375}},
  };
  // Classic and generated inputs go through the same two entry points and must agree in size,
  // since they are interchangeable to whoever uses the texture. The direct KitV3Painter calls are
  // held to the same numbers.
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.s);
    const KitTextureInputs classic = inputsOf(test::classicRendition(KitTemplate::hoops));
    EXPECT_EQ(KitUvTexture::paint(classic, c.s).size(), c.nominal);
    EXPECT_EQ(KitV3UvTexture::paint(classic, c.s).size(), c.v3);
    EXPECT_EQ(KitUvTexture::paint(generatedInputs(kit), c.s).size(), c.nominal);
    EXPECT_EQ(KitV3UvTexture::paint(generatedInputs(kit), c.s).size(), c.v3);
    EXPECT_EQ(KitV3Painter::uvTexture(lookOf(kit), {}, c.s).size(), c.nominal);
    EXPECT_EQ(KitV3Painter::uvTextureV3(lookOf(kit), {}, c.s).size(), c.v3);
  }
}

TEST(KitUvTextureTest, ScalesThatCannotMakeATextureGiveNone) {
  const KitV3 kit = generatedKit({kBlue, kWhite}, kRed, false);
  // NaN needs its own entry because it fails every ordered comparison: a guard written as s <= 0
  // would let it through. Infinity passes such a guard too, and would then overflow the size.
  for (double s : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(s);
    const KitTextureInputs classic = inputsOf(test::classicRendition(KitTemplate::solid));
    EXPECT_TRUE(KitUvTexture::paint(classic, s).isNull());
    EXPECT_TRUE(KitV3UvTexture::paint(classic, s).isNull());
    EXPECT_TRUE(KitV3Painter::uvTexture(lookOf(kit), {}, s).isNull());
    EXPECT_TRUE(KitV3Painter::uvTextureV3(lookOf(kit), {}, s).isNull());
  }
  // A huge scale is capped rather than allocated.
  EXPECT_LE(KitV3Painter::uvTexture(lookOf(kit), {}, 1e9).width(), 2 * 96 * 12);
}

// ---------------------------------------------------------------- UV panels

struct PanelCase {
  const char* name;
  Layout layout;
  bool solidSleeves;
  KitSide side;
  // In units of the case's own layout, measured from the left edge of its side and not from that
  // of the texture.
  QPointF point;
  QColor expected;
};

// Colour 0 blue, colour 1 white, accent red.
TEST(KitUvTextureTest, PanelsPaintGroundSleevesCuffsAndCollarInTheirColours) {
  // The flat cuff band of the left sleeve, halfway across its depth.
  const QPointF cuff(13.19, 32.93);
  // The first parameter runs from shoulder to cuff and the second across the sleeve, so 0.45, 0.5
  // is near the middle, away from both the seam and the cuff.
  const QPointF flatSleeve = kituv::bilinear(kituv::flatSleeveQuad(), 0.45, 0.5);
  const QPointF v3Sleeve(40, 90);
  // The two asserts check the sample points themselves. If the cut moves, the test stops here
  // instead of reporting a misleading wrong colour further down.
  ASSERT_TRUE(KitV3Cut::raglan(true).contains(v3Sleeve));
  // Starts at the end of the sleeve axis (24, 124) and steps 1.5 units along (20, -32), whose
  // length is 37.74. That gives about (24.80, 122.73), while the stripe's centre is at (27.92,
  // 117).
  const QPointF v3Cuff = QPointF(24, 124) + QPointF(20, -32) / std::hypot(20, 32) * 1.5;  // in the band, off the stripe
  ASSERT_TRUE(KitV3Cut::cuffBand(true).contains(v3Cuff));
  // Right-hand points are the left ones reflected within their side, 96 - x or 240 - x, and are
  // read from the back, so these rows also check the second half of the texture.
  const PanelCase cases[] = {
      {"nominal torso", Layout::nominal, false, KitSide::front, {48, 60}, kBlue},
      {"nominal sleeve, patterned", Layout::nominal, false, KitSide::front, flatSleeve, kBlue},
      {"nominal sleeve, solid", Layout::nominal, true, KitSide::front, flatSleeve, kRed},
      {"nominal right sleeve, solid",
       Layout::nominal,
       true,
       KitSide::back,
       {96 - flatSleeve.x(), flatSleeve.y()},
       kRed},
      {"nominal cuff, patterned sleeves", Layout::nominal, false, KitSide::front, cuff, kRed},
      {"nominal cuff, solid sleeves", Layout::nominal, true, KitSide::front, cuff, kBlue},
      {"nominal right cuff, solid sleeves", Layout::nominal, true, KitSide::back, {96 - cuff.x(), cuff.y()}, kBlue},
      {"nominal front collar", Layout::nominal, false, KitSide::front, {48, 28.6}, kRed},
      {"nominal back collar", Layout::nominal, false, KitSide::back, {48, 22.0}, kRed},
      {"v3 torso", Layout::v3, false, KitSide::front, {120, 150}, kBlue},
      {"v3 sleeve, patterned", Layout::v3, false, KitSide::front, v3Sleeve, kBlue},
      {"v3 sleeve, solid", Layout::v3, true, KitSide::front, v3Sleeve, kRed},
      {"v3 right sleeve, solid", Layout::v3, true, KitSide::back, {240 - v3Sleeve.x(), v3Sleeve.y()}, kRed},
      {"v3 cuff, patterned sleeves", Layout::v3, false, KitSide::front, v3Cuff, kRed},
      {"v3 cuff, solid sleeves", Layout::v3, true, KitSide::front, v3Cuff, kBlue},
      {"v3 front collar", Layout::v3, false, KitSide::front, {100, 25}, kRed},
      {"v3 back collar", Layout::v3, false, KitSide::back, {100, 25}, kRed},
  };
  const double s = 6;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KitV3 kit = generatedKit({kBlue, kWhite}, kRed, c.solidSleeves);
    const QImage img = c.layout == Layout::nominal ? KitUvTexture::paint(generatedInputs(kit), s)
                                                   : KitV3UvTexture::paint(generatedInputs(kit), s);
    const QColor got = at(img, c.layout, s, c.side, c.point);
    EXPECT_TRUE(near(got, c.expected)) << describe(got) << " expected " << describe(c.expected);
  }
}

TEST(KitUvTextureTest, NominalPanelDrawsBothRaglanSeamsWhateverTheSleeves) {
  const double s = 8;
  // Along each seam, its middle against points 1.5 units to either side.
  struct Seam {
    // The seam's upper end at the shoulder and its lower end towards the underarm.
    QPointF a, b;
  };
  // The second seam is the first one reflected: 96 - 38.4 = 57.6 and 96 - 21.12 = 74.88.
  const Seam seams[] = {{{38.4, 18.6}, {21.12, 36}}, {{57.6, 18.6}, {74.88, 36}}};
  for (bool solid : {false, true}) {
    const QImage img = KitUvTexture::paint(generatedInputs(generatedKit({kBlue, kWhite}, kRed, solid)), s);
    for (const Seam& seam : seams) {
      SCOPED_TRACE(QStringLiteral("solid %1 seam at x %2").arg(solid).arg(seam.a.x()).toStdString());
      // For the left seam the middle is (29.76, 27.3). The unit normal is about (0.71, 0.70),
      // which puts the comparison points near (30.82, 28.36) on the torso side and (28.70, 26.24)
      // on the sleeve side.
      const QPointF mid = (seam.a + seam.b) / 2;
      const QPointF d = (seam.b - seam.a) / std::hypot(seam.b.x() - seam.a.x(), seam.b.y() - seam.a.y());
      const QPointF n(d.y(), -d.x());
      // The seam has to be darker than both neighbours. With solid sleeves the sides differ in
      // colour, and a mere border between red and blue would match one of them and so fail one of
      // the two checks.
      const int on = lightness(at(img, Layout::nominal, s, KitSide::front, mid));
      EXPECT_LT(on + 20, lightness(at(img, Layout::nominal, s, KitSide::front, mid + 1.5 * n)));
      EXPECT_LT(on + 20, lightness(at(img, Layout::nominal, s, KitSide::front, mid - 1.5 * n)));
    }
  }
}

struct BackOnlyCase {
  const char* name;
  Layout layout;
  // Has to be bare ground on the front and darkened on the back, at the same position within the
  // side.
  QPointF mark;   // on the back's darkening
  QPointF plain;  // beside it on the bare ground
};

TEST(KitUvTextureTest, PocketBandAndLinesAreOnTheBackOnly) {
  // The dividers are reflections of each other, 36.48 + 59.52 = 96, and each is compared with a
  // point a few units further out at the same height.
  const BackOnlyCase cases[] = {
      {"nominal pocket band", Layout::nominal, {48, 83.55}, {48, 80}},
      {"nominal pocket top line", Layout::nominal, {30, 84.05}, {30, 87}},
      {"nominal left pocket divider", Layout::nominal, {36.48, 95}, {32, 95}},
      {"nominal right pocket divider", Layout::nominal, {59.52, 95}, {64, 95}},
      {"v3 pocket shadow", Layout::v3, {120, 185}, {120, 175}},
  };
  // The marks are thin, so the scale is high. At 8 pixels per unit the band point 83.55 and the
  // line point 84.05 land on rows 668 and 672.
  const double s = 8;
  const KitV3 kit = generatedKit({kBlue, kWhite}, kRed, false);
  const QImage nominal = KitUvTexture::paint(generatedInputs(kit), s);
  const QImage v3 = KitV3UvTexture::paint(generatedInputs(kit), s);
  for (const BackOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage& img = c.layout == Layout::nominal ? nominal : v3;
    // Three readings make one proof: the front is bare where the mark would be, the back is bare
    // beside it, and the back is darker on it. Blue sums to 294, so the mark must come out below
    // 279.
    EXPECT_TRUE(near(at(img, c.layout, s, KitSide::front, c.mark), kBlue));
    EXPECT_TRUE(near(at(img, c.layout, s, KitSide::back, c.plain), kBlue));
    EXPECT_LT(lightness(at(img, c.layout, s, KitSide::back, c.mark)) + 15, lightness(kBlue));
  }
}

struct TrimCase {
  const char* name;
  QList<QColor> colors;
  QColor accent;
  bool solidSleeves;
  // The collar line and the cuff stripe are separate expectations because solid sleeves change the
  // stripe but not the line.
  QColor collarLine;
  QColor cuffStripe;
};

TEST(KitUvTextureTest, TrimIsTheSecondColourUnlessItIsTheAccent) {
  // In the second row colour 1 equals the red accent and would vanish against the red collar and
  // cuff, so colour 0 steps in. In the third the cuff itself is colour 0, and the stripe takes the
  // accent while the collar line stays white.
  const TrimCase cases[] = {
      {"second colour", {kBlue, kWhite}, kRed, false, kWhite, kWhite},
      {"second colour is the accent", {kBlue, kRed}, kRed, false, kBlue, kBlue},
      {"solid sleeves stripe in the accent", {kBlue, kWhite}, kGold, true, kWhite, kGold},
  };
  // The stripe's centre, 0.86 of the way down the sleeve axis.
  const QPointF stripe = QPointF(52, 74) + 0.86 * QPointF(24 - 52, 124 - 74);
  const double s = 8;
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage img = KitV3UvTexture::paint(generatedInputs(generatedKit(c.colors, c.accent, c.solidSleeves)), s);
    // On the centre line, inside the thin line along the collar.
    const QColor line = at(img, Layout::v3, s, KitSide::front, {120, 16.6});
    EXPECT_TRUE(near(line, c.collarLine)) << describe(line);
    // The centre works out as (27.92, 117); its mirror image checks that the right sleeve is
    // striped in the same way.
    for (QPointF p : {stripe, KitV3Cut::mirrored(stripe)}) {
      const QColor got = at(img, Layout::v3, s, KitSide::front, p);
      EXPECT_TRUE(near(got, c.cuffStripe)) << describe(got) << " at x " << p.x();
    }
  }
}

TEST(KitUvTextureTest, PatternMirrorsOnTheBackOnlyWhenItsPatternSaysSo) {
  const double s = 4;
  // Torso points clear of sleeves, collar, pockets and marks (the nominal
  // layout keeps its cuffs over the upper flanks of the box).
  const QList<double> ys{90, 130, 170};
  // These lie left of the centre at 120, so a reflected partner falls in the other half: 85 pairs
  // with 155. Points on the centre line would show nothing about mirroring.
  const QList<double> xs{85, 100, 110};
  for (Layout layout : {Layout::nominal, Layout::v3}) {
    const double w = sideWidth(layout);
    // The sample points are written in v3 design units. The nominal layout needs them mapped
    // first, while v3 uses them as they are.
    auto toLayout = [&](QPointF design) {
      return layout == Layout::v3 ? design : KitV3Painter::toNominal().map(design);
    };
    for (KitV3Pattern pattern : {KitV3Pattern::halves, KitV3Pattern::fade}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(layout)).arg(jsonKey(pattern)).toStdString());
      KitV3 kit = generatedKit({kBlue, kWhite, kGold}, kRed, false, pattern).copyWith({.angle = 90});
      // The expectation is read from the pattern table, so changing a pattern's flag there changes
      // what this test demands of the painter.
      const bool mirrors = kitV3PatternInfo(pattern).mirrorsOnBack;
      const QImage img = layout == Layout::nominal ? KitUvTexture::paint(generatedInputs(kit), s)
                                                   : KitV3UvTexture::paint(generatedInputs(kit), s);
      bool asymmetric = false;
      for (double y : ys) {
        for (double x : xs) {
          const QPointF p = toLayout({x, y});
          const QPointF q(w - p.x(), p.y());
          const QColor front = at(img, layout, s, KitSide::front, p);
          // One differing pair is enough. If left and right matched at all sampled points, the
          // comparison with the back would succeed whether or not the painter mirrored.
          asymmetric = asymmetric || !near(front, at(img, layout, s, KitSide::front, q), 20);
          // A mirrored back shows the front's p at q. The tolerance is wider than the default
          // because flooring does not reflect exactly: in v3 at scale 4, x = 85 reads pixel 340,
          // whose mirror is 619, while 155 reads pixel 620. A fade may change slightly over that
          // pixel.
          const QColor back = at(img, layout, s, KitSide::back, mirrors ? q : p);
          EXPECT_TRUE(near(front, back, 12)) << describe(front) << " " << describe(back);
        }
      }
      EXPECT_TRUE(asymmetric) << "the pattern must differ left and right to show the mirroring";
    }
  }
}

TEST(KitUvTextureTest, CrestPainterIsGivenOnlyWithACrestRendition) {
  // The crest painter is shared by the whole process, so the one installed before is kept and put
  // back at the end.
  const KitCrestPaintFn previous = kitCrestPainter();
  int calls = 0;
  setKitCrestPainter(
      [&](QPainter&, const QRectF&, const KitCrest&, const std::optional<QString>&, const QString&) { ++calls; });
  // The design asks for a crest in both rounds; the rendition in the inputs is the one thing that
  // changes.
  KitV3 kit = generatedKit({kBlue, kWhite}, kRed, false).copyWith({.chest = KitV3ChestMark::crest});
  for (bool withCrest : {false, true}) {
    calls = 0;
    KitTextureInputs in = generatedInputs(kit);
    // An empty crest will do, because the counting painter installed above draws nothing.
    if (withCrest) in.crest = KitCrest{};
    for (Layout layout : {Layout::nominal, Layout::v3}) {
      layout == Layout::nominal ? KitUvTexture::paint(in, 2) : KitV3UvTexture::paint(in, 2);
    }
    // Without a rendition neither layout may reach the painter. This is an EXPECT and not an
    // ASSERT, which would return early and skip the restore below.
    EXPECT_EQ(calls > 0, withCrest);
  }
  // Must run before the test returns: the installed lambda holds a reference to the local counter,
  // which would dangle in later tests.
  setKitCrestPainter(previous);
}

// ---------------------------------------------------------------- classic kits

// What the flat painter paints of one side, without the bleed.
QImage flatSides(const KitTextureInputs& in, double s) {
  // Takes just the rendition and monogram from the inputs, so it stands for a kit without sponsors
  // or special logos. Size, format and antialiasing matter because the result is compared with the
  // texture pixel for pixel.
  const int w = int(std::lround(96 * s)), h = int(std::lround(120 * s));
  QImage img(2 * w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (KitSide side : {KitSide::front, KitSide::back}) {
    KitPainter k;
    k.rendition = in.rendition;
    k.monogram = in.monogram;
    k.side = side;
    k.lod = KitV3Lod::tiny;
    p.save();
    // The order counts. The clip is set after the move to this side but before scaling, so it is
    // in whole pixels and exactly one half wide; paint that runs over the box cannot reach the
    // other side.
    p.translate(side == KitSide::back ? w : 0, 0);
    p.setClipRect(QRect(0, 0, w, h));
    p.scale(s, s);
    k.paintNominal(p, KitV3Lod::tiny);
    p.restore();
  }
  return img;
}

TEST(KitUvTextureTest, ClassicKitBleedsIntoTransparencyByUpTo2Point2Units) {
  const double s = 3;
  const KitTextureInputs in = inputsOf(test::classicRendition(KitTemplate::hoops));
  const QImage flat = flatSides(in, s);
  const QImage tex = KitUvTexture::paint(in, s);
  ASSERT_EQ(tex.size(), flat.size());

  // Nothing painted changes, and nothing grows further than the widest ring.
  const int reach = int(std::ceil(2.2 * s)) + 2;
  for (int y = 0; y < flat.height(); ++y) {
    for (int x = 0; x < flat.width(); ++x) {
      const int texAlpha = qAlpha(tex.pixel(x, y));
      // Opaque pixels must survive unchanged. Soft edge pixels may be altered by the bleed, so
      // they fall through to the distance check, where they count as painted themselves and have
      // distance 0.
      if (qAlpha(flat.pixel(x, y)) == 255) {
        ASSERT_EQ(tex.pixel(x, y), flat.pixel(x, y)) << x << "," << y;
        continue;
      }
      // Still clear, so nothing grew here, and the costly search around the pixel can be skipped.
      if (texAlpha == 0) continue;
      // The search window at scale 3 is ceil(6.6) + 2 = 9 pixels each way, wider than the limit of
      // 2.2 * 3 + 1.5 = 8.1. If nothing painted turns up, the huge start value remains and the
      // assertion fails.
      double nearestPainted = 1e9;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= flat.width() || yy >= flat.height()) continue;
          if (qAlpha(flat.pixel(xx, yy)) > 0) nearestPainted = std::min(nearestPainted, std::hypot(dx, dy));
        }
      }
      ASSERT_LE(nearestPainted, 2.2 * s + 1.5) << "bled too far at " << x << "," << y;
    }
  }

  // Out from an edge, the edge's own colour reaches 2 units and stops by 2.2.
  struct EdgeCase {
    const char* name;
    QPointF inside;  // nominal units, front side
    // A unit vector square to the edge, so that steps along it are distances in pixels. For the
    // left cuff it is about (-0.93, 0.37).
    QPointF outward;
    KitZone zone;
  };
  const EdgeCase edges[] = {
      {"hem", {48, 100}, {0, 1}, KitZone::body},
      {"left cuff", {15, 30}, QPointF(-19.2, 7.68) / std::hypot(19.2, 7.68), KitZone::sleeves},
      {"right cuff", {81, 30}, QPointF(19.2, 7.68) / std::hypot(19.2, 7.68), KitZone::sleeves},
  };
  for (const EdgeCase& e : edges) {
    SCOPED_TRACE(e.name);
    // Walks out from a point known to be painted, in quarter-pixel steps, until the flat image is
    // fully clear. That leaves p just beyond the soft edge, wherever the outline happens to run;
    // for the hem the walk starts at (144, 300).
    QPointF p = e.inside * s;
    while (qAlpha(flat.pixel(p.toPoint())) > 0) p += e.outward * 0.25;
    const QColor want = toQColor(in.rendition.colourOf(e.zone));
    // Checks up to 1.8 units and not the full 2, because p already lies a little past the edge and
    // samples are rounded to whole pixels. At scale 3 the limit is 5.4 pixels, so the last sample
    // is at 5.0.
    for (double d = 0.5; d <= 1.8 * s; d += 0.5) {
      const QColor got = tex.pixelColor((p + e.outward * d).toPoint());
      EXPECT_TRUE(near(got, want, 12)) << describe(got) << " at " << d << " px";
    }
    // Two pixels beyond the widest ring, 8.6 from p at this scale, the texture must be clear
    // again.
    EXPECT_EQ(qAlpha(tex.pixel((p + e.outward * (2.2 * s + 2)).toPoint())), 0);
  }
}

struct WarpCase {
  const char* name;
  // A point in the v3 layout; the zone is the part of the flat kit whose colour should have been
  // carried there.
  QPointF uv;
  KitZone zone;
};

TEST(KitUvTextureTest, ClassicKitWarpsTorsoSleevesAndCollarIntoTheirPlaces) {
  const double s = 2.5;
  KitTextureInputs in = inputsOf(test::classicRendition(KitTemplate::solid));
  const QImage tex = KitV3UvTexture::paint(in, s);
  const QPointF sleeveMiddle = kituv::bilinear(kituv::uvSleeveQuad(), 0.5, 0.5);
  // The torso spans x 56 to 184 in v3 and 21.6 to 74.4 on the flat kit, a factor of 0.4125. So x =
  // 60 samples flat 23.25, inside the side panel, while 10 and 232 lie outside the span and clamp
  // to its two ends.
  const WarpCase cases[] = {
      {"torso", {100, 150}, KitZone::body},
      {"torso near the hem", {150, 225}, KitZone::body},
      {"torso edge (side panel)", {60, 200}, KitZone::sides},
      {"left of the torso repeats its edge", {10, 200}, KitZone::sides},
      {"right of the torso repeats its edge", {232, 200}, KitZone::sides},
      {"left sleeve", sleeveMiddle, KitZone::sleeves},
      {"right sleeve", KitV3Cut::mirrored(sleeveMiddle), KitZone::sleeves},
      {"left sleeve at its cuff", kituv::bilinear(kituv::uvSleeveQuad(), 0.95, 0.5), KitZone::sleeves},
      {"collar strip left", {96, 10}, KitZone::collar},
      {"collar strip middle", {120, 10}, KitZone::collar},
      {"collar strip right", {144, 26}, KitZone::collar},
  };
  for (KitSide side : {KitSide::front, KitSide::back}) {
    for (const WarpCase& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(side == KitSide::front ? "front" : "back", c.name).toStdString());
      const QColor got = at(tex, Layout::v3, s, side, c.uv);
      const QColor want = toQColor(in.rendition.colourOf(c.zone));
      EXPECT_TRUE(near(got, want, 10)) << describe(got) << " expected " << describe(want);
    }
  }
}

TEST(KitUvTextureTest, ClassicWarpLeavesNoTransparentSeamsInsideTorsoOrSleeves) {
  // The fractional scale puts cell borders between pixels, 56 * 2.3 = 128.8 for example, which is
  // where neighbouring triangles could leave a gap.
  for (double s : {1.0, 2.3, 3.0}) {
    const QImage tex = KitV3UvTexture::paint(inputsOf(test::classicRendition(KitTemplate::hoops)), s);
    const int w = int(std::lround(240 * s));
    for (KitSide side : {KitSide::front, KitSide::back}) {
      SCOPED_TRACE(QStringLiteral("scale %1 side %2").arg(s).arg(int(side)).toStdString());
      const int x0 = side == KitSide::back ? w : 0;
      // Holes are counted and reported once per side, so a seam gives one number instead of a
      // message for each pixel.
      int holes = 0;
      for (int y = int(std::ceil(JerseyV3Layout::necklineY(side) * s)); y < int(kituv::hemY(side) * s) - 1; ++y) {
        // Only pixels wholly within the torso's width count: at scale 2.3 the columns run from 129
        // to 422. The rows likewise stop short of the hem, whose edge may be soft.
        for (int x = int(std::ceil(56 * s)); x < int(184 * s); ++x) {
          if (qAlpha(tex.pixel(x0 + x, y)) != 255) ++holes;
        }
      }
      EXPECT_EQ(holes, 0);
      // The bound is 0.91 so that 0.9 is still visited if repeated adding drifts upwards. The
      // outer tenth of the sleeve is left out, as its border may be partly covered.
      for (double u = 0.1; u < 0.91; u += 0.05) {
        for (double v = 0.1; v < 0.91; v += 0.05) {
          const QPointF p = kituv::bilinear(kituv::uvSleeveQuad(), u, v);
          for (QPointF q : {p, KitV3Cut::mirrored(p)}) {
            EXPECT_EQ(qAlpha(tex.pixel(x0 + int(q.x() * s), int(q.y() * s))), 255) << q.x() << "," << q.y();
          }
        }
      }
    }
  }
}

TEST(KitUvTextureTest, EachSleeveOfTheWarpShowsItsOwnFlatSleeve) {
  // The sleeve logo sits on the flat kit's right sleeve on the front and on
  // its left one on the back: the warp must carry it to the same side.
  const double s = 2;
  KitTextureInputs in = inputsOf(test::classicRendition(KitTemplate::solid));
  // Chest and back logos are switched off and the sleeve gets a monogram, so a foreign colour on a
  // sleeve can come from that mark alone.
  in.logos = {{KitLogoSlot::chest, KitLogoKind::none},
              {KitLogoSlot::sleeve, KitLogoKind::monogram},
              {KitLogoSlot::back, KitLogoKind::none}};
  const QImage tex = KitV3UvTexture::paint(in, s);
  const QColor sleeves = toQColor(in.rendition.colourOf(KitZone::sleeves));
  // Counts the samples that differ clearly from the sleeve colour, out of 31 * 41 = 1271. The grid
  // is laid on the left sleeve and reflected for the right one, so both are searched in the same
  // way.
  auto marked = [&](KitSide side, bool left) {
    int count = 0;
    // Near its shoulder edge the quad reaches past the sleeve clip, where the torso shows.
    for (double u = 0.3; u < 0.91; u += 0.02) {
      for (double v = 0.1; v < 0.91; v += 0.02) {
        const QPointF p = kituv::bilinear(kituv::uvSleeveQuad(), u, v);
        if (!near(at(tex, Layout::v3, s, side, left ? p : KitV3Cut::mirrored(p)), sleeves, 40)) ++count;
      }
    }
    return count;
  };
  // The zeros matter as much as the hits. Swapped sleeves would move the mark to the wrong side,
  // and drawing one flat sleeve twice would show it on both or on neither.
  EXPECT_EQ(marked(KitSide::front, true), 0);
  EXPECT_GT(marked(KitSide::front, false), 5);
  EXPECT_GT(marked(KitSide::back, true), 5);
  EXPECT_EQ(marked(KitSide::back, false), 0);
}

TEST(KitUvTextureTest, BackSponsorBandIsRepaintedFromTheTorsoOnTheBackOnly) {
  const double s = 3;
  const KitRendition kit = test::classicRendition(KitTemplate::solid);
  const QColor sleeves = toQColor(kit.colourOf(KitZone::sleeves));
  // Inside the band, where the left sleeve's triangles reach across it.
  const QPointF p(75, 45);
  const QImage plain = KitV3UvTexture::paint(inputsOf(kit), s);
  const QImage sponsored = KitV3UvTexture::paint(
      inputsOf(kit, {KitSponsor(QStringLiteral("Northwind"), {KitSponsorZone::back}, KitSponsorKind::wordmark)}), s);
  // Baseline: without a sponsor the sleeve does cover this point. The next check shows that a back
  // sponsor leaves the front as it was.
  EXPECT_TRUE(near(at(plain, Layout::v3, s, KitSide::back, p), sleeves, 10));
  EXPECT_TRUE(near(at(sponsored, Layout::v3, s, KitSide::front, p), sleeves, 10));
  // The point lies within the band, which spans roughly (68.8, 32.07) to (171.2, 54.96) in v3
  // units. The repaint has to remove the sleeve colour there, hence the wide tolerance on a
  // negative check.
  EXPECT_FALSE(near(at(sponsored, Layout::v3, s, KitSide::back, p), sleeves, 40));
  // Outside the band the sleeve stays.
  EXPECT_TRUE(near(at(sponsored, Layout::v3, s, KitSide::back, {60, 70}), sleeves, 10));
}

// ---------------------------------------------------------------- unreadable designs

struct HostileCase {
  const char* name;
  QJsonObject design;
};

TEST(KitUvTextureTest, UnreadableGeneratedDesignPaintsTheClassicKitAndLogsOncePerDesign) {
  const QJsonArray colors{QStringLiteral("#112233"), QStringLiteral("#FFFFFF")};
  // Each design is well formed apart from one fault: a number given as text, a pattern name that
  // does not exist, or too few colours.
  const HostileCase cases[] = {
      {"angle as text", {{"pattern", "stripes"}, {"colors", colors}, {"accent", "#C8102E"}, {"angle", "30"}}},
      {"scale as text", {{"pattern", "camo"}, {"colors", colors}, {"accent", "#C8102E"}, {"scale", "big"}}},
      {"unknown pattern", {{"pattern", "paisley"}, {"colors", colors}, {"accent", "#C8102E"}}},
      {"one colour", {{"pattern", "plain"}, {"colors", QJsonArray{"#112233"}}, {"accent", "#C8102E"}}},
  };
  const KitRendition classic = test::classicRendition(KitTemplate::chevron);
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case, so the line count below belongs to one design.
    LogCapture logs;
    KitV3Look look{c.design, QStringLiteral("Hostile %1").arg(c.name), QStringLiteral("HO")};
    look.design.insert(QStringLiteral("case"), QString::fromLatin1(c.name));  // a design of its own
    const KitTextureInputs hostile = inputsOf(classic.withV3(look));
    // Two rounds of two textures paint the same design four times, yet just one line may be
    // logged.
    for (int round = 0; round < 2; ++round) {
      // Compared exactly, without tolerance: an unreadable look must leave no trace in the
      // picture.
      EXPECT_EQ(KitUvTexture::paint(hostile, 1.5), KitUvTexture::paint(inputsOf(classic), 1.5));
      EXPECT_EQ(KitV3UvTexture::paint(hostile, 1), KitV3UvTexture::paint(inputsOf(classic), 1));
    }
    EXPECT_EQ(logs.lines().filter(QStringLiteral("cannot be read")).size(), 1) << logs.lines().join('\n').toStdString();
  }
}

// ---------------------------------------------------------------- maps

TEST(KitUvWarpTest, NecklineNeckAndTorsoMatchTheirLayouts) {
  // The neckline is in v3 units, whereas neckY below works in nominal units of the flat kit. The
  // torso map joins the two.
  EXPECT_DOUBLE_EQ(JerseyV3Layout::necklineY(KitSide::front), 36);
  EXPECT_DOUBLE_EQ(JerseyV3Layout::necklineY(KitSide::back), 33.5);
  struct NeckCase {
    KitSide side;
    double x;
    double y;
  };
  // At the centre x = 48 the neck dips below the shoulder line at 19.2, by 9.6 on the front and 3
  // on the back. From 38.4 outwards on the left and 57.6 on the right it stays on that line.
  const NeckCase necks[] = {{KitSide::front, 48, 28.8},  {KitSide::back, 48, 22.2},  {KitSide::front, 38.4, 19.2},
                            {KitSide::back, 57.6, 19.2}, {KitSide::front, 10, 19.2}, {KitSide::back, 90, 19.2}};
  for (const NeckCase& c : necks) EXPECT_NEAR(kituv::neckY(c.side, c.x), c.y, 1e-6) << c.x;
  // Both dips meet the shoulder line where they start.
  for (KitSide side : {KitSide::front, KitSide::back}) {
    // A hair inside the start of the dip, so the curve itself is evaluated and not the straight
    // shoulder. The looser tolerance leaves room for a curve that departs steeply.
    EXPECT_NEAR(kituv::neckY(side, 48 - 9.6 + 1e-9), 19.2, 1e-3);
  }

  struct MapCase {
    KitSide side;
    QPointF uv;
    QPointF flat;
  };
  // Front y 135 is halfway between 36 and 234, so it lands halfway between 31.4 and 110, at 70.7.
  // The hem at flat 110 is reached at 234 on the front and at 240 on the back. Coordinates beyond
  // the box are clamped to it.
  const MapCase maps[] = {
      {KitSide::front, {56, 36}, {21.6, 31.4}},  {KitSide::back, {56, 33.5}, {21.6, 23.4}},
      {KitSide::front, {184, 234}, {74.4, 110}}, {KitSide::back, {184, 240}, {74.4, 110}},
      {KitSide::front, {-4, 135}, {21.6, 70.7}}, {KitSide::front, {244, 135}, {74.4, 70.7}},
      {KitSide::front, {120, -1000}, {48, 0}},   {KitSide::back, {120, 1000}, {48, 110}},
  };
  for (const MapCase& c : maps) {
    const QPointF got = kituv::torso(c.uv, c.side);
    EXPECT_NEAR(got.x(), c.flat.x(), 1e-9) << c.uv.x() << "," << c.uv.y();
    EXPECT_NEAR(got.y(), c.flat.y(), 1e-9) << c.uv.x() << "," << c.uv.y();
  }
  // Above the neckline the torso samples between the flat neck and its top, never above the box.
  const QPointF above = kituv::torso({120, 0}, KitSide::front);
  EXPECT_GT(above.y(), 0);
  EXPECT_LT(above.y(), 31.4);

  // The back sponsor band and its inverse.
  const QPointF c0 = kituv::torsoInverse({26.88, 22.8}, KitSide::back);
  const QPointF c1 = kituv::torsoInverse({69.12, 32.4}, KitSide::back);
  // Inverse in x: 56 + (26.88 - 21.6) / 0.4125 = 68.8. In y the back's rows stretch by 206.5 /
  // 86.6, about 2.3845. The first corner lies 0.6 above flat 23.4 and follows the same slope: 33.5
  // - 0.6 * 2.3845 = 32.07.
  EXPECT_NEAR(c0.x(), 68.8, 1e-9);
  EXPECT_NEAR(c0.y(), 32.07, 0.01);
  EXPECT_NEAR(c1.x(), 171.2, 1e-9);
  EXPECT_NEAR(c1.y(), 54.96, 0.01);
  for (KitSide side : {KitSide::front, KitSide::back}) {
    // The point (40, 70) is well inside the torso on both sides. Clamping is not invertible, so a
    // point outside would not come back.
    const QPointF round = kituv::torso(kituv::torsoInverse({40, 70}, side), side);
    EXPECT_NEAR(round.x(), 40, 1e-9);
    EXPECT_NEAR(round.y(), 70, 1e-9);
  }
}

TEST(KitUvWarpTest, SleeveAndCollarMapsStayInsideTheFlatParts) {
  const kituv::Quad& p = kituv::uvSleeveQuad();
  const kituv::Quad& q = kituv::flatSleeveQuad();
  struct SleeveCase {
    QPointF uv;
    // Expected parameters in the flat sleeve, after clamping.
    double u;
    double v;
  };
  // The parameters are clamped to 0.03..0.97 and 0.06..0.94, not squeezed into that range: 0.3 has
  // to stay 0.3, where rescaling would give 0.312. The inset keeps samples off the soft outline of
  // the flat sleeve.
  const SleeveCase cases[] = {
      {p[0], 0.03, 0.06},  // corners land a little inside the flat sleeve
      {p[2], 0.97, 0.94},       {kituv::bilinear(p, 0.3, 0.7), 0.3, 0.7}, {kituv::bilinear(p, 0.5, 0.5), 0.5, 0.5},
      {{-30, -20}, 0.03, 0.06},  // far outside: clamped, never past the outline
  };
  for (const SleeveCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.uv.x()).arg(c.uv.y()).toStdString());
    const QPointF got = kituv::sleeve(c.uv);
    const QPointF want = kituv::bilinear(q, c.u, c.v);
    if (c.uv == QPointF(-30, -20)) {
      // Only where it lands matters: inside the flat sleeve.
      EXPECT_TRUE(QPolygonF(QList<QPointF>(q.begin(), q.end())).containsPoint(got, Qt::OddEvenFill));
      continue;
    }
    EXPECT_NEAR(got.x(), want.x(), 1e-6);
    EXPECT_NEAR(got.y(), want.y(), 1e-6);
  }
  // A quad collapsed to a point has no Jacobian: the solver keeps its start.
  const kituv::Quad degenerate{QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)};
  EXPECT_EQ(kituv::inverseBilinear(degenerate, {40, 7}), QPointF(0.5, 0.5));

  struct CollarCase {
    KitSide side;
    double x;
    QPointF flat;
  };
  // The strip runs from x 94 to 146 and maps onto the neck opening from 38.4 to 57.6; beyond its
  // ends it clamps, as 80 and 200 show.
  const CollarCase collars[] = {{KitSide::front, 80, {38.4, 19.2}}, {KitSide::front, 94, {38.4, 19.2}},
                                {KitSide::front, 120, {48, 28.8}},  {KitSide::back, 120, {48, 22.2}},
                                {KitSide::back, 146, {57.6, 19.2}}, {KitSide::back, 200, {57.6, 19.2}}};
  for (const CollarCase& c : collars) {
    // Height must make no difference: each column takes its colour from a single point on the neck
    // curve.
    for (double y : {-4.0, 20.0, 46.0}) {
      const QPointF got = kituv::collar({c.x, y}, c.side);
      EXPECT_NEAR(got.x(), c.flat.x(), 1e-6) << c.x;
      EXPECT_NEAR(got.y(), c.flat.y(), 1e-6) << c.x;
    }
  }
}

TEST(KitUvWarpTest, ClipsFollowTheirCurves) {
  struct ClipCase {
    const char* name;
    QPainterPath path;
    QPointF point;
    bool inside;
  };
  // The pairs close in on the dip from both sides. At the centre the collar's edge lies between
  // 36.3 and 36.7 on the front and between 33.8 and 34.2 on the back, slightly below the torso's
  // neckline at 36 and 33.5, so the two overlap.
  const ClipCase cases[] = {
      {"front collar above its dip", kituv::collarClip(KitSide::front), {120, 36.3}, true},
      {"front collar below its dip", kituv::collarClip(KitSide::front), {120, 36.7}, false},
      {"back collar above its dip", kituv::collarClip(KitSide::back), {120, 33.8}, true},
      {"back collar below its dip", kituv::collarClip(KitSide::back), {120, 34.2}, false},
      {"collar top", kituv::collarClip(KitSide::front), {120, -9}, true},
      {"beside the collar", kituv::collarClip(KitSide::front), {86, 0}, false},
      {"left sleeve outer", kituv::sleeveClip(true), {0, 60}, true},
      {"left sleeve inside the raglan seam", kituv::sleeveClip(true), {80, 50}, true},
      {"left sleeve stops at the torso", kituv::sleeveClip(true), {100, 80}, false},
      {"right sleeve mirrors", kituv::sleeveClip(false), {240, 60}, true},
      {"right sleeve not on the left", kituv::sleeveClip(false), {0, 60}, false},
  };
  for (const ClipCase& c : cases) EXPECT_EQ(c.path.contains(c.point), c.inside) << c.name;
}

TEST(KitUvWarpTest, MeshCoversEveryPixelOnceWithoutSeams) {
  // A translucent source: a pixel left out stays clear, a pixel drawn twice turns denser.
  QImage source(40, 30, QImage::Format_ARGB32_Premultiplied);
  // One coat gives alpha 128, two give about 192 and none gives 0, so a tolerance of 1 tells the
  // three apart.
  source.fill(QColor(200, 40, 40, 128));
  struct MeshCase {
    double scale;
    QPointF offset;
    // Cell size in units of the rectangle, before scaling.
    double step;
  };
  // Fractional scales and offsets put cell corners between pixels. None of the steps divides the
  // width of 97 evenly, so the remainder at the right edge is exercised as well.
  const MeshCase cases[] = {{2.37, {0.3, 0.7}, 6}, {1.0, {0, 0}, 4}, {3.13, {5.5, 2.25}, 3.7}};
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(c.scale);
    QImage target(400, 300, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QTransform t;
    // With this order a point is scaled first and then shifted: x = 3 becomes 3 * 2.37 + 0.3 =
    // 7.41.
    t.translate(c.offset.x(), c.offset.y());
    t.scale(c.scale, c.scale);
    // The second point is the bottom right corner, not a size: the rectangle is 97 by 76 units. At
    // the largest scale it ends near (318.5, 252.7), still within the target.
    const QRectF rect(QPointF(3, 4), QPointF(100, 80));
    // A bent map: the triangles differ in shape from cell to cell.
    kituv::drawMesh(target, t, target.rect(), nullptr, source, rect, c.step,
                    [](QPointF p) { return QPointF(p.x() * 0.4 + std::sin(p.y() * 0.1), p.y() * 0.3); });
    const QRectF device = t.mapRect(rect);
    int covered = 0;
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        // Coverage is judged at pixel centres. Pixels within one pixel outside the border are left
        // unchecked, as rounding may decide them either way.
        const QPointF centre(x + 0.5, y + 0.5);
        const int a = qAlpha(target.pixel(x, y));
        const bool inside = centre.x() > device.left() && centre.x() < device.right() && centre.y() > device.top() &&
                            centre.y() < device.bottom();
        if (inside) {
          ASSERT_NEAR(a, 128, 1) << x << "," << y;
          ++covered;
        } else if (!device.adjusted(-1, -1, 1, 1).contains(centre)) {
          ASSERT_EQ(a, 0) << x << "," << y;
        }
      }
    }
    // Makes sure the loop had something to check; at scale 1 the rectangle alone holds more than
    // 7000 pixels.
    EXPECT_GT(covered, 1000);
  }
}

}  // namespace
}  // namespace qor
