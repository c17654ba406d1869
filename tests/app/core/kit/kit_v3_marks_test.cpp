/*
 * Checks which marks are put on a jersey side, where they sit and in which colour, without
 * comparing pixels in most cases. drawMarks() runs the real painting code on a PaintRecorder and
 * sorts the recorded operations by kind; the tests then map a mark's local origin through its
 * recorded transform to get its place in the design frame. Ink choice is tested first and on its
 * own, because later tests call pickInk() themselves to work out the colour they expect. The last
 * tests call the text and logo helpers directly, including with input that has nothing to draw.
 */
#include "app/core/kit/v3/kit_v3_marks.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "tests/app/core/kit/kit_v3_recorder.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

using kitv3marks::Ink;
using kitv3marks::pickInk;
using test::PaintOp;
using test::PaintRecorder;

const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);
const QColor kNavy = QColor::fromRgb(0x0B, 0x1F, 0x4B);
const QColor kRed = QColor::fromRgb(0xD0, 0x10, 0x20);
const QColor kDark = QColor::fromRgb(0x12, 0x12, 0x12);

// The distance between two points, so that one bound covers both axes.
double near(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// ---- Ink choice ------------------------------------------------------------

struct InkCase {
  const char* name;
  // The colours the ink will lie on. The candidate is judged by its lowest contrast against them.
  QList<QColor> samples;
  // The order matters: on equal contrast the earlier candidate is kept.
  QList<QColor> candidates;
  QColor expected;
};

TEST(KitV3MarksPickInk, TakesTheBestReadableCandidateElseWhiteOrDark) {
  const QColor grey77 = QColor::fromRgb(0x77, 0x77, 0x77);
  const QColor grey99 = QColor::fromRgb(0x99, 0x99, 0x99);
  // Readable on white but weaker than pure black. Trying the pair in both orders shows that
  // contrast decides and not the position in the list.
  const QColor nearBlack = QColor::fromRgb(0x20, 0x20, 0x20);
  const QColor lightGrey = QColor::fromRgb(0xCC, 0xCC, 0xCC);
  // The dark fallback is #121212 and not pure black, so a result of kDark shows that the fallback
  // was taken and a result of kBlack that a candidate won.
  const QList<InkCase> cases{
      {"first readable candidate", {kWhite}, {kNavy, kWhite}, kNavy},
      {"a later, better candidate wins", {kWhite}, {nearBlack, kBlack}, kBlack},
      {"a later, worse candidate does not", {kWhite}, {kBlack, nearBlack}, kBlack},
      {"the worst sample decides", {kWhite, lightGrey}, {kRed, kNavy, kBlack}, kBlack},
      {"nothing readable on mid grey: white", {grey77}, {grey77, kRed}, kWhite},
      {"nothing readable on light grey: dark", {grey99}, {grey99}, kDark},
      {"no candidates", {kWhite}, {}, kDark},
      {"no samples and no candidates: white on the tie", {}, {}, kWhite},
  };
  for (const InkCase& c : cases) {
    const Ink ink = pickInk(c.samples, c.candidates);
    EXPECT_EQ(ink.color.rgb(), c.expected.rgb()) << c.name;
    // Without samples there is no contrast to recompute, so that case checks the colour alone.
    if (!c.samples.isEmpty()) {
      // Starts far above a real contrast value, so the first sample replaces it and the loop ends
      // with the lowest one.
      double worst = 1e9;
      for (const QColor& s : c.samples) worst = std::min(worst, kitContrast(ink.color, s));
      EXPECT_DOUBLE_EQ(ink.worst, worst) << c.name;
    }
  }
}

TEST(KitV3MarksPickInk, AnEqualLaterCandidateDoesNotReplaceTheFirst) {
  // Two navies that read the same (only alpha differs): the first is kept.
  QColor second = kNavy;
  second.setAlpha(254);
  const Ink ink = pickInk({kWhite}, {kRed, kNavy, second});
  // rgba() is compared because it includes alpha. With rgb() the two navies would look the same,
  // and the test could not tell which one was kept.
  EXPECT_EQ(ink.color.rgba(), kNavy.rgba());
}

// ---- Marks of a side -------------------------------------------------------

KitV3 kitOf(KitV3Pattern pattern, QList<QColor> colors, QColor accent, KitV3Options o = {}) {
  return KitV3(pattern, std::move(colors), accent, o);
}

// The stored design is left empty because paintMarks() is handed the kit as an argument of its
// own. The two strings are the full club name and its abbreviation, which the tests look for among
// the drawn texts.
const KitV3Look kLook{{}, QStringLiteral("Velo Club Nord"), QStringLiteral("VCN")};

// Giving a URL makes the sponsor a logo, leaving it out makes it a wordmark. The URL is just a key
// here: the picture itself must be put into sponsorImages under the same string, or the sponsor is
// written as its name.
KitSponsor sponsor(const char* name, QList<KitSponsorZone> zones, std::optional<QString> logoUrl = {}) {
  return KitSponsor(QString::fromLatin1(name), std::move(zones),
                    logoUrl ? KitSponsorKind::logo : KitSponsorKind::wordmark, logoUrl);
}

// Twice as wide as it is high. The target rectangle expected in the logo test is worked out from
// this 40 x 20 size.
QImage logoImage() {
  QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
  img.fill(kRed);
  return img;
}

// What one drawMarks() call recorded. The ops list keeps everything in paint order; the other
// lists are selections from it by kind, so one operation shows up in both.
struct Drawn {
  QList<PaintOp> ops;
  QList<PaintOp> texts;
  QList<PaintOp> paths;  // plates are filled paths
  QList<PaintOp> images;
  QList<PaintOp> rects;
};

Drawn drawMarks(const KitV3& kit, KitSide side, KitV3Lod lod, const KitV3Marks& marks, double aspect = 1.0,
                bool sleeves = true, const KitV3Look& look = kLook) {
  PaintRecorder rec;
  {
    // The painter lives in a block of its own, so painting has ended before the recorder is read.
    // The kit is taken from the art object, which keeps the pattern and the marks on the same
    // colours.
    QPainter p(&rec);
    const KitV3PatternArt art(kit);
    kitv3marks::paintMarks(p, look, art.kit(), art, side, marks, KitV3Cut::silhouette(side), lod, aspect, sleeves);
  }
  return {rec.ops(), rec.texts(), rec.ops(PaintOp::Kind::path), rec.ops(PaintOp::Kind::image),
          rec.ops(PaintOp::Kind::rects)};
}

// Where a text mark sits: its frame's origin is the slot centre.
QPointF centreOf(const PaintOp& text) {
  return text.map(QPointF(0, 0));
}

// Finds the first operation with exactly this text, or null when it was not drawn. The pointer
// leads into the given list, which must outlive it. Marks drawn twice, such as sleeve sponsors,
// need a loop over the texts instead.
const PaintOp* textOf(const QList<PaintOp>& texts, const QString& text) {
  for (const PaintOp& op : texts)
    if (op.text == text) return &op;
  return nullptr;
}

// One wordmark for each of four body zones. Side and sleeve sponsors are left out because they are
// drawn twice; the level of detail test adds them itself.
KitV3Marks everySponsor() {
  KitV3Marks marks;
  marks.sponsors = {sponsor("Chesto", {KitSponsorZone::chest}), sponsor("Belly", {KitSponsorZone::belly}),
                    sponsor("Backer", {KitSponsorZone::back}), sponsor("Pocket", {KitSponsorZone::pockets})};
  return marks;
}

struct SlotCase {
  KitV3Pattern pattern;
  KitSide side;
  QString text;
  QPointF centre;
};

TEST(KitV3Marks, SlotsMoveDownOnAChevronKit) {
  // The shift is not the same for every slot: chest and belly go down by 28 (112 to 140, 178 to
  // 206), the monogram by 42, the club name on the back by 52 and the back sponsor by 48. Stripes
  // stand for the patterns that leave the slots in place.
  const QList<SlotCase> cases{
      {KitV3Pattern::stripes, KitSide::front, "Chesto", {120, 112}},
      {KitV3Pattern::chevron, KitSide::front, "Chesto", {120, 140}},
      {KitV3Pattern::stripes, KitSide::front, "VCN", {152, 72}},
      {KitV3Pattern::chevron, KitSide::front, "VCN", {152, 114}},
      {KitV3Pattern::stripes, KitSide::front, "Belly", {120, 178}},
      {KitV3Pattern::chevron, KitSide::front, "Belly", {120, 206}},
      {KitV3Pattern::stripes, KitSide::back, "VELO CLUB NORD", {120, 62}},
      {KitV3Pattern::chevron, KitSide::back, "VELO CLUB NORD", {120, 114}},
      {KitV3Pattern::stripes, KitSide::back, "Backer", {120, 92}},
      {KitV3Pattern::chevron, KitSide::back, "Backer", {120, 140}},
      {KitV3Pattern::chevron, KitSide::back, "Pocket", {120, 207}},
  };
  for (const SlotCase& c : cases) {
    const Drawn d = drawMarks(kitOf(c.pattern, {kWhite, kNavy}, kRed), c.side, KitV3Lod::full, everySponsor());
    const PaintOp* op = textOf(d.texts, c.text);
    ASSERT_NE(op, nullptr) << c.text.toStdString();
    EXPECT_LT(near(centreOf(*op), c.centre), 1e-6)
        << c.text.toStdString() << " on " << jsonKey(c.pattern).toStdString() << " at " << centreOf(*op).x() << ","
        << centreOf(*op).y();
  }
}

TEST(KitV3Marks, TheLevelOfDetailDecidesWhichMarksAreDrawn) {
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed);
  KitV3Marks marks = everySponsor();
  marks.sponsors << sponsor("Sider", {KitSponsorZone::side}) << sponsor("Armer", {KitSponsorZone::sleeve});
  struct Case {
    KitSide side;
    KitV3Lod lod;
    QStringList texts;
  };
  // The texts are listed in paint order. Side and sleeve sponsors appear twice, once for the left
  // and once for the right, and the side sponsor is written in capitals.
  const QList<Case> cases{
      {KitSide::front, KitV3Lod::tiny, {}},
      {KitSide::back, KitV3Lod::tiny, {}},
      {KitSide::front, KitV3Lod::small, {"Chesto", "VCN"}},
      {KitSide::back, KitV3Lod::small, {"Backer"}},
      {KitSide::front, KitV3Lod::full, {"Chesto", "VCN", "Belly", "SIDER", "SIDER", "Armer", "Armer"}},
      {KitSide::back, KitV3Lod::full, {"VELO CLUB NORD", "Backer", "Pocket", "Armer", "Armer"}},
  };
  for (const Case& c : cases) {
    const Drawn d = drawMarks(kit, c.side, c.lod, marks);
    QStringList drawn;
    for (const PaintOp& op : d.texts) drawn << op.text;
    // Comparing whole lists checks the order and the repeats as well as the presence of a text, so
    // reordering the painting code fails here even if the same marks are drawn.
    EXPECT_EQ(drawn, c.texts) << int(c.side) << "/" << int(c.lod);
    if (c.lod == KitV3Lod::tiny) {
      // The empty text list would still allow plates, bars or logos; at this level no operation at
      // all may be recorded.
      EXPECT_TRUE(d.ops.isEmpty());
    }
  }
}

