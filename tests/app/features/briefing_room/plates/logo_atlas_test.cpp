#include "app/features/briefing_room/scene/logo_atlas.h"

#include "app/core/team_identity/team_identity.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

QList<LogoSlotRef> slotsOf(int n, double aspect = 1) {
  QList<LogoSlotRef> out;
  for (int i = 0; i < n; ++i) {
    LogoSlotRef s;
    s.id = QStringLiteral("s%1").arg(i);
    s.aspect = aspect;
    out << s;
  }
  return out;
}

TeamIdentity withSponsors(const QStringList& sponsors) {
  QJsonObject json{{"colors", QJsonObject{{"primary", "#1D3557"}, {"secondary", "#F1FAEE"}, {"accent", "#E63946"}}},
                   {"crest", QJsonObject{{"mode", "designed"}, {"shape", "shield"}}}};
  json.insert("sponsors", QJsonArray::fromStringList(sponsors));
  return TeamIdentity::fromJson(json, "Velo Club Nord");
}

bool cellIsEmpty(const QImage& atlas, QRect cell) {
  for (int y = cell.top(); y <= cell.bottom(); y += 4)
    for (int x = cell.left(); x <= cell.right(); x += 4)
      if (qAlpha(atlas.pixel(x, y)) != 0) return false;
  return true;
}

TEST(LogoAtlasTest, GridHoldsFourCellsARowOf256Pixels) {
  struct Case {
    int slots, cols, rows;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{3, 3, 1}, Case{4, 4, 1}, Case{5, 4, 2}, Case{15, 4, 4}}) {
    const LogoAtlasGrid grid = LogoAtlasGrid::of(c.slots);
    EXPECT_EQ(grid.cols, c.cols) << c.slots;
    EXPECT_EQ(grid.rows, c.rows) << c.slots;
  }
  const LogoAtlasGrid five = LogoAtlasGrid::of(5);
  EXPECT_EQ(five.pixelSize(), QSize(1024, 512));
  EXPECT_EQ(five.cell(4), QRect(0, 256, 256, 256));
  EXPECT_EQ(five.cell(3), QRect(768, 0, 256, 256));
}

