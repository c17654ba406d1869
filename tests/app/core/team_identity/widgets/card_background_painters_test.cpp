/*
 * Paints card patterns and background textures into images in memory and checks single pixels, the
 * geometry helpers and whole sheets against stored pictures. Most images start fully transparent,
 * so a pixel with any alpha was drawn by the painter under test. The circuit and the noise must
 * come out the same on each call, or the picture comparisons could not hold. Each painter also
 * tells through shouldRepaint whether its inputs differ from those of another.
 */
#include "app/core/team_identity/widgets/card_pattern_painter.h"
#include "app/core/team_identity/widgets/card_texture_painter.h"
#include "tests/app/core/kit/golden_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kGolden = QStringLiteral("tests/app/core/team_identity/widgets/golden");
const QColor kNavy(0x1B, 0x2A, 0x4A);
const QColor kRed(0xE6, 0x39, 0x46);

// A new QImage holds undefined memory, so it is filled before anything is painted or read.
QImage blank(QSize size, QColor fill = Qt::transparent) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

// The painter's four inputs are pattern, colour, opacity and seed.
QImage patternImage(const CardPatternPainter& painter, QSize size = {160, 100}) {
  QImage img = blank(size);
  QPainter p(&img);
  painter.paint(p, size);
  return img;
}

// The right and bottom of a QRect are its last pixels, not one past them, so both loops include
// the end: QRect(0, 0, 80, 100) covers x from 0 to 79. It makes sense just for images that began
// transparent.
bool untouched(const QImage& img, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y).alpha() != 0) return false;
  return true;
}

TEST(CardPatternPainter, NoneDrawsNothingWhateverTheOtherInputs) {
  // White at full opacity, so even one drawn pixel would be seen.
  const QImage img = patternImage({CardPattern::none, Qt::white, 1.0, 42});
  EXPECT_TRUE(untouched(img, img.rect()));
}

TEST(CardPatternPainter, HalvesLeavesTheLeftHalfUntouchedAndFillsTheRight) {
  const QImage img = patternImage({CardPattern::halves, kRed, 0.4, 0});
  EXPECT_TRUE(untouched(img, QRect(0, 0, 80, 100)));
  const QColor right = img.pixelColor(120, 50);
  // On a transparent image the alpha of the result is the opacity itself; the tolerance allows for
  // rounding to 8 bits.
  EXPECT_NEAR(right.alphaF(), 0.4, 0.01);
  EXPECT_EQ(img.pixelColor(159, 99), right);
}

TEST(CardPatternPainter, DotsNeedAWidthBeyondNine) {
  EXPECT_TRUE(untouched(patternImage({CardPattern::dots, Qt::white, 1.0, 0}, {9, 60}), QRect(0, 0, 9, 60)));
  EXPECT_FALSE(untouched(patternImage({CardPattern::dots, Qt::white, 1.0, 0}, {10, 60}), QRect(0, 0, 10, 60)));
}

TEST(CardPatternPainter, CircuitFollowsItsSeed) {
  const QSizeF size(320, 200);
  const auto traces = cardCircuitTraces(7, size);
  // The number of traces is fixed; the loop below would pass without checking anything if the list
  // were empty.
  ASSERT_EQ(traces.size(), 24);
  EXPECT_EQ(traces, cardCircuitTraces(7, size));
  EXPECT_NE(traces, cardCircuitTraces(8, size));
  for (const CardCircuitTrace& t : traces) {
    // Up or down first, then sideways, each leg at most 40 long.
    EXPECT_EQ(t.start.x(), t.bend.x());
    EXPECT_EQ(t.bend.y(), t.end.y());
    // The distance is taken without its sign, as a leg may run either way.
    EXPECT_LE(std::abs(t.bend.y() - t.start.y()), 40);
    EXPECT_LE(std::abs(t.end.x() - t.bend.x()), 40);
  }
  const CardPatternPainter a{CardPattern::circuit, Qt::white, 0.4, 7};
  EXPECT_EQ(patternImage(a), patternImage(a));
  EXPECT_NE(patternImage(a), patternImage({CardPattern::circuit, Qt::white, 0.4, 8}));
}

TEST(CardPatternPainter, RepaintsOnlyWhenAnInputChanges) {
  const CardPatternPainter a{CardPattern::stripes, kRed, 0.2, 3};
  EXPECT_FALSE(CardPatternPainter(a).shouldRepaint(a));
  // Each variant differs from a in one input, so an input left out of the comparison would fail
  // its own case.
  for (const CardPatternPainter& b :
       {CardPatternPainter{CardPattern::grid, kRed, 0.2, 3}, CardPatternPainter{CardPattern::stripes, kNavy, 0.2, 3},
        CardPatternPainter{CardPattern::stripes, kRed, 0.25, 3},
        CardPatternPainter{CardPattern::stripes, kRed, 0.2, 4}})
    EXPECT_TRUE(b.shouldRepaint(a));
}

TEST(CardTexturePainter, NoiseDrawsAtMost4000DotsFromAFixedSeed) {
  EXPECT_EQ(cardNoiseDotCount({320, 200}), 4000);  // 12,800 by the formula
  // One dot for every 5 square units: 100 x 50 = 5000 gives 1000, below the cap of 4000.
  EXPECT_EQ(cardNoiseDotCount({100, 50}), 1000);
  EXPECT_EQ(cardNoiseDotCount({0, 50}), 0);
  // A default size is -1 by -1, not 0 by 0, and must give no dots either.
  EXPECT_EQ(cardNoiseDotCount({}), 0);
  const auto dots = cardNoiseDots({100, 50});
  ASSERT_EQ(dots.size(), 1000);
  EXPECT_EQ(dots, cardNoiseDots({100, 50}));
  // The first two dots show both kinds, dark before light.
  EXPECT_TRUE(dots[0].dark);
  EXPECT_FALSE(dots[1].dark);
  for (const CardNoiseDot& d : dots) {
    EXPECT_GE(d.radius, 0.2);
    EXPECT_LT(d.radius, 0.9);
    EXPECT_TRUE(QRectF(0, 0, 100, 50).contains(d.centre));
  }
  EXPECT_TRUE(cardNoiseDots({}).isEmpty());
}