TEST(KitV3Marks, APlainWhiteKitTakesTheFirstNavyWithoutAPlate) {
  // Accent navy first in the palette, then white, then navy again.
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kNavy);
  const Drawn d = drawMarks(kit, KitSide::front, KitV3Lod::full, {});
  const PaintOp* mono = textOf(d.texts, "VCN");
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->pen.color().rgb(), kNavy.rgb());
  EXPECT_TRUE(d.paths.isEmpty()) << "no plate";
  // The three bars under the monogram: second colour, accent, second again (two colours only).
  ASSERT_EQ(d.rects.size(), 3);
  for (const PaintOp& bar : d.rects) {
    EXPECT_EQ(bar.brush.color().rgb(), kNavy.rgb());
    // The bars lie 8.5 below the monogram's slot centre: 72 + 8.5 = 80.5.
    EXPECT_LT(std::abs(bar.map(QPointF(0, 0)).y() - 80.5), 1e-6);
  }
}

TEST(KitV3Marks, BarsTakeTheSecondColourTheAccentAndTheThird) {
  // The second colour, the third colour and the accent all differ, so each bar can be traced to
  // its source.
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy, kRed}, kBlack);
  const Drawn d = drawMarks(kit, KitSide::front, KitV3Lod::small, {});
  ASSERT_EQ(d.rects.size(), 3);
  EXPECT_EQ(d.rects[0].brush.color().rgb(), kNavy.rgb());
  EXPECT_EQ(d.rects[1].brush.color().rgb(), kBlack.rgb());
  EXPECT_EQ(d.rects[2].brush.color().rgb(), kRed.rgb());
  // Left to right.
  EXPECT_LT(d.rects[0].map(d.rects[0].path.boundingRect().center()).x(),
            d.rects[2].map(d.rects[2].path.boundingRect().center()).x());
}

