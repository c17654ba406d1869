/*
 * Paints kits side by side on one sheet and compares each sheet with a stored picture at a small
 * and a large size. The same sheet builder serves three ways of painting: directly, replayed from
 * the picture cache, and as a rider figure. A change to the order of the kits, the columns or the
 * gaps moves the cells and so needs new stored pictures.
 */
#include "app/core/kit/kit_figure_painter.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "tests/app/core/kit/golden_image.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::NamedKit;

constexpr int kColumns = 6;

// The kits side by side on a neutral ground, each in a cell of the given size.
template <class PaintOne>
QImage sheet(const QList<NamedKit>& kits, QSize cell, PaintOne&& paintOne) {
  // Rounded up, so a part-filled last row still gets its space: 20 kits in 6 columns take 4 rows.
  const int rows = int((kits.size() + kColumns - 1) / kColumns);
  // Grows with the cell, 4 pixels at a width of 48 and 16 at 192, and never falls below 2.
  const int gap = std::max(2, cell.width() / 12);
  QImage img(kColumns * (cell.width() + gap) + gap, rows * (cell.height() + gap) + gap,
             QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x80, 0x86, 0x8C));
  QPainter p(&img);
  for (qsizetype i = 0; i < kits.size(); ++i) {
    // Translations add up, so each cell starts again from the untouched state.
    p.save();
    // With 48 by 60 cells and a gap of 4, kit 7 lands in column 1 of row 1, at 56, 68.
    p.translate(gap + int(i % kColumns) * (cell.width() + gap), gap + int(i / kColumns) * (cell.height() + gap));
    paintOne(p, kits[i], cell);
    p.restore();
  }
  return img;
}

void live(QPainter& p, const NamedKit& kit, QSize cell) {
  kit.painter.paint(p, QSizeF(cell));
}

void replayed(QPainter& p, const NamedKit& kit, QSize cell) {
  const KitPainter& k = kit.painter;
  // The fields are given by position, so their order has to match the key's. The side is fixed to
  // the front whatever the painter says.
  const KitPictureKey key{k.rendition,    k.logos, k.monogram, k.quality,       k.fontFamily,
                          KitSide::front, k.crest, k.sponsors, k.sponsorPalette};
  KitPictureCache::instance().draw(p, key, QRectF(QPointF(0, 0), QSizeF(cell)));
}

struct Sheet {
  const char* name;
  // A function and not a list, so the kits are built when the test runs and not while gtest
  // registers its parameters.
  QList<NamedKit> (*kits)();
};

class KitPainterGolden : public ::testing::TestWithParam<Sheet> {};

TEST_P(KitPainterGolden, LivePaintingMatchesTheStoredPicturesAtTwoSizes) {
  const Sheet s = GetParam();
  for (QSize cell : {QSize(48, 60), QSize(192, 240)}) {
    // The width is part of the name, giving each size its own picture, such as classic_48 and
    // classic_192.
    const QString name = QStringLiteral("%1_%2").arg(QString::fromLatin1(s.name)).arg(cell.width());
    const QString diff = test::compareWithGolden(sheet(s.kits(), cell, live), name);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

// The names end up in the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sheets, KitPainterGolden,
                         ::testing::Values(Sheet{"classic", &test::classicKits},
                                           Sheet{"layered_partitions", &test::partitionKits},
                                           Sheet{"sponsors_symbols", &test::sponsorSymbolKits}),
                         [](const auto& info) { return std::string(info.param.name); });

QList<NamedKit> zwiftKits() {
  ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  // Starts from a fresh catalogue, so what an earlier test loaded can't change the sheet.
  catalog.resetForTesting();
  test::run(catalog.ensureLoaded());
  QList<NamedKit> out;
  // The empty search text is meant to match every kit; each one found adds a front and a back.
  for (const ZwiftKit& kit : catalog.search(QString())) {
    for (KitSide side : {KitSide::front, KitSide::back}) {
      KitPainter p;
      // A catalogue kit without a drawing of its own gets the undrawn kit, so it still takes up
      // its cells.
      p.rendition = kit.rendition.value_or(KitRendition::undrawnKit(true));
      p.side = side;
      p.quality = KitQuality::shaded;
      p.logos = KitSpec::defaultLogos();
      p.monogram = QStringLiteral("ZW");
      out.append({kit.id, p});
    }
  }
  return out;
}

TEST(KitPainterGoldenZwift, ShippedCatalogueKitsMatchTheStoredPictures) {
  const QList<NamedKit> kits = zwiftKits();
  // Ten kits with two sides each. Another kit in the catalogue changes this count and the layout
  // of the sheet.
  ASSERT_EQ(kits.size(), 20);
  for (QSize cell : {QSize(48, 60), QSize(192, 240)}) {
    const QString diff = test::compareWithGolden(sheet(kits, cell, live), QStringLiteral("zwift_%1").arg(cell.width()));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

TEST(KitPictureCacheGolden, ReplayedPicturesMatchTheStoredPicturesAtTwoSizes) {
  // Replays show the front and carry no images: sponsors fall back to names.
  KitPictureCache::instance().clear();
  QList<NamedKit> kits = test::classicKits().mid(0, 6) + test::partitionKits().mid(0, 6) + test::sponsorSymbolKits();
  for (QSize cell : {QSize(48, 60), QSize(192, 240)}) {
    const QString diff =
        test::compareWithGolden(sheet(kits, cell, replayed), QStringLiteral("replayed_%1").arg(cell.width()));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
  // One recording serves both sizes.
  EXPECT_EQ(KitPictureCache::instance().recordings(), KitPictureCache::instance().size());
}

TEST(KitFigurePainterGolden, RiderFiguresMatchTheStoredPicturesAtTwoSizes) {
  QList<NamedKit> kits = test::classicKits().mid(0, 3) + test::partitionKits().mid(3, 3);
  const KitSponsor bib(QStringLiteral("Harbour Bank"), {KitSponsorZone::bib}, KitSponsorKind::wordmark);
  for (qsizetype i = 0; i < kits.size(); ++i) {
    // Even places show the front and odd ones the back, so one sheet covers both sides.
    kits[i].painter.side = i % 2 ? KitSide::back : KitSide::front;
    kits[i].painter.sponsors = {bib};
  }
  const KitFigureColors colors{QColor(0xE6, 0x39, 0x46), QColor(0x1D, 0x35, 0x57), QColor(Qt::white),
                               QColor(0xA8, 0xDA, 0xDC)};
  auto figure = [&](QPainter& p, const NamedKit& kit, QSize cell) {
    const KitPainter& k = kit.painter;
    // Given by position as well. Unlike the replay key it takes the side and the logo and sponsor
    // images from the painter.
    KitFigurePainter f{k.rendition, colors,  k.logos,    k.monogram,      k.side,          k.fontFamily,
                       k.logoImage, k.crest, k.sponsors, k.sponsorImages, k.sponsorPalette};
    f.paint(p, QSizeF(cell));
  };
  // Figures need taller cells than the kits alone, 48 by 100 instead of 48 by 60.
  for (QSize cell : {QSize(48, 100), QSize(192, 400)}) {
    const QString diff =
        test::compareWithGolden(sheet(kits, cell, figure), QStringLiteral("figure_%1").arg(cell.width()));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
