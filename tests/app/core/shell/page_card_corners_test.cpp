// The page card painted in parts, its corners from their kept background and
// its inside a plain fill, shows what the card painted whole shows, over
// whatever lies under it.
#include "app/core/shell/page_card_corners.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>

#include <functional>

namespace qor {
namespace {

// Supplies the ground to paint on and the reference to compare with. Both are plain functions of
// their arguments, so a failing case can be repeated exactly.
class PageCardCornersTest : public test::ThemeStateTest {
 protected:
  // A ground of noise, opaque as the backing store: every blend's rounding shows.
  static QImage noise(QSize size, QImage::Format format, quint32 seed) {
    // The seed fixes the picture. Alpha is forced to ff in each pixel, so the same noise is valid
    // in both the RGB32 and the premultiplied format.
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image;
  }
  // The reference: the whole card drawn on a copy of the ground but clipped to the region. Outside
  // the region the ground stays, as it must in the picture under test.
  static QImage paintedWhole(const QImage& ground, const CardDecoration& d, const QRegion& region) {
    QImage out = ground;
    QPainter p(&out);
    p.setClipRegion(region);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(QPointF(0, 0), QSizeF(ground.size())), d);
    return out;
  }
};

TEST_F(PageCardCornersTest, TheKeptCornersShowWhatTheCardPaintedThereShows) {
  struct Case {
    const char* what;
    bool dark;
    QSize size;
    QImage::Format format;
    // The part a paint asks for: all four corners, a tile's share of each,
    // or a part inside the card with tiles by the corners.
    enum class Part { corners, cornerTiles, inside } part;
  };
  const Case cases[] = {
      {"dark, all four corners", true, QSize(900, 600), QImage::Format_RGB32, Case::Part::corners},
      {"light, all four corners", false, QSize(900, 600), QImage::Format_RGB32, Case::Part::corners},
      {"dark, an odd size, premultiplied store", true, QSize(641, 377), QImage::Format_ARGB32_Premultiplied,
       Case::Part::corners},
      {"light, parts of tiles", false, QSize(641, 377), QImage::Format_RGB32, Case::Part::cornerTiles},
      {"dark, inside the card", true, QSize(900, 600), QImage::Format_RGB32, Case::Part::inside},
      {"light, inside the card", false, QSize(641, 377), QImage::Format_ARGB32_Premultiplied, Case::Part::inside},
  };
  // Runs on through all cases, so the six cases with three grounds each get 18 different seeds.
  quint32 seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QorColors::activate(c.dark ? QorPalette::dark() : QorPalette::light());
    // Read after the palette is activated, since the decoration takes its colours from the active
    // one.
    const CardDecoration d = QorStyles::surface().decoration;
    const auto boxes = PageCardCorners::cornerBoxes(c.size, d.radius);
    QRegion region;
    for (const QRect& box : boxes) {
      if (c.part == Case::Part::corners) region += box;
      // Takes at most 16 x 16 pixels of the box, starting 5 to the right and 3 down.
      if (c.part == Case::Part::cornerTiles) region += box & QRect(box.topLeft() + QPoint(5, 3), QSize(16, 16));
      // The tile starts 7 pixels left of the box and 9 above it, so at most 16 x 7 pixels overlap
      // the box.
      if (c.part == Case::Part::inside) region += box & QRect(box.topLeft() - QPoint(7, 9), QSize(23, 16));
    }
    if (c.part == Case::Part::inside) {
      // The two strips stop 2 pixels short of the card's edges, so no edge is asked for. All three
      // parts fit the smaller size of 641 x 377 too.
      region += QRect(2, 100, c.size.width() - 4, 16);
      region += QRect(300, 2, 17, c.size.height() - 4);
      region += QRect(120, 200, 240, 96);
    }
    for (int ground = 0; ground < 3; ++ground) {
      const QImage under = noise(c.size, c.format, seed++);
      const QImage expected = paintedWhole(under, d, region);
      QImage kept = under;
      PageCardCorners corners;
      {
        // The inner scope ends the painter before the image is compared. That comparison is exact,
        // with no tolerance for rounding.
        QPainter p(&kept);
        p.setClipRegion(region);
        ASSERT_TRUE(corners.paint(p, d, c.size, 1.0, region));
      }
      EXPECT_EQ(kept, expected);
    }
  }
}

TEST_F(PageCardCornersTest, StandsForTheCardsPaintOnlyWhereItCanAndDrawsItsLayersAgainOnlyForANewCard) {
  const QSize size(900, 600);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  PageCardCorners corners;
  const CardDecoration dark = QorStyles::surface().decoration;
  const QRect corner = PageCardCorners::cornerBoxes(size, dark.radius)[3];
  struct Case {
    const char* what;
    // Kept as a call and not as a result, because layerDraws has to be read straight after each
    // paint.
    std::function<bool()> paint;
    bool painted;
    int draws;
  };
  // The rows share one object and depend on their order, as draws is a running total. It stays 1
  // while size and palette are the same, becomes 2 for 800 x 600 and 3 for the light palette. The
  // refused paints add nothing.
  const Case cases[] = {
      {"a corner", [&] { return corners.paint(p, dark, size, 1.0, QRegion(corner)); }, true, 1},
      {"again", [&] { return corners.paint(p, dark, size, 1.0, QRegion(corner)); }, true, 1},
      {"past a corner, onto the edge", [&] { return corners.paint(p, dark, size, 1.0, QRegion(corner.adjusted(-1, 0, 0, 0))); },
       false, 1},
      {"past a corner, inside", [&] { return corners.paint(p, dark, size, 1.0, QRegion(corner.adjusted(-4, -4, -2, -2))); },
       true, 1},
      {"the card's middle", [&] { return corners.paint(p, dark, size, 1.0, QRegion(400, 300, 16, 16)); }, true, 1},
      {"a high-density screen", [&] { return corners.paint(p, dark, size, 2.0, QRegion(corner)); }, false, 1},
      {"another size", [&] { return corners.paint(p, dark, QSize(800, 600), 1.0, QRegion(0, 0, 4, 4)); }, true, 2},
      {"another palette",
       [&] {
         // Activated inside the call, so the rows before it still run under the earlier palette;
         // the decoration is then read afresh.
         QorColors::activate(QorPalette::light());
         return corners.paint(p, QorStyles::surface().decoration, QSize(800, 600), 1.0, QRegion(0, 0, 4, 4));
       },
       true, 3},
      {"a card with a shadow",
       [&] { return corners.paint(p, QorStyles::card().decoration, QSize(800, 600), 1.0, QRegion(0, 0, 4, 4)); },
       false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.paint(), c.painted);
    EXPECT_EQ(corners.layerDraws(), c.draws);
  }
}

}  // namespace
}  // namespace qor
