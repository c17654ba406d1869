/*
 * Records the operations of the complete jersey painter and checks colours, trim, mirroring,
 * shading and placement from them, mostly by finding an operation through its path or its pen
 * width. Three things need real pixels instead: where the shading ends, painting at extreme zoom,
 * and what the flat kit painter shows when a stored design cannot be read. That last part goes
 * through a process-wide hook, which its fixture installs before a test and puts back afterwards.
 */
#include "app/core/kit/v3/kit_v3_painter.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "lib/base/log.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/app/core/kit/kit_v3_recorder.h"

#include <QJsonArray>
#include <QPainter>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

using test::PaintOp;
using test::PaintLog;
using test::PaintRecorder;

const QColor kWhite(Qt::white);
const QColor kNavy = QColor::fromRgb(0x0B, 0x1F, 0x4B);
const QColor kRed = QColor::fromRgb(0xD0, 0x10, 0x20);
const QColor kBlue = QColor::fromRgb(0x10, 0x40, 0xC0);
const QColor kGold = QColor::fromRgb(0xC9, 0xA2, 0x27);

KitV3Look lookOf(const KitV3& kit) {
  return {kit.toJson(), QStringLiteral("Velo Club Nord"), QStringLiteral("VCN")};
}

KitV3 kitOf(KitV3Pattern pattern, QList<QColor> colors, QColor accent, bool solidSleeves = false) {
  KitV3Options o;
  o.solidSleeves = solidSleeves;
  return KitV3(pattern, std::move(colors), accent, o);
}

// The marks argument is left empty, so there are no sponsors or logo images. The recorded texts
// then come from the club name and monogram, and the image count in the shading test is not
// disturbed by logos.
PaintLog record(const KitV3& kit, KitSide side, KitV3Lod lod, bool shaded, bool nominal = false) {
  PaintRecorder rec;
  {
    QPainter p(&rec);
    if (nominal)
      KitV3Painter::paintNominal(p, lookOf(kit), side, lod, {}, shaded);
    else
      KitV3Painter::paintDesign(p, lookOf(kit), side, lod, {}, shaded);
  }
  return rec.log();
}

double near(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Finds the first operation that paints a path equal to the given one, or null if there is none.
// Tests use the null to show that a part was not painted on its own.
const PaintOp* pathOp(const PaintLog& rec, const QPainterPath& path) {
  for (const PaintOp& op : rec.ops())
    if (op.kind == PaintOp::Kind::path && op.path == path) return &op;
  return nullptr;
}

// The pen width serves as the identity of a line: 1.1 and 0.6 for the zip, 1.5 for the trim edge,
// 0.9 for seams. Changing a width in the painter means changing it here too. Operations without a
// pen are skipped, since such a pen still carries a width.
const PaintOp* withPenWidth(const PaintLog& rec, PaintOp::Kind kind, double width) {
  for (const PaintOp& op : rec.ops())
    if (op.kind == kind && op.pen.style() != Qt::NoPen && std::abs(op.pen.widthF() - width) < 1e-9) return &op;
  return nullptr;
}

TEST(KitV3Painter, PaintNominalFitsTheDesignFrameIntoTheKitBox) {
  const PaintLog rec =
      record(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed), KitSide::front, KitV3Lod::full, false, true);
  // The zip runs down the centre line of the frame.
  const PaintOp* zip = withPenWidth(rec, PaintOp::Kind::lines, 1.1);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip->lines.value(0), QLineF(120, 30, 120, 236));
  // The scale is 48 / 120 = 0.4, which makes the 240 x 250 frame 96 x 100. It starts at y = 10 and
  // ends at 110, so in a height of 120 there is an equal gap of 10 above and below.
  EXPECT_LT(near(zip->map({120, 0}), {48, 10}), 1e-9);
  EXPECT_LT(near(zip->map({240, 250}), {96, 110}), 1e-9);
}

