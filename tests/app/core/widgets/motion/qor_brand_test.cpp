#include "app/core/widgets/motion/qor_brand.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The one logo every place draws must read on both palettes: its ring was a
// pale grey once and vanished on the light background.
TEST(QorBrandTest, TheLogoReadsOnBothPalettesAndItsSilhouetteKeepsItsShape) {
  const QImage logo = QorBrand::logo(64);
  ASSERT_FALSE(logo.isNull()) << "the vector logo is compiled in";
  ASSERT_EQ(logo.size(), QSize(64, 64));
  // The ring's top, in the artwork's 64-unit box (ring centre 32, 32; radius 28).
  const QColor ring = logo.pixelColor(32, 4);
  ASSERT_EQ(ring.alpha(), 255);
  EXPECT_GE(QorColors::contrastRatio(ring, QorPalette::light().background()), 1.8);
  EXPECT_GE(QorColors::contrastRatio(ring, QorPalette::dark().background()), 3.0);

  const QColor gold = QorPalette::light().jerseyYellow();
  const QImage mark = QorBrand::tintedLogo(64, 1.0, gold);
  ASSERT_EQ(mark.size(), logo.size());
  for (int y = 0; y < 64; y += 3) {
    for (int x = 0; x < 64; x += 3) {
      ASSERT_EQ(qAlpha(mark.pixel(x, y)), qAlpha(logo.pixel(x, y))) << x << ", " << y;
      if (qAlpha(mark.pixel(x, y)) == 255) {
        ASSERT_EQ(QColor(mark.pixel(x, y)).rgb(), gold.rgb());
      }
    }
  }
}

// A logo read ahead on another thread is the logo a later call reads itself.
TEST(QorBrandTest, ALogoReadAheadIsTheLogoReadInPlace) {
  QorBrand::prepareLogo(37, 2.0);
  const QImage ahead = QorBrand::logo(37, 2.0);
  ASSERT_EQ(ahead.size(), QSize(74, 74));
  EXPECT_EQ(ahead.devicePixelRatio(), 2.0);
  QImageReader reader(QorBrand::resourcePath(QString::fromLatin1(QorBrand::kLogoAsset)));
  reader.setScaledSize(QSize(74, 74));
  const QImage inPlace = reader.read();
  EXPECT_EQ(ahead.convertToFormat(QImage::Format_ARGB32), inPlace.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace qor