TEST(KitV3Marks, OnABusyPatternEveryTextMarkGetsAPlateInTheFirstColour) {
  const KitV3 kit = kitOf(KitV3Pattern::plaid, {kNavy, kWhite, kRed}, kRed);
  for (KitSide side : {KitSide::front, KitSide::back}) {
    const Drawn d = drawMarks(kit, side, KitV3Lod::full, everySponsor());
    ASSERT_FALSE(d.texts.isEmpty());
    // Every plate comes before its text; chest and belly are bands, the monogram a pill.
    int plates = 0;
    for (const PaintOp& op : d.ops) {
      if (op.kind != PaintOp::Kind::path && op.kind != PaintOp::Kind::rects) continue;
      // The monogram's bars are rectangles too, but on this kit they are white, red and red, so
      // counting navy fills does not mistake a bar for a plate.
      if (op.brush.color().rgb() == kNavy.rgb()) ++plates;
    }
    EXPECT_GE(plates, int(d.texts.size())) << int(side);
  }
}

TEST(KitV3Marks, ACrestWithoutACrestPainterIsTheMonogramWithoutBars) {
  KitV3Options o;
  o.chest = KitV3ChestMark::crest;
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed, o);

  const Drawn bare = drawMarks(kit, KitSide::front, KitV3Lod::small, {});
  ASSERT_EQ(bare.texts.size(), 1);
  EXPECT_EQ(bare.texts[0].text, "VCN");
  EXPECT_TRUE(bare.rects.isEmpty()) << "no bars";

  KitV3Marks marks;
  QList<QPair<QRectF, QPointF>> calls;
  // The callback stores the rectangle it is given and the place where the painter's origin lands
  // at that moment. This shows that the painter has already been moved to the slot when the crest
  // is called.
  marks.crest = [&calls](QPainter& p, const QRectF& r) { calls.append({r, p.combinedTransform().map(QPointF())}); };
  const Drawn crest = drawMarks(kit, KitSide::front, KitV3Lod::small, marks, 1.5);
  EXPECT_TRUE(crest.texts.isEmpty());
  ASSERT_EQ(calls.size(), 1);
  // A square of 22 centred on the origin. The aspect of 1.5 passed above does not alter this
  // rectangle, so a crest painter can rely on its size.
  EXPECT_EQ(calls[0].first, QRectF(-11, -11, 22, 22));
  EXPECT_LT(near(calls[0].second, QPointF(152, 72)), 1e-9);
}

