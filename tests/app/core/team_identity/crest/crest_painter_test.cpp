/*
 * Tests how a crest spec and a palette become a resolved rendition, and how that rendition is
 * painted. Small cases check colours, clamping and single pixels on images a few dozen pixels
 * wide. Two contact sheets then go through shapes, splits, arrangements and monogram styles and
 * are compared with stored pictures. The specs start from designed() and take their colours from
 * palette(), so a change to either helper also changes the sheets and the expected colour values.
 */
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/team_identity.h"
#include "tests/app/core/kit/golden_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kGolden = QStringLiteral("tests/app/core/team_identity/crest/golden");

// A full five-colour palette, or one with only primary, secondary and accent.
CrestRendition::Palette palette(bool five = true) {
  // The first callable gives a slot's colour, the second tells whether the team set that slot.
  // With five false, tertiary and quaternary still return a colour but count as unset, which is
  // what shortens the rainbow in the tests below.
  return {[](PaletteSlot s) {
            switch (s) {
              case PaletteSlot::primary:
                return QColor(0x1B, 0x2A, 0x4A);
              case PaletteSlot::secondary:
                return QColor(0xE6, 0x39, 0x46);
              case PaletteSlot::accent:
                return QColor(0xF4, 0xD3, 0x5E);
              case PaletteSlot::tertiary:
                return QColor(0x2A, 0x9D, 0x8F);
              case PaletteSlot::quaternary:
                return QColor(0xF1, 0xFA, 0xEE);
            }
            return QColor();
          },
          [five](PaletteSlot s) {
            return five || (s != PaletteSlot::tertiary && s != PaletteSlot::quaternary);
          }};
}

// A default spec is in logo mode, so each test that paints a designed crest has to switch the mode
// first.
CrestSpec designed() {
  CrestSpec spec;
  spec.mode = CrestMode::designed;
  return spec;
}

TEST(CrestRendition, ResolvesSlotsAndDropsWhatIsNotDrawn) {
  CrestSpec spec = designed();
  spec.field = PaletteSlot::secondary;
  spec.emblem2 = QStringLiteral("star");
  spec.arrangement = CrestArrangement::single;
  // Above the largest step on purpose: the rendition clamps 9 to 4.
  spec.borderWidth = 9;
  const CrestRendition r = CrestRendition::of(spec, palette());
  EXPECT_EQ(r.field, QColor(0xE6, 0x39, 0x46));
  // The rainbow runs accent, tertiary, quaternary, primary. Secondary is missing because it is the
  // field here, and a stripe in the field's own colour would not show.
  EXPECT_EQ(r.rainbowColors, (QList<QColor>{QColor(0xF4, 0xD3, 0x5E), QColor(0x2A, 0x9D, 0x8F),
                                            QColor(0xF1, 0xFA, 0xEE), QColor(0x1B, 0x2A, 0x4A)}));
  // A single arrangement has no place for a second emblem, so "star" resolves to "none". Two specs
  // that differ only in an undrawn emblem therefore resolve to the same value for it.
  EXPECT_EQ(r.emblem2, QStringLiteral("none"));
  EXPECT_EQ(r.arrangement, CrestArrangement::single);
  EXPECT_EQ(r.borderWidth, 4);
  spec.field = PaletteSlot::primary;
  // Three slots are set and primary is the field, so secondary and accent remain. With all five
  // set, the same field leaves four.
  EXPECT_EQ(CrestRendition::of(spec, palette(false)).rainbowColors.size(), 2);
  EXPECT_EQ(CrestRendition::of(spec, palette()).rainbowColors.size(), 4);
  // Value equality: the same crest in the same palette is the same rendition.
  EXPECT_EQ(CrestRendition::of(spec, palette()), CrestRendition::of(spec, palette()));
  // Equal renditions must hash alike, or a hashed lookup would miss an entry that compares equal.
  EXPECT_EQ(qHash(CrestRendition::of(spec, palette())), qHash(CrestRendition::of(spec, palette())));
  CrestSpec other = spec;
  other.ribbon = true;
  EXPECT_FALSE(CrestRendition::of(other, palette()) == CrestRendition::of(spec, palette()));
}