TEST(KitV3Painter, SleevesCuffsAndStripeFollowSolidSleeves) {
  struct Case {
    bool solid;
    QColor raglan;  // invalid: not filled
    QColor cuff;
    QColor stripe;
  };
  // Colours white and navy, accent red: the trim is navy.
  const QList<Case> cases{{true, kRed, kWhite, kRed}, {false, QColor(), kRed, kNavy}};
  for (const Case& c : cases) {
    const PaintLog rec =
        record(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed, c.solid), KitSide::front, KitV3Lod::small, false);
    for (bool left : {true, false}) {
      const PaintOp* raglan = pathOp(rec, KitV3Cut::raglan(left));
      if (c.raglan.isValid()) {
        ASSERT_NE(raglan, nullptr) << c.solid;
        EXPECT_EQ(raglan->brush.color().rgb(), c.raglan.rgb());
      } else {
        EXPECT_EQ(raglan, nullptr);
      }
      const PaintOp* cuff = pathOp(rec, KitV3Cut::cuffBand(left));
      ASSERT_NE(cuff, nullptr);
      EXPECT_EQ(cuff->brush.color().rgb(), c.cuff.rgb()) << c.solid;
    }
    int stripes = 0;
    for (const PaintOp& op : rec.ops(PaintOp::Kind::lines)) {
      if (std::abs(op.pen.widthF() - 1.6) > 1e-9) continue;
      ++stripes;
      EXPECT_EQ(op.pen.color().rgb(), c.stripe.rgb()) << c.solid;
      EXPECT_TRUE(op.clipped);
      // Across the sleeve near its cuff.
      const QLineF line = op.lines.value(0);
      // The stripe's centre lies 0.14 of the way from the cuff's middle (24, 124) to (52, 74): 24
      // + 0.14 * 28 = 27.92 and 124 - 0.14 * 50 = 117. The second point is its mirror image, 240 -
      // 27.92 = 212.08, and the smaller distance picks the matching sleeve.
      EXPECT_LT(std::min(near(line.center(), {27.92, 117}), near(line.center(), {212.08, 117})), 1e-6);
    }
    EXPECT_EQ(stripes, 2);
  }
}

TEST(KitV3Painter, TheTrimIsTheSecondColourUnlessThatIsTheAccent) {
  struct Case {
    QColor accent;
    QColor trim;
  };
  // In the first case the accent equals the second colour, so the trim falls back to the first,
  // white. In the second case blue differs from both, and the second colour, red, is kept.
  for (const Case& c : QList<Case>{{kRed, kWhite}, {kBlue, kRed}}) {
    const PaintLog rec =
        record(kitOf(KitV3Pattern::plain, {kWhite, kRed}, c.accent), KitSide::front, KitV3Lod::small, false);
    const PaintOp* edge = withPenWidth(rec, PaintOp::Kind::path, 1.5);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->pen.color().rgb(), c.trim.rgb());
  }
}

TEST(KitV3Painter, AMetallicAccentIsFilledWithASheen) {
  for (const QColor& accent : {kGold, kRed}) {
    const bool metallic = accent == kGold;
    // Solid sleeves are switched on because the raglans are filled with the accent only then;
    // without them the lookups below would find no operation.
    const PaintLog rec =
        record(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, accent, true), KitSide::front, KitV3Lod::full, false);
    const Qt::BrushStyle style = metallic ? Qt::LinearGradientPattern : Qt::SolidPattern;
    for (const QPainterPath& path :
         {KitV3Cut::collar(KitSide::front), KitV3Cut::raglan(true), KitV3Cut::raglan(false)}) {
      const PaintOp* op = pathOp(rec, path);
      ASSERT_NE(op, nullptr);
      EXPECT_EQ(op->brush.style(), style) << metallic;
    }
  }
}

TEST(KitV3Painter, TheBackMirrorsOnlyPatternsThatSaySoAndNeverTheMarks) {
  for (KitV3Pattern pattern : {KitV3Pattern::camo, KitV3Pattern::stripes}) {
    const bool mirrors = pattern == KitV3Pattern::camo;
    for (KitSide side : {KitSide::front, KitSide::back}) {
      const PaintLog rec = record(kitOf(pattern, {kWhite, kNavy}, kRed), side, KitV3Lod::full, false);
      bool flipped = false;
      // A negative determinant means that the drawing is mirrored. Moving, turning or scaling by
      // positive factors leaves it positive, so this finds a flip however the rest of the
      // transform looks.
      for (const PaintOp& op : rec.ops()) flipped = flipped || op.transform.determinant() < 0;
      EXPECT_EQ(flipped, mirrors && side == KitSide::back) << jsonKey(pattern).toStdString() << int(side);
      // Without this check the loop over the texts could pass by having nothing to look at.
      ASSERT_FALSE(rec.texts().isEmpty());
      for (const PaintOp& text : rec.texts()) EXPECT_GT(text.transform.determinant(), 0);
    }
  }
}