TEST(LogoAtlasTest, EverySlotPaintsItsOwnCellAndTheRestStayClear) {
  const TeamIdentity team = withSponsors({"Nordbank"});
  const QImage one = test::run(buildLogoAtlas(slotsOf(1), team, "DejaVu Sans", QImage()));
  EXPECT_EQ(one.size(), QSize(256, 256));

  const QImage five = paintLogoAtlas(slotsOf(5), team, "DejaVu Sans", QImage());
  ASSERT_EQ(five.size(), QSize(1024, 512));
  const LogoAtlasGrid grid = LogoAtlasGrid::of(5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(cellIsEmpty(five, grid.cell(i))) << i;
  for (int i = 5; i < 8; ++i) EXPECT_TRUE(cellIsEmpty(five, grid.cell(i))) << i;
}

TEST(LogoAtlasTest, AWideSlotIsSqueezedIntoItsCell) {
  // A 512 x 256 composition pressed into 256 x 256: the product mark, centred
  // in the wide box, lands in the middle of the cell and stays inside it.
  const TeamIdentity plain = TeamIdentity::fallback("Plain");
  QList<LogoSlotRef> wide = slotsOf(2, 2.0);
  const QImage atlas = paintLogoAtlas(wide, plain, "DejaVu Sans", QImage());
  ASSERT_EQ(atlas.size(), QSize(512, 256));
  EXPECT_GT(qAlpha(atlas.pixel(128, 155)), 0);  // the dot under the apex: 40 units of 0.67 px below the centre
  EXPECT_TRUE(cellIsEmpty(atlas, QRect(0, 0, 20, 256)));
  EXPECT_FALSE(cellIsEmpty(atlas, QRect(256, 0, 256, 256)));
}

TEST(LogoAtlasTest, SlotsResolveToSponsorsCrestOrTheProductMark) {
  const TeamIdentity two = withSponsors({" Nordbank ", "", "Alpen Milch"});
  const TeamIdentity four = withSponsors({"A", "B", "C", "D"});
  const TeamIdentity none = TeamIdentity::fallback("Plain");
  struct Case {
    const char* why;
    QString source;
    const TeamIdentity* team;
    MerchArt art;
  };
  const Case cases[] = {
      {"sponsor 3 of two", "sponsor:3", &two, SponsorArt{{"Nordbank"}}},
      {"sponsor 2", "sponsor:2", &two, SponsorArt{{"Alpen Milch"}}},
      {"sponsor of no number", "sponsor:x", &two, SponsorArt{{"Nordbank"}}},
      {"sponsors, first three", "sponsors", &four, SponsorArt{{"A", "B", "C"}}},
      {"crest with a saved crest", "crest", &two, MerchCrestArt{}},
      {"plain team, no sponsors", "sponsors", &none, QorMarkArt{}},
      {"plain team crest", "crest", &none, QorMarkArt{}},
  };
  for (const Case& c : cases) {
    LogoSlotRef slot;
    slot.id = "x";
    slot.source = c.source;
    EXPECT_TRUE(resolveSlot(slot, *c.team) == c.art) << c.why;
  }
  EXPECT_FALSE(hasCrest(none));
}

// The inked share of a rectangle of the image.
double inked(const QImage& image, QRectF area) {
  int on = 0, all = 0;
  for (int y = int(area.top()); y < int(area.bottom()); ++y)
    for (int x = int(area.left()); x < int(area.right()); ++x, ++all) on += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return all ? double(on) / all : 0;
}

// How many rows hold any ink.
int inkedRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(LogoAtlasTest, WordmarksStackInSquareBoxesAndSitSideBySideInWideOnes) {
  const TeamIdentity team = withSponsors({});
  const MerchInk ink{QColor(Qt::black), QColor(Qt::black)};
  const auto paint = [&](QSize size, const QStringList& names) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintWordmarks(p, QRectF(QPointF(0, 0), size), names, ink, "DejaVu Sans");
    return image;
  };
  // Square, two names: one above the other, so both halves of the height hold ink.
  const QImage square = paint({200, 200}, {"NORD", "ALPS"});
  EXPECT_GT(inked(square, {0, 0, 200, 90}), 0.02);
  EXPECT_GT(inked(square, {0, 110, 200, 90}), 0.02);
  // Wide, two names: next to each other, each half of the width inked.
  const QImage wide = paint({600, 100}, {"NORD", "ALPS"});
  EXPECT_GT(inked(wide, {0, 0, 280, 100}), 0.02);
  EXPECT_GT(inked(wide, {320, 0, 280, 100}), 0.02);
  // One name never stacks: a square holds it on one line around the middle.
  const QImage one = paint({200, 200}, {"NORDBANK"});
  EXPECT_EQ(inked(one, {0, 0, 200, 40}), 0);
  EXPECT_GT(inked(one, {0, 80, 200, 40}), 0.02);
  // A two-word name in a box of about its width gets a line a word, far
  // larger than one line; in a wide, low box it stays on one line.
  EXPECT_GT(inkedRows(paint({160, 120}, {"ALPEN MILCH"})), 40);
  EXPECT_LT(inkedRows(paint({600, 60}, {"ALPEN MILCH"})), 35);
}

TEST(LogoAtlasTest, InkFollowsTheToneAndLiftsDarkColours) {
  const TeamIdentity team = withSponsors({});
  const MerchInk light = inkFor("light", team);
  EXPECT_EQ(light.main, team.primaryColor());
  EXPECT_EQ(light.second, team.accentColor());  // the accent is darker than 0.7

  QJsonObject bright{{"colors", QJsonObject{{"primary", "#1D3557"}, {"secondary", "#223344"}, {"accent", "#F0F0F0"}}}};
  const TeamIdentity pale = TeamIdentity::fromJson(bright, "Pale");
  EXPECT_EQ(inkFor("light", pale).second, pale.secondaryColor());

  const MerchInk dark = inkFor("dark", team);
  EXPECT_NEAR(dark.second.alphaF(), 0.78, 0.01);
  EXPECT_EQ(luminous(QColor(Qt::white)), QColor(Qt::white));
  const QColor lifted = luminous(QColor(0, 0, 0));
  EXPECT_NEAR(lifted.redF(), 0.35, 0.01);
}

}  // namespace
}  // namespace qor
