// The designer's small canvases: what they paint where, and when a new
// painter repaints its view.
#include "app/features/team_look/widgets/kit_designer/designer_painters.h"

#include "app/core/kit/kit_partition_geometry.h"
#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/features/team_look/widgets/kit_designer/partition_strip.h"
#include "tests/app/features/team_look/team_look_test_kit.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace teamlook;

// Each of the three colours uses a channel of its own, so a blended edge pixel never equals one of
// them.
const QColor kHighlight(255, 0, 0);
const QColor kFill(0, 0, 255);
const QColor kOutline(0, 255, 0);

// The image painted at the nominal size (one pixel per kit unit, four times).
QImage paintAt(const std::function<void(QPainter&, QSizeF)>& paint, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels. Starting from transparent also lets a test count the
  // pixels that nothing painted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  paint(p, QSizeF(size));
  // The painter has to let go of the image before it is returned.
  p.end();
  return image;
}

// Pixels exactly of a colour (antialiased edges mix and do not count).
int countOf(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

// A default stack with only the partition set, so the cases differ in nothing else.
KitStack stackOf(KitPartition partition) {
  KitStack stack;
  stack = stack.withPartition(partition);
  return stack;
}

TEST(SectionMapPainter, HighlightsTheSelectedRegionOnlyAndNothingBeyondTheLast) {
  const QSize size(384, 480);  // four pixels a unit
  struct Case {
    KitPartition partition;
    int selected;
    bool highlighted;
  };
  // Per pale has the regions 0 and 1, so index 2 lies just past the end, and index 5 is far beyond
  // the single region of plain. Both must paint the map without a highlight.
  const Case cases[] = {{KitPartition::perPale, 0, true},
                        {KitPartition::perPale, 1, true},
                        {KitPartition::quarterly, 3, true},
                        {KitPartition::perPale, 2, false},
                        {KitPartition::plain, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(jsonName(c.partition).toStdString() + " " + std::to_string(c.selected));
    const SectionMapPainter painter{stackOf(c.partition), c.selected, kHighlight, kFill, kOutline};
    const QImage image = paintAt([&](QPainter& p, QSizeF s) { painter.paint(p, s); }, size);
    const int lit = countOf(image, kHighlight);
    EXPECT_EQ(lit > 0, c.highlighted);
    // The outline is expected in every case, so an index without a region must not leave the map
    // blank.
    EXPECT_GT(countOf(image, kOutline), 0);
    // Such an index would also read past the end of the region list below.
    if (!c.highlighted) continue;
    // Every highlighted pixel lies in the selected region.
    const QPainterPath region = KitPartitionGeometry::regions(c.partition, 0, 1.0)[c.selected];
    // Each pixel is tested at its centre, converted to kit units: pixel x = 10 lies at 10.5 / 4 =
    // 2.625. Blended edge pixels are not exactly the highlight colour, so no tolerance is needed
    // at the border.
    int outside = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        if (image.pixelColor(x, y) == kHighlight && !region.contains(QPointF((x + 0.5) / 4, (y + 0.5) / 4))) ++outside;
    EXPECT_EQ(outside, 0);
  }
}

TEST(DesignerPainters, RepaintWhenWhatTheyShowChanges) {
  const SectionMapPainter map{stackOf(KitPartition::perPale), 0, kHighlight, kFill, kOutline};
  // A copy that differs in the angle alone, to show that the whole stack is compared and not just
  // its partition.
  KitStack turned = map.stack;
  turned.angle = 45;
  struct MapCase {
    const char* name;
    SectionMapPainter next;
    bool repaints;
  };
  // Each row changes one field of the map painter. Stack, index and highlight call for a repaint;
  // a change of fill or outline alone does not.
  const MapCase mapCases[] = {
      {"same", map, false},
      {"other fill", {map.stack, 0, kHighlight, Qt::white, kOutline}, false},
      {"other outline", {map.stack, 0, kHighlight, kFill, Qt::black}, false},
      {"other index", {map.stack, 1, kHighlight, kFill, kOutline}, true},
      {"other highlight", {map.stack, 0, Qt::yellow, kFill, kOutline}, true},
      {"other stack", {stackOf(KitPartition::perFess), 0, kHighlight, kFill, kOutline}, true},
      {"other angle", {turned, 0, kHighlight, kFill, kOutline}, true},
  };
  for (const MapCase& c : mapCases) {
    SCOPED_TRACE(c.name);
    // The new painter is asked, and the one it replaces is the argument.
    EXPECT_EQ(c.next.shouldRepaint(map), c.repaints);
  }

  // The base for the rows below, which again change one field each; the last goes from no second
  // colour to having one.
  const PatternSwatchPainter swatch{KitPattern::stripes, Qt::white, Qt::black, std::nullopt};
  struct SwatchCase {
    const char* name;
    PatternSwatchPainter next;
    bool repaints;
  };
  const SwatchCase swatchCases[] = {
      {"same", swatch, false},
      {"pattern", {KitPattern::polka, Qt::white, Qt::black, std::nullopt}, true},
      {"base", {KitPattern::stripes, Qt::gray, Qt::black, std::nullopt}, true},
      {"colour", {KitPattern::stripes, Qt::white, Qt::red, std::nullopt}, true},
      {"second colour", {KitPattern::stripes, Qt::white, Qt::black, QColor(Qt::red)}, true},
  };
  for (const SwatchCase& c : swatchCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.next.shouldRepaint(swatch), c.repaints);
  }

  const EmblemPainter emblem{QStringLiteral("star"), Qt::white};
  EXPECT_FALSE((EmblemPainter{QStringLiteral("star"), Qt::white}).shouldRepaint(emblem));
  EXPECT_TRUE((EmblemPainter{QStringLiteral("bolt"), Qt::white}).shouldRepaint(emblem));
  EXPECT_TRUE((EmblemPainter{QStringLiteral("star"), Qt::black}).shouldRepaint(emblem));

  const KitRendition a = partitionThumbRendition(team(), KitPartition::perPale);
  const KitRendition b = partitionThumbRendition(team(), KitPartition::perFess);
  // Thumb painters compare by picture key. A key built again from the same rendition and width
  // must count as equal, although it is a separate object.
  const ThumbPainter thumb{{thumbPictureKey(a, 48)}};
  EXPECT_FALSE((ThumbPainter{{thumbPictureKey(a, 48)}}).shouldRepaint(thumb));
  EXPECT_TRUE((ThumbPainter{{thumbPictureKey(b, 48)}}).shouldRepaint(thumb));
  EXPECT_TRUE((ThumbPainter{{thumbPictureKey(a, 64)}}).shouldRepaint(thumb));  // shaded from 64
}

TEST(PatternSwatchPainter, PaintsThePatternInItsColoursOverTheBase) {
  // Three distinct colours, none of them transparent, so every exact match can be put down to one
  // source.
  const QColor base(250, 250, 250);
  const QColor ink(200, 20, 20);
  const QColor second(20, 20, 200);
  struct Case {
    KitPattern pattern;
    std::optional<QColor> second;
    bool secondShown;
  };
  // Checky appears with and without a second colour, so the same pattern shows both outcomes: the
  // base visible between the cells, or fully covered.
  const Case cases[] = {{KitPattern::checky, std::nullopt, false},
                        {KitPattern::checky, second, true},
                        {KitPattern::stripes, std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(jsonName(c.pattern).toStdString());
    const PatternSwatchPainter painter{c.pattern, base, ink, c.second};
    const QImage image = paintAt([&](QPainter& p, QSizeF s) { painter.paint(p, s); }, QSize(128, 96));
    // One colour leaves the base between the cells; two cover it.
    EXPECT_EQ(countOf(image, base) > 0, !c.secondShown);
    EXPECT_GT(countOf(image, ink), 0);
    EXPECT_EQ(countOf(image, second) > 0, c.secondShown);
    // The whole area is painted: nothing stays transparent.
    EXPECT_EQ(countOf(image, Qt::transparent), 0);
  }
}

TEST(EmblemPainter, PaintsAKnownEmblemAndNothingForAnUnknownId) {
  // front() on an empty list is undefined, so the test stops here if there are no emblems.
  ASSERT_FALSE(EmblemLibrary::catalogue().isEmpty());
  // Taken from the catalogue instead of being written out, so the test does not depend on a
  // particular emblem.
  const QString known = EmblemLibrary::catalogue().front().id;
  const QColor ink(10, 200, 10);
  // Paints each id on a fresh transparent image, so what one call draws cannot show up in the
  // next.
  auto paintId = [&](const QString& id) {
    return paintAt([&](QPainter& p, QSizeF s) { EmblemPainter{id, ink}.paint(p, s); }, QSize(48, 48));
  };
  EXPECT_GT(countOf(paintId(known), ink), 0);
  // All 2304 pixels must be untouched, so an unknown id gets no placeholder either.
  EXPECT_EQ(countOf(paintId(QStringLiteral("no-such-emblem")), Qt::transparent), 48 * 48);
}

TEST(ThumbPictureKey, FrontWithoutLogosShadedFromSixtyFourPixels) {
  const KitRendition r = partitionThumbRendition(team(), KitPartition::perBend);
  struct Case {
    double width;
    KitQuality quality;
  };
  // 63 and 64 pin the exact width at which shading starts; the outer two widths show that it holds
  // on both sides.
  for (const Case& c : {Case{36, KitQuality::flat}, Case{63, KitQuality::flat}, Case{64, KitQuality::shaded},
                        Case{96, KitQuality::shaded}}) {
    SCOPED_TRACE(c.width);
    const KitPictureKey key = thumbPictureKey(r, c.width);
    EXPECT_EQ(key.quality, c.quality);
    EXPECT_EQ(key.side, KitSide::front);
    EXPECT_EQ(key.rendition, r);
    EXPECT_TRUE(key.sponsors.isEmpty());
    EXPECT_FALSE(key.fontFamily);
    // The fallback is crest, so a slot missing from the map fails as well: every slot needs an
    // explicit none.
    for (KitLogoSlot slot : allKitLogoSlots()) EXPECT_EQ(key.logos.value(slot, KitLogoKind::crest), KitLogoKind::none);
  }
}

TEST(KitPicturePainter, ReplaysTheRecordedPictureOfAKey) {
  // The cache is one instance shared by the whole process. Without clearing it, a picture recorded
  // by an earlier test could already hold this key or add to the count.
  KitPictureCache::instance().clear();
  const ThumbPainter painter{{thumbPictureKey(partitionThumbRendition(team(), KitPartition::cross), 48)}};
  const QImage first = paintAt([&](QPainter& p, QSizeF s) { painter.paint(p, s); }, QSize(48, 60));
  const QImage again = paintAt([&](QPainter& p, QSizeF s) { painter.paint(p, s); }, QSize(48, 60));
  // Two paints and one recording: the second paint must have come from the cache.
  EXPECT_EQ(KitPictureCache::instance().recordings(), 1);
  EXPECT_EQ(first, again);
  // Two blank images would be equal too, so this checks that the kit was really drawn, in the
  // team's primary colour.
  EXPECT_GT(countOf(first, team().colorOf(PaletteSlot::primary)), 0);
  // Leaves no recorded picture behind for tests that run later in the same process.
  KitPictureCache::instance().clear();
}

}  // namespace
}  // namespace qor::test
