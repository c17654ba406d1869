#include "app/core/team_identity/crest/crest_kit_source.h"

#include "app/core/kit/kit_figure_painter.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_marks_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "tests/app/core/kit/golden_image.h"

#include <QJsonDocument>
#include <QPainter>

#include "app/core/kit/zwift_kit_catalog.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kGolden = QStringLiteral("tests/app/core/team_identity/crest/golden");

// A hooped kit whose chest shows a shield crest with its field in the
// quaternary colour, a colour the kit itself never wears, so the crest's own
// pixels are easy to find. `crestMode` "logo" gives the same team without a
// designed crest.
TeamIdentity team(const char* quaternary = "#2E7D32", const char* crestMode = "designed") {
  const QString json = QStringLiteral(
                           R"({"colors":{"primary":"#0D47A1","secondary":"#FFFFFF","accent":"#FFC107",)"
                           R"("quaternary":"%1"},"kit":{"template":"hoops"},)"
                           R"("crest":{"mode":"%2","shape":"shield","field":"quaternary","emblem":"star",)"
                           R"("emblem_color":"accent","border":"secondary","border_width":2}})")
                           .arg(QString::fromLatin1(quaternary), QString::fromLatin1(crestMode));
  return TeamIdentity::fromJson(QJsonDocument::fromJson(json.toUtf8()).object(), QStringLiteral("Harbour Flyers"),
                                {.tag = QStringLiteral("HF")});
}

KitPainter kitOf(const TeamIdentity& id, KitQuality quality = KitQuality::flat) {
  KitPainter p;
  p.rendition = customKitRendition(id);
  p.logos = kitSpecOf(id).logos;
  p.monogram = id.monogram();
  p.quality = quality;
  p.crest = kitCrestOf(id);
  return p;
}

constexpr QSize kBox(192, 240);

template <class Paint>
QImage picture(QSize size, Paint&& paint) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  paint(p);
  return img;
}

QImage pictureOf(const KitPainter& k) {
  return picture(kBox, [&](QPainter& p) { k.paint(p, QSizeF(kBox)); });
}

// The square of the chest slot the crest fills, in the kit's 96 x 120 box
// and in the picture's pixels.
QRectF nominalChestSquare() {
  const QRectF slot = kitshape::chestSlot();
  const double s = std::min(slot.width(), slot.height());
  return QRectF(slot.center().x() - s / 2, slot.center().y() - s / 2, s, s);
}
QRect chestSquare() {
  const QRectF square = nominalChestSquare();
  const double k = kBox.width() / 96.0;
  return QRectF(square.topLeft() * k, square.size() * k).toAlignedRect();
}

int pixelsOf(const QImage& img, const QRect& area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += img.pixelColor(x, y) == colour;
  return n;
}

// Every test starts with the crest painter installed as at start-up and
// leaves the kit as it found it: without one, and with no recorded pictures.
class CrestKitSource : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit swatches start the Zwift kit catalogue's load; a load still running when the test ends leaks.
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
    setKitCrestPainter({});
    KitPictureCache::instance().clear();
    installTeamMarks(FeatureRegistry::instance());
  }
  void TearDown() override {
    setKitCrestPainter({});
    setKitV3Painter({});
    KitPictureCache::instance().clear();
  }
};

TEST_F(CrestKitSource, TheKitsCrestResolvesAsTheTeamsOwn) {
  // Unset tertiary and quaternary slots fall back, the rainbow leaves unset
  // slots out and a missing primary takes the app's background: the kit's
  // palette must carry all of it.
  const char* teams[] = {
      R"({"colors":{"primary":"#0D47A1","secondary":"#FFFFFF","accent":"#FFC107","tertiary":"#8E24AA",)"
      R"("quaternary":"#2E7D32"},"crest":{"mode":"designed","field":"tertiary","field_split":"rainbow",)"
      R"("emblem":"star","emblem2":"wheel","arrangement":"pair","emblem2_color":"quaternary","border":null}})",
      R"({"colors":{"primary":"#C62828","secondary":"#000000","accent":"#FFFFFF"},"crest":{"mode":"designed",)"
      R"("shape":"roundel","field":"quaternary","field_second":"tertiary","field_split":"rainbow","ribbon":true}})",
      R"({"colors":{"secondary":"#4FC3F7"},"crest":{"mode":"designed","field":"primary","emblem_color":"tertiary"}})",
  };
  for (const char* json : teams) {
    const TeamIdentity id = TeamIdentity::fromJson(QJsonDocument::fromJson(json).object(), QStringLiteral("Ridge"));
    const std::optional<KitCrest> crest = kitCrestOf(id);
    ASSERT_TRUE(crest) << json;
    EXPECT_EQ(crestRenditionOf(*crest), CrestRendition::of(id)) << json;
  }
  EXPECT_FALSE(kitCrestOf(team("#2E7D32", "logo")));
}