// One combination of settings and what must be recorded for it. The two counts are exact, so
// adding or dropping a crease or a glint in the painter means updating the table.
struct ShadeCase {
  bool shaded;
  KitV3Lod lod;
  KitSide side;
  int blurred;    // the drop shadow, folds and glints
  int softLight;  // light, glints and sheen
  bool seams;
  bool puller;
  bool marks;
};

TEST(KitV3Painter, ShadingFollowsQualityAndLevelOfDetail) {
  // On the front, the images are 1 + 2 * 5 + 3 = 14 and the soft light operations 1 + 2 * 2 + 1 +
  // 1 = 7. The back has one crease fewer on each half, which gives 12.
  const QList<ShadeCase> cases{
      {false, KitV3Lod::tiny, KitSide::front, 0, 0, false, false, false},
      {false, KitV3Lod::small, KitSide::front, 0, 0, false, true, true},
      {false, KitV3Lod::full, KitSide::back, 0, 0, false, false, true},
      // Shadow only; light only.
      {true, KitV3Lod::tiny, KitSide::front, 1, 1, false, false, false},
      // Shadow + 5 creases a half + 3 at the hem; light + 2 glints a half + 1 + sheen.
      {true, KitV3Lod::small, KitSide::front, 14, 7, true, true, true},
      {true, KitV3Lod::full, KitSide::front, 14, 7, true, true, true},
      // No neck crease on the back.
      {true, KitV3Lod::full, KitSide::back, 12, 7, true, false, true},
  };
  for (const ShadeCase& c : cases) {
    const PaintLog rec = record(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed), c.side, c.lod, c.shaded);
    int softLight = 0;
    for (const PaintOp& op : rec.ops()) softLight += op.mode == QPainter::CompositionMode_SoftLight;
    const std::string at = std::to_string(c.shaded) + "/" + std::to_string(int(c.lod)) + "/" +
                           std::to_string(int(c.side));
    // No logos are passed in, so the images counted here are the blurred masks.
    EXPECT_EQ(int(rec.ops(PaintOp::Kind::image).size()), c.blurred) << at;
    EXPECT_EQ(softLight, c.softLight) << at;
    EXPECT_EQ(withPenWidth(rec, PaintOp::Kind::path, 0.9) != nullptr, c.seams) << at;
    bool puller = false;
    // The puller is recognised by its gradient starting at (117, 0). The style has to be tested
    // first: just for a linear gradient does the brush hold a QLinearGradient that the cast may be
    // applied to.
    for (const PaintOp& op : rec.ops())
      puller = puller || (op.brush.style() == Qt::LinearGradientPattern &&
                          static_cast<const QLinearGradient*>(op.brush.gradient())->start() == QPointF(117, 0));
    EXPECT_EQ(puller, c.puller) << at;
    EXPECT_EQ(!rec.texts().isEmpty(), c.marks) << at;
    // The two zip lines are drawn at every level on the front.
    EXPECT_EQ(withPenWidth(rec, PaintOp::Kind::lines, 0.6) != nullptr, c.side == KitSide::front) << at;
  }
}

TEST(KitV3Painter, BlurredCreasesStayInsideTheJersey) {
  // The image has the size of the design frame and the painter is not scaled, so the pixel
  // positions below are design coordinates.
  QImage img(240, 250, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    KitV3Painter::paintDesign(p, lookOf(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed)), KitSide::front,
                              KitV3Lod::full, {}, true);
  }
  // The top corners of the frame lie outside the jersey and its shadow.
  EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
  EXPECT_EQ(qAlpha(img.pixel(238, 1)), 0);
  // A crease darkens the white body: between the fold and the plain flank.
  EXPECT_LT(qGray(img.pixel(85, 145)), 255);
}