TEST(CrestRendition, ReadsTheIdentitysCrestInItsPalette) {
  const TeamIdentity team = TeamIdentity::fromJson(
      QJsonObject{{"colors", QJsonObject{{"primary", "#102030"}, {"secondary", "#FFFFFF"}}},
                  {"crest", QJsonObject{{"mode", "designed"}, {"shape", "hex"}, {"emblem", "wheel"}}}},
      QStringLiteral("Hex Wheels"));
  const CrestRendition r = CrestRendition::of(team);
  EXPECT_EQ(r.shape, CrestShape::hex);
  EXPECT_EQ(r.emblem, QStringLiteral("wheel"));
  // The spec names no field, so the default slot, primary, applies, and its colour comes from the
  // team's own palette: #102030.
  EXPECT_EQ(r.field, QColor(0x10, 0x20, 0x30));
}

// Paints one crest over the whole of a transparent square image, so pixel coordinates are also
// crest coordinates. Ring text needs a label, and the default here is none.
QImage paintOne(const CrestRendition& r, int side, const QString& monogram = QStringLiteral("QD"),
                const QString& ring = QString()) {
  QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  CrestPainter::paintCrest(p, QRectF(0, 0, side, side), r, std::nullopt, monogram, ring);
  return img;
}

int pixelsOf(const QImage& img, QColor colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Each channel may be off by up to 7, and alpha must exceed 240. Half-covered pixels along
      // antialiased edges therefore do not count, which is why the callers ask for zero or for a
      // modest minimum instead of an exact number.
      if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
          std::abs(c.blue() - colour.blue()) < 8 && c.alpha() > 240)
        ++n;
    }
  return n;
}

TEST(CrestPainter, ChargesBordersAndRingTextFollowTheRules) {
  CrestSpec spec = designed();
  spec.shape = CrestShape::square;
  spec.border = std::nullopt;
  spec.emblem = QStringLiteral("none");
  // Accent is the default emblem colour, and with the field in primary and no border nothing else
  // on this crest wears it. Counting accent pixels thus measures the emblem alone.
  const QColor accent(0xF4, 0xD3, 0x5E);
  // "none" shows nothing, an unknown id the monogram.
  EXPECT_EQ(pixelsOf(paintOne(CrestRendition::of(spec, palette()), 72), accent), 0);
  spec.emblem = QStringLiteral("zeppelin");
  EXPECT_GT(pixelsOf(paintOne(CrestRendition::of(spec, palette()), 72), accent), 30);
  // A border step of 1 on a 24 px badge shows one pixel: the edge column is the border.
  spec.emblem = QStringLiteral("none");
  spec.border = PaletteSlot::secondary;
  spec.borderWidth = 1;
  const QImage badge = paintOne(CrestRendition::of(spec, palette()), 24);
  // Row 12 is the middle of the 24 px badge, away from the corners. Column 0 must be pure border
  // red and column 1 pure field blue, so a border of two pixels, or one blurred across both
  // columns, fails.
  EXPECT_EQ(badge.pixelColor(0, 12), QColor(0xE6, 0x39, 0x46));
  EXPECT_EQ(badge.pixelColor(1, 12), QColor(0x1B, 0x2A, 0x4A));
  // The border colour is still set; a width of 0 alone is enough to leave the border out, so the
  // edge column shows the field.
  spec.borderWidth = 0;
  EXPECT_EQ(paintOne(CrestRendition::of(spec, palette()), 24).pixelColor(0, 12), QColor(0x1B, 0x2A, 0x4A));

  // Ring text on a roundel: only from 56 px on, and only with a label.
  CrestSpec roundel = designed();
  roundel.shape = CrestShape::roundel;
  roundel.emblem = QStringLiteral("none");
  roundel.border = PaletteSlot::secondary;
  roundel.ringText = true;
  const CrestRendition rr = CrestRendition::of(roundel, palette());
  // Paints the roundel with the given label and counts dark pixels in the top band, where the ring
  // is.
  auto ringInk = [&](int side, const QString& label) {
    const QImage img = paintOne(rr, side, QStringLiteral("QD"), label);
    // Letters in the field colour on the ring's red band, along the top.
    int n = 0;
    // The ring is 0.16 of the side thick, and the cast rounds down: at 56 px that is 8.96, so rows
    // 0 to 7 are read. The row where the dark inner disc begins stays out, as it would be counted
    // as lettering.
    for (int y = 0; y < int(side * 0.16); ++y)
      for (int x = 0; x < side; ++x) {
        const QColor c = img.pixelColor(x, y);
        // The band's red channel is 0xE6 (230) and the letters' is 0x1B (27), so a limit of 150
        // separates them. The alpha test skips the transparent corners and the faint outer edge.
        if (c.alpha() > 200 && c.red() < 150) ++n;
      }
    return n;
  };
  EXPECT_EQ(ringInk(48, QStringLiteral("Quorum Dynamo")), 0);
  EXPECT_GT(ringInk(56, QStringLiteral("Quorum Dynamo")), 5);
  // The size is large enough here, so the zero comes from the label: one made only of spaces
  // counts as no label.
  EXPECT_EQ(ringInk(72, QStringLiteral("   ")), 0);
}