TEST(KitV3Marks, TheChestNameIsWideAndTheBackAbbreviationBlack) {
  KitV3Options o;
  o.chest = KitV3ChestMark::name;
  o.back = KitV3BackMark::abbr;
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed, o);
  const Drawn front = drawMarks(kit, KitSide::front, KitV3Lod::small, {});
  ASSERT_EQ(front.texts.size(), 1);
  EXPECT_EQ(front.texts[0].text, "VELO CLUB NORD");
  // The wide name is centred 4 further left than the monogram, at x = 148 instead of 152.
  EXPECT_LT(near(centreOf(front.texts[0]), QPointF(148, 72)), 1e-6);
  const Drawn back = drawMarks(kit, KitSide::back, KitV3Lod::full, {});
  ASSERT_EQ(back.texts.size(), 1);
  EXPECT_EQ(back.texts[0].text, "VCN");
}

TEST(KitV3Marks, ASideSponsorWithALogoIsPaintedAsItsNameAlongBothFlanks) {
  KitV3Marks marks;
  marks.sponsors = {sponsor("Flanker", {KitSponsorZone::side}, QStringLiteral("https://x/flank.png"))};
  marks.sponsorImages.insert(QStringLiteral("https://x/flank.png"), logoImage());
  const Drawn d = drawMarks(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed), KitSide::front, KitV3Lod::full,
                            marks);
  // The picture was supplied under the right key, yet the flank must still show the name; an image
  // here would mean that the slot had used the logo.
  EXPECT_TRUE(d.images.isEmpty());
  QList<QPointF> centres;
  for (const PaintOp& op : d.texts)
    if (op.text == "FLANKER") centres << centreOf(op);
  ASSERT_EQ(centres.size(), 2);
  EXPECT_LT(near(centres[0], QPointF(67, 168)), 1e-6);
  // The two flanks mirror each other: 240 - 67 = 173.
  EXPECT_LT(near(centres[1], QPointF(173, 168)), 1e-6);
}