TEST(KitV3Painter, AHugeZoomBlursAtABoundedResolution) {
  // Offscreen blur masks are capped in size however far the canvas zooms in.
  for (double zoom : {40.0, 4e4, 4e7}) {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      // Puts the design point (100, 140) at the image's top left corner. At zoom 40 the pixel (32,
      // 32) then shows (100.8, 140.8), and larger zooms come closer still to (100, 140).
      p.translate(-100 * zoom, -140 * zoom);
      p.scale(zoom, zoom);
      KitV3Painter::paintDesign(p, lookOf(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed)), KitSide::front,
                                KitV3Lod::full, {}, true);
    }
    // Deep inside the white body (past the raster engine's coordinate
    // range only the return matters).
    if (zoom < 1e6) {
      EXPECT_GT(qAlpha(img.pixel(32, 32)), 0) << zoom;
    }
  }
}

// ---- The flat kit painter's hook -------------------------------------------

class KitV3PainterHook : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old painter has to be read before the new one is installed, or TearDown would put back
    // the wrong one. The hook is shared by the process, so leaving it changed could affect other
    // tests.
    previous_ = kitV3Painter();
    installKitV3Painter();
  }
  void TearDown() override { setKitV3Painter(previous_); }

 private:
  KitV3PaintFn previous_;
};

QImage paintFlat(const KitRendition& rendition, KitSide side) {
  KitPainter k;
  k.rendition = rendition;
  k.side = side;
  k.quality = KitQuality::shaded;
  k.monogram = QStringLiteral("VCN");
  QImage img(96, 120, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  k.paint(p, QSizeF(96, 120));
  return img;
}

// One change to a readable design. The edit is a plain function pointer, so the lambdas in the
// table cannot capture anything. The classic flag tells whether the design must be refused and the
// classic kit painted in its place.
struct HostileCase {
  const char* name;
  void (*edit)(QJsonObject&);
  bool classic;
};

TEST_F(KitV3PainterHook, AStoredDesignThatDoesNotReadPaintsTheClassicKitAndIsLoggedOnce) {
  const QList<HostileCase> cases{
      {"angle as text", [](QJsonObject& o) { o.insert("angle", "30"); }, true},
      {"scale as text", [](QJsonObject& o) { o.insert("scale", "big"); }, true},
      {"seed as an object", [](QJsonObject& o) { o.insert("seed", QJsonObject{{"n", 1}}); }, true},
      {"one colour", [](QJsonObject& o) { o.insert("colors", QJsonArray{"#FFFFFF"}); }, true},
      {"colours not a list", [](QJsonObject& o) { o.insert("colors", "#FFFFFF"); }, true},
      {"unknown pattern", [](QJsonObject& o) { o.insert("pattern", "paisley"); }, true},
      // Readable: painted as the generated kit with the number in range.
      {"scale 0", [](QJsonObject& o) { o.insert("scale", 0); }, false},
      {"scale not a number", [](QJsonObject& o) { o.insert("scale", std::nan("")); }, false},
      {"huge seed", [](QJsonObject& o) { o.insert("seed", 1e20); }, false},
  };
  const KitRendition classic = test::classicRendition(KitTemplate::hoops);
  LogCapture log;
  // The log is captured across all cases, so the expected number of lines is a running total: it
  // grows by one for each unreadable design and ends at 6.
  int unreadable = 0;
  for (const HostileCase& c : cases) {
    QJsonObject design = kitOf(KitV3Pattern::waves, {kRed, kWhite}, kNavy).toJson();
    c.edit(design);
    // Logged once per design and process: a fresh design for every run.
    design.insert("note", QUuid::createUuid().toString());
    const KitRendition generated = classic.withV3(KitV3Look{design, QStringLiteral("Hostile"), QStringLiteral("H")});
    for (KitSide side : {KitSide::front, KitSide::back}) {
      const QImage drawn = paintFlat(generated, side);
      // Painted twice on purpose: the picture must be the same, and the second run must not add
      // another log line. With two sides that is four paintings for one line at most.
      const QImage again = paintFlat(generated, side);
      EXPECT_EQ(drawn, again) << c.name;
      // Checks both directions. An unreadable design must look exactly like the classic hoops kit,
      // and a readable one must differ from it, so a silent fallback fails as well.
      EXPECT_EQ(drawn == paintFlat(classic, side), c.classic) << c.name;
    }
    if (c.classic) ++unreadable;
    int lines = 0;
    for (const QString& line : log.lines()) lines += line.contains(u"cannot be read");
    EXPECT_EQ(lines, unreadable) << c.name;
  }
}

}  // namespace
}  // namespace qor