// Every shape in every split, at two sizes.
QImage splitSheet(int cell) {
  const QList<CrestShape> shapes = serverCrestShapes();
  const QList<CrestSplit> splits = serverCrestSplits();
  const int gap = std::max(2, cell / 10);
  // One row per shape and one column per split, with a gap around each cell. For 24 px cells the
  // gap is 2, so ten splits by twelve shapes give 10 * 26 + 2 = 262 by 12 * 26 + 2 = 314 pixels.
  QImage img(splits.size() * (cell + gap) + gap, shapes.size() * (cell + gap) + gap,
             QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x80, 0x86, 0x8C));
  QPainter p(&img);
  for (qsizetype row = 0; row < shapes.size(); ++row)
    for (qsizetype col = 0; col < splits.size(); ++col) {
      CrestSpec spec = designed();
      spec.shape = shapes[row];
      spec.fieldSplit = splits[col];
      // The emblem repeats every three columns and the border width every five, so the ten columns
      // mix them differently. Column 7, for example, has the wheel (7 % 3 = 1) and a border of 2.
      // Reordering the splits changes the stored pictures.
      spec.emblem = col % 3 == 0 ? QStringLiteral("monogram") : col % 3 == 1 ? QStringLiteral("wheel")
                                                                             : QStringLiteral("summit");
      spec.borderWidth = int(col % 5);
      spec.ringText = true;
      CrestPainter::paintCrest(p, QRectF(gap + col * (cell + gap), gap + row * (cell + gap), cell, cell),
                               CrestRendition::of(spec, palette()), std::nullopt, QStringLiteral("QD"),
                               QStringLiteral("Quorum Dynamo"));
    }
  return img;
}