TEST_F(CrestKitSource, TheChestSlotShowsTheDesignedCrestInTheTeamsColours) {
  const TeamIdentity id = team();
  for (KitQuality quality : {KitQuality::flat, KitQuality::shaded}) {
    SCOPED_TRACE(int(quality));
    // The kit with an empty chest slot, then the crest painter's own crest
    // in that slot: exactly what the kit paints.
    KitPainter bare = kitOf(id, quality);
    bare.crest.reset();
    bare.monogram.clear();
    const QImage expected = picture(kBox, [&](QPainter& p) {
      bare.paint(p, QSizeF(kBox));
      p.setRenderHint(QPainter::Antialiasing, true);
      p.scale(kBox.width() / 96.0, kBox.height() / 120.0);
      CrestPainter::paintCrest(p, nominalChestSquare(), CrestRendition::of(id), std::nullopt, id.monogram());
    });
    const QImage painted = pictureOf(kitOf(id, quality));
    EXPECT_EQ(painted, expected);
    EXPECT_GT(pixelsOf(painted, chestSquare(), QColor(0x2E, 0x7D, 0x32)), 50);
    // Another quaternary colour, the same crest JSON: the crest follows the palette.
    const QImage recoloured = pictureOf(kitOf(team("#6A1B9A"), quality));
    EXPECT_EQ(pixelsOf(recoloured, chestSquare(), QColor(0x2E, 0x7D, 0x32)), 0);
    EXPECT_GT(pixelsOf(recoloured, chestSquare(), QColor(0x6A, 0x1B, 0x9A)), 50);
  }
}

TEST_F(CrestKitSource, ATeamWithoutADesignedCrestKeepsTheMonogram) {
  const TeamIdentity logoTeam = team("#2E7D32", "logo");
  const QImage withHook = pictureOf(kitOf(logoTeam));
  setKitCrestPainter({});
  // Without the crest painter a designed crest falls back to the lettering too.
  EXPECT_EQ(withHook, pictureOf(kitOf(logoTeam)));
  EXPECT_EQ(withHook, pictureOf(kitOf(team())));
  EXPECT_EQ(pixelsOf(withHook, chestSquare(), QColor(0x2E, 0x7D, 0x32)), 0);
}

TEST_F(CrestKitSource, EveryKitViewDrawsTheDesignedCrest) {
  struct View {
    const char* name;
    QImage (*paint)(const TeamIdentity&);
  };
  const View views[] = {
      {"figure",
       [](const TeamIdentity& id) {
         const KitPainter k = kitOf(id);
         const KitFigurePainter f{k.rendition, resolveKitFigureColors(id, k.rendition), k.logos, k.monogram,
                                  KitSide::front, std::nullopt, std::nullopt, k.crest};
         return picture(QSize(192, 400), [&](QPainter& p) { f.paint(p, QSizeF(192, 400)); });
       }},
      {"recorded picture",
       [](const TeamIdentity& id) {
         const KitPainter k = kitOf(id, KitQuality::shaded);
         const KitPictureKey key{k.rendition, k.logos, k.monogram, k.quality, k.fontFamily, KitSide::front, k.crest};
         return picture(kBox, [&](QPainter& p) { KitPictureCache::instance().replay(p, key, QRectF(QPointF(), kBox)); });
       }},
      {"medium swatch", [](const TeamIdentity& id) { return KitSwatch(id, KitSwatchSize::m).grab().toImage(); }},
      {"large swatch", [](const TeamIdentity& id) { return KitSwatch(id, KitSwatchSize::l).grab().toImage(); }},
  };
  for (const View& view : views) {
    const QImage designed = view.paint(team());
    const QImage monogram = view.paint(team("#2E7D32", "logo"));
    EXPECT_NE(designed, monogram) << view.name;
    // Only the crest carries the quaternary colour.
    EXPECT_GT(pixelsOf(designed, designed.rect(), QColor(0x2E, 0x7D, 0x32)), 0) << view.name;
    EXPECT_EQ(pixelsOf(monogram, monogram.rect(), QColor(0x2E, 0x7D, 0x32)), 0) << view.name;
  }
}

TEST_F(CrestKitSource, RecordedPicturesOfTheSameCrestInOtherColoursDiffer) {
  KitPictureCache& cache = KitPictureCache::instance();
  auto keyOf = [](const TeamIdentity& id) {
    const KitPainter k = kitOf(id);
    return KitPictureKey{k.rendition, k.logos, k.monogram, k.quality, k.fontFamily, KitSide::front, k.crest};
  };
  const TeamIdentity green = team(), purple = team("#6A1B9A");
  ASSERT_EQ(green.crest().toJson(), purple.crest().toJson());
  const KitPictureKey a = keyOf(green), b = keyOf(purple);
  // The kit body wears none of the quaternary colour, so only the crest tells them apart.
  ASSERT_EQ(a.rendition, b.rendition);
  EXPECT_FALSE(a == b);
  const auto first = cache.pictureFor(a);
  EXPECT_NE(cache.pictureFor(b), first);
  EXPECT_EQ(cache.pictureFor(keyOf(team())), first);
  EXPECT_EQ(cache.recordings(), 2);
}

TEST_F(CrestKitSource, KitsWithCrestsMatchTheStoredPicture) {
  // Flat and shaded, and a team without a designed crest beside them.
  const QList<KitPainter> kits = {kitOf(team()), kitOf(team(), KitQuality::shaded), kitOf(team("#6A1B9A")),
                                  kitOf(team("#2E7D32", "logo"), KitQuality::shaded)};
  const QSize cell(192, 240);
  const QImage sheet = picture(QSize(4 * (cell.width() + 8) + 8, cell.height() + 16), [&](QPainter& p) {
    p.fillRect(QRect(0, 0, 4 * (cell.width() + 8) + 8, cell.height() + 16), QColor(0x80, 0x86, 0x8C));
    for (int i = 0; i < kits.size(); ++i) {
      p.save();
      p.translate(8 + i * (cell.width() + 8), 8);
      kits[i].paint(p, QSizeF(cell));
      p.restore();
    }
  });
  const QString diff = test::compareWithGoldenIn(kGolden, sheet, QStringLiteral("kit_crests"));
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

}  // namespace
}  // namespace qor