TEST(KitV3Marks, ALogoSponsorIsFittedIntoItsSlotAndANameSponsorWritten) {
  KitV3Marks marks;
  marks.sponsors = {sponsor("Logoco", {KitSponsorZone::chest}, QStringLiteral("https://x/l.png"))};
  marks.sponsorImages.insert(QStringLiteral("https://x/l.png"), logoImage());
  const Drawn d = drawMarks(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed), KitSide::front, KitV3Lod::small,
                            marks);
  ASSERT_EQ(d.images.size(), 1);
  // 40 x 20 into 100 x 20: min(100 / 40, 1.25 * 20 / 20) = 1.25.
  EXPECT_EQ(d.images[0].target, QRectF(-25, -12.5, 50, 25));
  EXPECT_LT(near(d.images[0].map(QPointF()), QPointF(120, 112)), 1e-9);

  // A logo whose image has not arrived is written as the name.
  marks.sponsorImages.clear();
  const Drawn waiting = drawMarks(kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed), KitSide::front,
                                  KitV3Lod::small, marks);
  EXPECT_TRUE(waiting.images.isEmpty());
  EXPECT_NE(textOf(waiting.texts, "Logoco"), nullptr);
}

TEST(KitV3Marks, SleeveSponsorsFollowTheSleeveAndStandUpright) {
  KitV3Marks marks;
  marks.sponsors = {sponsor("Armer", {KitSponsorZone::sleeve})};
  for (bool solid : {true, false}) {
    KitV3Options o;
    o.solidSleeves = solid;
    // With no chest mark the sleeve sponsor is the sole source of text, so exactly two texts are
    // expected, left sleeve first.
    o.chest = KitV3ChestMark::none;
    const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed, o);
    const Drawn d = drawMarks(kit, KitSide::front, KitV3Lod::full, marks);
    ASSERT_EQ(d.texts.size(), 2) << solid;
    // The middle of the cuff line is (24, 124), and the middle between (48, 46) and (56, 102) is
    // (52, 74). Going 0.54 of the way from the first to the second gives 24 + 0.54 * 28 = 39.12
    // and 124 - 0.54 * 50 = 97.
    EXPECT_LT(near(centreOf(d.texts[0]), QPointF(39.12, 97)), 1e-6);
    EXPECT_LT(near(centreOf(d.texts[1]), QPointF(200.88, 97)), 1e-6);
    // The angle of the text's own x axis. Along the sleeve it is atan2(-50, 28) = -1.0603, about
    // 61 degrees upwards on the left, and the opposite on the right. Both stay within a quarter
    // turn, so neither text is upside down.
    const double left = std::atan2(d.texts[0].transform.m12(), d.texts[0].transform.m11());
    const double right = std::atan2(d.texts[1].transform.m12(), d.texts[1].transform.m11());
    EXPECT_NEAR(left, -1.0603, 1e-3);
    EXPECT_NEAR(right, 1.0603, 1e-3);
    if (solid) {
      EXPECT_TRUE(d.paths.isEmpty()) << "a solid sleeve never gets a plate";
      // A solid sleeve is a single ground in the accent colour, so the ink is chosen against red
      // alone, from the kit's own colours.
      EXPECT_EQ(d.texts[0].pen.color().rgb(), pickInk({kRed}, {kWhite, kNavy}).color.rgb());
    }
    // The torso panel leaves them out.
    EXPECT_TRUE(drawMarks(kit, KitSide::front, KitV3Lod::full, marks, 1.0, false).texts.isEmpty());
  }
}

TEST(KitV3Marks, AspectStretchesMarksVerticallyAboutTheirCentres) {
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kNavy);
  const Drawn flat = drawMarks(kit, KitSide::front, KitV3Lod::small, {}, 1.0);
  const Drawn tall = drawMarks(kit, KitSide::front, KitV3Lod::small, {}, 2.0);
  ASSERT_EQ(flat.texts.size(), 1);
  ASSERT_EQ(tall.texts.size(), 1);
  EXPECT_LT(near(centreOf(tall.texts[0]), centreOf(flat.texts[0])), 1e-9);
  // The monogram is not rotated, so m11 is purely its horizontal scale and m22 purely its vertical
  // one. Doubling the aspect must double the second and leave the first and the centre alone.
  EXPECT_NEAR(tall.texts[0].transform.m22(), 2 * flat.texts[0].transform.m22(), 1e-9);
  EXPECT_NEAR(tall.texts[0].transform.m11(), flat.texts[0].transform.m11(), 1e-9);
}