TEST(CardTexturePainter, SlashBandRunsFrom52To32PercentOnAnySize) {
  for (QSizeF size : {QSizeF(320, 200), QSizeF(1000, 96), QSizeF(50, 50)}) {
    const auto band = CardTexturePainter::slashBand(size);
    ASSERT_EQ(band.size(), 4);
    // The first point lies on the top edge and the last on the bottom edge, so the left side of
    // the band leans; both scale with the width alone.
    EXPECT_EQ(band[0], QPointF(0.52 * size.width(), 0));
    EXPECT_EQ(band[3], QPointF(0.32 * size.width(), size.height()));
  }
  // Starts transparent, so navy on the left shows that the slash painter fills its own ground too.
  QImage img = blank({200, 100});
  {
    QPainter p(&img);
    CardTexturePainter{CardBackground::slash, kNavy, kRed}.paint(p, img.size());
  }
  EXPECT_EQ(img.pixelColor(10, 50), kNavy);   // left of the band
  EXPECT_EQ(img.pixelColor(190, 50), kRed);   // in the band
  // The side moves from 104 to 64 over 100 rows: it is at 102 in row 5, right of 95, and at 66 in
  // row 95, left of 75.
  EXPECT_EQ(img.pixelColor(95, 5), kNavy);    // the top edge lies at 104
  EXPECT_EQ(img.pixelColor(75, 95), kRed);    // the bottom edge lies at 64
}

TEST(CardTexturePainter, BackgroundsWithoutATextureDrawNothing) {
  for (CardBackground b : {CardBackground::dark, CardBackground::solid, CardBackground::gradient,
                           CardBackground::mesh, CardBackground::banner}) {
    QImage img = blank({60, 40});
    QPainter p(&img);
    CardTexturePainter{b, kNavy, kRed}.paint(p, img.size());
    // Painting is ended before the pixels are read.
    p.end();
    EXPECT_TRUE(untouched(img, img.rect())) << enumName(b).toStdString();
  }
}

TEST(CardTexturePainter, RepaintsOnlyWhenAnInputChanges) {
  const CardTexturePainter a{CardBackground::noise, kNavy, kRed};
  EXPECT_FALSE(CardTexturePainter(a).shouldRepaint(a));
  EXPECT_TRUE((CardTexturePainter{CardBackground::carbon, kNavy, kRed}.shouldRepaint(a)));
  EXPECT_TRUE((CardTexturePainter{CardBackground::noise, kRed, kRed}.shouldRepaint(a)));
  EXPECT_TRUE((CardTexturePainter{CardBackground::noise, kNavy, kNavy}.shouldRepaint(a)));
}

// Every texture over the primary fill and every pattern over a navy card,
// each tile at the preview size of the identity editor.
TEST(CardBackgroundPainters, EveryTextureAndPatternMatchesItsStoredPicture) {
  const QSize tile(320, 200);
  const QList<CardBackground> textures{CardBackground::slash, CardBackground::carbon, CardBackground::noise,
                                       CardBackground::corner};
  // Two tiles each way with a gap of 4 before, between and after them: 3 x 4 = 12. The pattern
  // sheet has three tiles and so four gaps, 16.
  QImage textureSheet = blank({2 * tile.width() + 12, 2 * tile.height() + 12}, Qt::gray);
  {
    QPainter p(&textureSheet);
    for (qsizetype i = 0; i < textures.size(); ++i) {
      p.save();
      // Column is i % 2 and row is i / 2: tile 3 starts at (328, 208). save() and restore() keep
      // the shifts from adding up.
      p.translate(4 + (i % 2) * (tile.width() + 4), 4 + (i / 2) * (tile.height() + 4));
      p.fillRect(QRect({}, tile), kNavy);
      CardTexturePainter{textures[i], kNavy, kRed}.paint(p, tile);
      p.restore();
    }
  }
  QString diff = test::compareWithGoldenIn(kGolden, textureSheet, QStringLiteral("card_textures"));
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();

  // Leaves out the first member, none, which draws nothing.
  const QList<CardPattern> patterns = enumMembers<CardPattern>().mid(1);
  QImage patternSheet = blank({3 * tile.width() + 16, 3 * tile.height() + 16}, Qt::gray);
  {
    QPainter p(&patternSheet);
    for (qsizetype i = 0; i < patterns.size(); ++i) {
      p.save();
      p.translate(4 + (i % 3) * (tile.width() + 4), 4 + (i / 3) * (tile.height() + 4));
      // Set after the shift, because the clip uses the shifted coordinates. It keeps shapes that
      // reach past their tile out of the neighbours and the gaps.
      p.setClipRect(QRect({}, tile));
      p.fillRect(QRect({}, tile), kNavy);
      // The fixed seed keeps the circuit tile equal to the stored picture.
      CardPatternPainter{patterns[i], kRed, 0.4, 1234}.paint(p, tile);
      p.restore();
    }
  }
  diff = test::compareWithGoldenIn(kGolden, patternSheet, QStringLiteral("card_patterns"));
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

}  // namespace
}  // namespace qor
