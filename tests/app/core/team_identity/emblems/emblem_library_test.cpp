/*
 * Pins down the emblem catalogue, the outlines behind it, and how they are fitted, painted and
 * offered in a picker. Many checks start from an id, fetch its path in a 24 x 24 unit box, and
 * then test either the geometry or pixels rastered from it. Two raster helpers turn outlines into
 * counts, so shapes can be compared without relying on how their curves are written. The sheet at
 * the end paints the catalogue in order and compares it with stored pictures, so a changed shape
 * or a changed order shows up there.
 */
#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/team_identity/emblems/emblem_paths.h"
#include "tests/app/core/kit/golden_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// Whether two outlines cover the same pixels when filled into a 96 px image.
int differingPixels(const QPainterPath& a, const QPainterPath& b, const QRectF& area) {
  auto raster = [&](const QPainterPath& p) {
    QImage img(96, 96, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    // The window maps the logical area onto the whole 96 x 96 image. For a 56 x 48 area, x is
    // scaled by 96/56 and y by 2; the uneven stretch does not matter because both outlines get the
    // same one.
    painter.setWindow(area.toRect());
    painter.fillPath(p, Qt::black);
    return img;
  };
  const QImage x = raster(a), y = raster(b);
  int off = 0;
  for (int j = 0; j < 96; ++j)
    for (int i = 0; i < 96; ++i)
      if (std::abs(qAlpha(x.pixel(i, j)) - qAlpha(y.pixel(i, j))) > 64) ++off;
  return off;
}

// How many separate filled pieces an outline has, counted on a raster.
int filledArea(const QString& id) {
  QImage img(240, 240, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  EmblemLibrary::paint(p, id, QRectF(0, 0, 240, 240), Qt::black);
  p.end();
  // Counts the pixels that are more than half opaque, out of 57600. The 24-unit box is scaled by
  // 10 here, so one square unit is worth 100 pixels.
  int n = 0;
  for (int j = 0; j < 240; ++j)
    for (int i = 0; i < 240; ++i)
      if (qAlpha(img.pixel(i, j)) > 128) ++n;
  return n;
}

TEST(EmblemLibrary, CatalogueBuildersAndServerListHoldTheSameFortyEightIds) {
  const QList<EmblemInfo>& all = EmblemLibrary::catalogue();
  ASSERT_EQ(all.size(), 48);
  QStringList ids;
  for (const EmblemInfo& e : all) {
    ids << e.id;
    EXPECT_TRUE(hasEmblemBuilder(e.id)) << e.id.toStdString();
    const auto path = emblemPath(e.id);
    ASSERT_TRUE(path) << e.id.toStdString();
    // Every emblem draws something inside its box.
    EXPECT_FALSE(path->isEmpty()) << e.id.toStdString();
    const QRectF box = path->boundingRect();
    EXPECT_TRUE(QRectF(0, 0, 24, 24).adjusted(-0.6, -0.6, 0.6, 0.6).contains(box)) << e.id.toStdString();
    // 57600 / 30 = 1920: an emblem has to cover more than a thirtieth of its square, which catches
    // outlines that exist but fill almost nothing.
    EXPECT_GT(filledArea(e.id), 240 * 240 / 30) << e.id.toStdString();
  }
  QStringList server = EmblemLibrary::serverIds();
  EXPECT_EQ(server.size(), 48);
  std::sort(ids.begin(), ids.end());
  std::sort(server.begin(), server.end());
  EXPECT_EQ(ids, server);
  // A caller may change its copy freely.
  QStringList mine = EmblemLibrary::serverIds();
  mine.clear();
  EXPECT_EQ(EmblemLibrary::serverIds().size(), 48);
}

TEST(EmblemLibrary, LookupsLabelsAndCategories) {
  EXPECT_EQ(EmblemLibrary::label(QStringLiteral("km_marker")), QStringLiteral("Km stone"));
  EXPECT_EQ(EmblemLibrary::label(QStringLiteral("handlebar")), QStringLiteral("Drop bars"));
  EXPECT_EQ(EmblemLibrary::label(QStringLiteral("zeppelin")), QStringLiteral("zeppelin"));
  EXPECT_TRUE(EmblemLibrary::contains(QStringLiteral("peak")));
  EXPECT_FALSE(EmblemLibrary::contains(QStringLiteral("monogram")));
  // A retired id stays in the library, so a team that still carries it can be drawn and labelled.
  EXPECT_EQ(emblemCategoryText(EmblemLibrary::info(QStringLiteral("peak"))->category),
            QStringLiteral("EmblemCategory.retired"));
}

TEST(EmblemLibrary, PickerOffersTheThirtyTwoActiveIdsWhateverIsCurrent) {
  // The three cases are no current emblem, a retired one and an unknown one; none of them may
  // change the length or the ends of the list.
  for (const std::optional<QString>& current :
       {std::optional<QString>(), std::optional<QString>(QStringLiteral("peak")),
        std::optional<QString>(QStringLiteral("zeppelin"))}) {
    const QStringList c = EmblemLibrary::pickerChoices(current).choices;
    ASSERT_EQ(c.size(), 32);
    EXPECT_EQ(c.mid(0, 3), (QStringList{"winged_wheel", "wheel", "chainring"}));
    EXPECT_EQ(c.mid(29), (QStringList{"star", "lightning", "arrow"}));
  }
  // The rule for any element type: active, accepted, not retired.
  const auto ints = pickerChoicesOf<int>({1, 2, 3, 4}, {3}, {1, 3, 4});
  // 2 is dropped because the third list does not accept it, and 3 because the second list retires
  // it, which leaves 1 and 4 in their original order.
  EXPECT_EQ(ints.choices, (QList<int>{1, 4}));
}

TEST(EmblemLibrary, PathsAreBuiltOnceAndShared) {
  const auto a = emblemPath(QStringLiteral("star"));
  const auto b = emblemPath(QStringLiteral("star"));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(emblemPath(QStringLiteral("none")), nullptr);
}

TEST(EmblemLibrary, PaintLeavesThePainterAloneForIdsWithoutAnEmblem) {
  QImage img(48, 24, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const QTransform before = p.transform();
  for (const QString& id : {QStringLiteral("none"), QStringLiteral("monogram"), QString(), QStringLiteral("zeppelin")})
    EXPECT_FALSE(EmblemLibrary::paint(p, id, QRectF(0, 0, 48, 24), Qt::black)) << id.toStdString();
  EXPECT_EQ(p.transform(), before);
  // A width of 0 draws nothing visible but is an emblem.
  EXPECT_TRUE(EmblemLibrary::paint(p, QStringLiteral("star"), QRectF(10, 0, 0, 24), Qt::black));
  p.end();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

TEST(EmblemLibrary, FittingCentresOnTheShorterSideAndMirrorsAboutTheCentreLine) {
  // 48 x 24: scale 1, 12 units free left and right.
  const QRectF wide(0, 0, 48, 24);
  const auto star = EmblemLibrary::pathIn(QStringLiteral("star"), wide);
  ASSERT_TRUE(star);
  // The scale is min(48, 24) / 24 = 1 and the left margin is (48 - 24) / 2 = 12, so only x moves.
  EXPECT_NEAR(star->boundingRect().left(), emblemPath(QStringLiteral("star"))->boundingRect().left() + 12, 1e-6);
  EXPECT_NEAR(star->boundingRect().top(), emblemPath(QStringLiteral("star"))->boundingRect().top(), 1e-6);

  const QRectF area(8, 4, 40, 40);
  const auto wing = EmblemLibrary::pathIn(QStringLiteral("wing"), area);
  const auto mirrored = EmblemLibrary::pathIn(QStringLiteral("wing"), area, true);
  // Together the two calls map x to 56 - x, a reflection about the area's centre line x = 28 that
  // swaps its edges 8 and 48. The scale acts on points first; called in the opposite order they
  // would give -(x + 56) and throw the outline out of the area.
  QTransform flip;
  flip.translate(2 * area.center().x(), 0);
  flip.scale(-1, 1);
  EXPECT_EQ(differingPixels(flip.map(*wing), *mirrored, QRectF(0, 0, 56, 48)), 0);
  // More than 50 of the 9216 pixels have to change, which shows that the wing is lopsided enough
  // for the check above to notice a mirror flag without effect.
  EXPECT_GT(differingPixels(*wing, *mirrored, QRectF(0, 0, 56, 48)), 50);
  // A left-right symmetric emblem covers the same area either way.
  EXPECT_EQ(differingPixels(*EmblemLibrary::pathIn(QStringLiteral("wheel"), area),
                            *EmblemLibrary::pathIn(QStringLiteral("wheel"), area, true), QRectF(0, 0, 56, 48)),
            0);
}

TEST(EmblemShapes, CountedPartsLandWhereTheyAreDrawn) {
  const QPainterPath polka = *emblemPath(QStringLiteral("polka"));
  // toFillPolygons puts subpaths with overlapping bounding boxes into one polygon, so this counts
  // groups of shapes that stand apart, not subpaths.
  EXPECT_EQ(polka.toFillPolygons().size(), 19);
  // The flag's top-left cell is filled, its right neighbour open.
  const QPainterPath flag = *emblemPath(QStringLiteral("finish_flag"));
  EXPECT_TRUE(flag.contains(QPointF(5.4 + 1.66, 2.6 + 1.5)));
  EXPECT_FALSE(flag.contains(QPointF(5.4 + 3.32 + 1.66, 2.6 + 1.5)));
  EXPECT_EQ(emblemPath(QStringLiteral("cobbles"))->toFillPolygons().size(), 10);
  // The shield's band and inner shield are apart by 1.6 at the sides.
  const QPainterPath shield = *emblemPath(QStringLiteral("shield"));
  EXPECT_TRUE(shield.contains(QPointF(3.9, 11)));
  EXPECT_FALSE(shield.contains(QPointF(5.6, 11)));
  EXPECT_TRUE(shield.contains(QPointF(6.6, 11)));
  // The wheel's hub and rim are filled, the space between them open.
  const QPainterPath wheel = *emblemPath(QStringLiteral("wheel"));
  EXPECT_TRUE(wheel.contains(QPointF(12, 12)));
  EXPECT_TRUE(wheel.contains(QPointF(12 + 9.5, 12)));
  // Radius 5 lies between hub and rim, and the angle of 0.39 rad keeps the point, about (16.62,
  // 13.90), off the horizontal and vertical lines through the hub.
  EXPECT_FALSE(wheel.contains(QPointF(12 + 5 * std::cos(0.39), 12 + 5 * std::sin(0.39))));
}

// All 48 emblems on a sheet at two sizes.
QImage emblemSheet(int cell) {
  const QList<EmblemInfo>& all = EmblemLibrary::catalogue();
  const int columns = 8, gap = std::max(2, cell / 8);
  QImage img(columns * (cell + gap) + gap, 6 * (cell + gap) + gap, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0xF2, 0xF2, 0xEE));
  QPainter p(&img);
  for (qsizetype i = 0; i < all.size(); ++i) {
    // Eight columns need six rows for 48 emblems. With 24 px cells the gap is 3, so emblem 9 sits
    // in column 1, row 1, at (30, 30).
    const QRectF r(gap + (i % columns) * (cell + gap), gap + (i / columns) * (cell + gap), cell, cell);
    EmblemLibrary::paint(p, all[i].id, r, QColor(0x1B, 0x2A, 0x4A));
  }
  return img;
}

TEST(EmblemShapes, EveryEmblemMatchesItsStoredPictureAtTwoSizes) {
  for (int cell : {24, 96}) {
    const QString diff = test::compareWithGoldenIn(QStringLiteral("tests/app/core/team_identity/emblems/golden"),
                                                   emblemSheet(cell), QStringLiteral("emblems_%1").arg(cell));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