TEST(KitV3Marks, TheCollarMarkIsTheCollarSponsorElseTheMonogram) {
  const KitV3 kit = kitOf(KitV3Pattern::plain, {kWhite, kNavy}, kRed);
  struct Case {
    QList<KitSponsor> sponsors;
    QString text;
  };
  const QList<Case> cases{{{}, "VCN"}, {{sponsor("Neckco", {KitSponsorZone::collar})}, "NECKCO"}};
  for (const Case& c : cases) {
    PaintRecorder rec;
    {
      QPainter p(&rec);
      KitV3Marks marks;
      marks.sponsors = c.sponsors;
      kitv3marks::collarMark(p, kLook, kit, marks);
    }
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0].text, c.text);
    EXPECT_LT(near(centreOf(rec.texts()[0]), QPointF(120, 26.5)), 1e-9);
    // The collar is filled with the accent, so red is the one ground the ink has to be read on.
    EXPECT_EQ(rec.texts()[0].pen.color().rgb(), pickInk({kRed}, {kWhite, kNavy}).color.rgb());
    EXPECT_EQ(rec.ops().size(), 1) << "no plate";
  }
}

// ---- Wordmarks and logos ---------------------------------------------------

TEST(KitV3MarksWordmark, NothingToFitDrawsNothing) {
  struct Case {
    const char* name;
    QString text;
    double width;
    double height;
    bool italic;
  };
  // Zero-width characters make a string that is neither empty nor whitespace to be trimmed, yet
  // leaves no ink. A check for blank text does not catch them; the measured size has to be looked
  // at as well.
  const QList<Case> cases{
      {"empty", "", 40, 10, true},
      {"blank", "  \t ", 40, 10, true},
      {"zero-width space", QString(QChar(0x200B)), 40, 10, false},
      {"zero-width joiners, italic", QString(QChar(0x200D)) + QChar(0x200B), 40, 10, true},
      {"no box", "ABC", 0, 0, true},
  };
  for (const Case& c : cases) {
    PaintRecorder rec;
    {
      QPainter p(&rec);
      kitv3marks::wordmark(p, c.text, QPointF(50, 50), kBlack, std::nullopt, c.width, c.height, 1,
                           {0, c.italic, 800, false});
      // Giving up early must not leave a move or a scale behind on the caller's painter, or
      // whatever is drawn next would be displaced.
      EXPECT_EQ(p.combinedTransform(), QTransform()) << c.name;
    }
    EXPECT_TRUE(rec.ops().isEmpty()) << c.name;
  }
}

TEST(KitV3MarksWordmark, FitsTheTextIntoTheBoxAboutItsCentre) {
  QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    kitv3marks::wordmark(p, QStringLiteral("WIDE TEXT"), QPointF(100, 50), kBlack, std::nullopt, 120, 30, 1,
                         {0, false, 800, true});
  }
  // Starts as a null rectangle. Uniting it with one dark pixel after another grows it to the
  // smallest box around the ink; the threshold of 128 leaves out faint antialiased edges.
  QRect inked;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) inked |= QRect(x, y, 1, 1);
  ASSERT_FALSE(inked.isEmpty());
  // The box is 120 x 30 about (100, 50), so it spans x from 40 to 160. The limits here leave 2
  // pixels of slack for rounding and antialiasing.
  EXPECT_LE(inked.width(), 122);
  EXPECT_LE(inked.height(), 32);
  EXPECT_GE(inked.left(), 38);
  EXPECT_LE(inked.right(), 162);
  EXPECT_NEAR(inked.center().x(), 100, 6);
}

TEST(KitV3MarksLogo, ANullOrEmptyImageDrawsNothing) {
  // Both images have no width, so a scale worked out as slot size over image size would have
  // nothing to divide by.
  for (const QImage& image : {QImage(), QImage(0, 10, QImage::Format_ARGB32)}) {
    PaintRecorder rec;
    {
      QPainter p(&rec);
      kitv3marks::logo(p, image, QPointF(10, 10), 30, 10, 0, 1);
    }
    EXPECT_TRUE(rec.ops().isEmpty());
  }
}

TEST(KitV3MarksLogo, MayStandAQuarterTallerThanItsSlot) {
  PaintRecorder rec;
  {
    QPainter p(&rec);
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(kRed);
    kitv3marks::logo(p, square, QPointF(10, 10), 100, 8, 0, 1);
  }
  ASSERT_EQ(rec.ops().size(), 1);
  // min(100 / 10, 1.25 * 8 / 10) = 1, so the square keeps its size of 10 and stands 2 taller than
  // the slot height of 8.
  EXPECT_EQ(rec.ops()[0].target, QRectF(-5, -5, 10, 10));
}

}  // namespace
}  // namespace qor