// Every arrangement, monogram style, the ribbon and the roundel's ring text.
QImage arrangementSheet(int cell) {
  struct Variant {
    CrestShape shape;
    CrestArrangement arrangement;
    MonogramStyle style;
    const char* emblem;
    const char* monogram;
    bool ribbon;
  };
  const QList<Variant> variants{
      {CrestShape::shield, CrestArrangement::single, MonogramStyle::block, "winged_wheel", "QD", false},
      {CrestShape::circle, CrestArrangement::pair, MonogramStyle::block, "star", "QD", false},
      {CrestShape::heater, CrestArrangement::stacked, MonogramStyle::block, "mountains", "QD", false},
      {CrestShape::banner, CrestArrangement::chief, MonogramStyle::block, "laurel", "QD", false},
      {CrestShape::square, CrestArrangement::canton, MonogramStyle::block, "cobbles", "QD", false},
      {CrestShape::hex, CrestArrangement::single, MonogramStyle::block, "monogram", "QDR", false},
      {CrestShape::oval, CrestArrangement::single, MonogramStyle::outline, "monogram", "QD", false},
      {CrestShape::shield, CrestArrangement::single, MonogramStyle::stacked, "monogram", "QDR", false},
      {CrestShape::heater, CrestArrangement::single, MonogramStyle::stacked, "monogram", "Q", true},
      {CrestShape::roundel, CrestArrangement::pair, MonogramStyle::block, "sprocket", "QD", true},
      {CrestShape::roundel, CrestArrangement::single, MonogramStyle::block, "bicycle", "QD", false},
      {CrestShape::jersey, CrestArrangement::single, MonogramStyle::block, "polka", "QD", true},
  };
  const int gap = std::max(2, cell / 10);
  // Room for six columns and two rows, exactly the twelve variants above. A thirteenth would land
  // in row 2, outside the image, so the height has to grow with the list.
  QImage img(6 * (cell + gap) + gap, 2 * (cell + gap) + gap, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x80, 0x86, 0x8C));
  QPainter p(&img);
  for (qsizetype i = 0; i < variants.size(); ++i) {
    const Variant& v = variants[i];
    CrestSpec spec = designed();
    spec.shape = v.shape;
    spec.arrangement = v.arrangement;
    spec.monogramStyle = v.style;
    spec.emblem = QString::fromLatin1(v.emblem);
    // Set on every variant, but it shows only where the arrangement has a second charge; the
    // single ones resolve it to "none".
    spec.emblem2 = QStringLiteral("monogram");
    spec.emblem2Color = PaletteSlot::quaternary;
    spec.ribbon = v.ribbon;
    spec.ringText = true;
    // Even entries get a tertiary band behind the charges and odd ones a plain field, so a
    // variant's position in the list affects its look as well as its cell.
    spec.fieldSplit = i % 2 ? CrestSplit::none : CrestSplit::band;
    spec.fieldSecond = PaletteSlot::tertiary;
    CrestPainter::paintCrest(p, QRectF(gap + (i % 6) * (cell + gap), gap + (i / 6) * (cell + gap), cell, cell),
                             CrestRendition::of(spec, palette()), std::nullopt, QString::fromLatin1(v.monogram),
                             QStringLiteral("Quorum Dynamo Racing"));
  }
  return img;
}

TEST(CrestPainter, EverySplitAndArrangementMatchesItsStoredPictureAtTwoSizes) {
  for (int cell : {24, 72}) {
    // Both sheets are painted anew for each cell size, and the name joins sheet and size, as in
    // "splits_24", which makes four stored pictures.
    for (const auto& [name, sheet] : {std::pair{QStringLiteral("splits"), splitSheet(cell)},
                                      std::pair{QStringLiteral("arrangements"), arrangementSheet(cell)}}) {
      const QString diff = test::compareWithGoldenIn(kGolden, sheet, QStringLiteral("%1_%2").arg(name).arg(cell));
      EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    }
  }
}

TEST(CrestPainter, LeavesThePainterAsItFoundIt) {
  QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  // Starts from a transform that is not the identity; otherwise a painter that reset the transform
  // instead of restoring it would pass.
  p.translate(3, 4);
  const QTransform before = p.transform();
  CrestSpec spec = designed();
  spec.ribbon = true;
  CrestPainter::paintCrest(p, QRectF(2, 2, 30, 30), CrestRendition::of(spec, palette()), std::nullopt,
                           QStringLiteral("QD"));
  EXPECT_EQ(p.transform(), before);
  EXPECT_FALSE(p.hasClipping());
  CrestPainter a{CrestRendition::of(spec, palette()), QStringLiteral("QD"), std::nullopt, QString()};
  // An unchanged copy needs no repaint, while a different ring label alone is enough to ask for
  // one.
  CrestPainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.ringLabel = QStringLiteral("Quorum");
  EXPECT_TRUE(b.shouldRepaint(a));
}

}  // namespace
}  // namespace qor
