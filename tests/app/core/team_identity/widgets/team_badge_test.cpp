/*
 * Renders team badges into images and judges them by counting pixels near a given colour, which
 * leaves room for smooth edges and font differences. A badge is built either from an identity,
 * with optional logo bytes, or from a team id that is looked up in TeamBadgeCache. That cache is
 * one shared instance, so the tests that use it reset it before and after and fill the fake
 * backend's table before they build a badge.
 */
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TeamIdentity identityOf(const QJsonObject& json, const QString& name = QStringLiteral("Quorum Dynamo"),
                        std::optional<QString> tag = QStringLiteral("QD")) {
  return TeamIdentity::fromJson(json, name, {.tag = tag});
}

QJsonObject colours(QJsonObject c) {
  return QJsonObject{{"colors", c}};
}

// DrawChildren without DrawWindowBackground keeps the widget's background out of the picture, so
// pixels that the badge does not paint stay transparent and the corner checks work.
QImage shot(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  w.render(&img, {}, {}, QWidget::DrawChildren);
  return img;
}

// Counts nearly opaque pixels whose red, green and blue each differ from c by less than the
// tolerance. With 24, a red of 16 matches 0 to 39. The alpha test leaves out the half-covered
// pixels of a cut edge.
int countNear(const QImage& img, QColor c, int tolerance = 24) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (p.alpha() > 230 && std::abs(p.red() - c.red()) < tolerance && std::abs(p.green() - c.green()) < tolerance &&
          std::abs(p.blue() - c.blue()) < tolerance)
        ++n;
    }
  return n;
}

// PNG is lossless, so the exact colour checks on the decoded logo hold.
QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(TeamBadge, RingColourIsTheAccentElseTheSecondaryElseTheThemePrimary) {
  const struct {
    QJsonObject colors;
    QColor expected;
  } cases[] = {
      {{{"primary", "#102030"}, {"accent", "#00FF00"}, {"secondary", "#0000FF"}}, QColor(0, 255, 0)},
      {{{"primary", "#102030"}, {"secondary", "#0000FF"}}, QColor(0, 0, 255)},
      // An accent that does not parse does not fall back to the secondary.
      {{{"primary", "#102030"}, {"accent", "green"}, {"secondary", "#0000FF"}}, QorColors::primary()},
      {{{"primary", "#102030"}}, QorColors::primary()},
  };
  // ringColour is asked directly, without building a widget.
  for (const auto& c : cases) EXPECT_EQ(TeamBadge::ringColour(identityOf(colours(c.colors))), c.expected);
}

TEST(TeamBadge, ALogoTeamWithoutALogoShowsItsMonogramCutToItsShape) {
  TeamBadge badge(identityOf(colours({{"primary", "#102030"}, {"accent", "#00FF00"}})), TeamBadgeSize::s);
  // A circle 24 across covers about 450 pixels; the limits below are far lower, since the ring and
  // the letters share that area.
  EXPECT_EQ(badge.size(), QSize(24, 24));
  const QImage img = shot(badge);
  // Cut to a circle: the corners stay clear, the middle is the primary
  // colour with the monogram in white over it.
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_GT(countNear(img, QColor(0x10, 0x20, 0x30)), 150);
  // Thin letters are mostly blended with the colour behind them, hence the wider tolerance; the
  // same goes for the ring.
  EXPECT_GT(countNear(img, Qt::white, 60), 3);
  EXPECT_GT(countNear(img, QColor(0, 255, 0), 80), 10);
}

TEST(TeamBadge, APickedLogoCoversTheSquareKeepingItsAspect) {
  // 200 x 100: red, a blue middle band 40 wide, red again.
  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  // The temporary painter is gone at the end of this statement, so the picture is finished before
  // png() encodes it.
  QPainter(&wide).fillRect(80, 0, 40, 100, Qt::blue);
  TeamBadge badge(identityOf(colours({{"primary", "#102030"}})), TeamBadgeSize::l, png(wide));
  const QImage& logo = badge.logo();
  ASSERT_EQ(logo.size(), QSize(72, 72));
  // Scaled to 144 x 72 and cut to the middle: the band is 28.8 px wide in the centre.
  EXPECT_EQ(logo.pixelColor(36, 36), QColor(Qt::blue));
  EXPECT_EQ(logo.pixelColor(5, 36), QColor(Qt::red));
  EXPECT_EQ(logo.pixelColor(66, 36), QColor(Qt::red));
  // Bytes that are no picture show the monogram view.
  TeamBadge broken(identityOf(colours({{"primary", "#102030"}})), TeamBadgeSize::l, QByteArray("not a png"));
  EXPECT_TRUE(broken.logo().isNull());
}

TEST(TeamBadge, ADesignedCrestIsDrawnAndThePickedLogoIgnored) {
  // Red occurs in neither the team colours nor the crest, so a single red pixel would mean that
  // the logo was drawn.
  QImage red(64, 64, QImage::Format_RGB32);
  red.fill(Qt::red);
  QJsonObject json = colours({{"primary", "#102030"}, {"accent", "#FFD000"}});
  json.insert("crest", QJsonObject{{"mode", "designed"}, {"shape", "square"}, {"emblem", "wheel"}});
  TeamBadge badge(identityOf(json), TeamBadgeSize::l, png(red));
  const QImage img = shot(badge);
  EXPECT_EQ(countNear(img, Qt::red), 0);
  EXPECT_GT(countNear(img, QColor(0xFF, 0xD0, 0x00)), 200);  // the wheel in the accent
  // A square crest fills its corners, which a cut badge would leave clear.
  EXPECT_GT(qAlpha(img.pixel(3, 3)), 200);
}

TEST(TeamBadge, BadgesAreCutToTheirShape) {
  const QPainterPath hex = teamBadgePath(TeamBadgeShape::hex, {40, 40});
  // The corner of the box lies outside the hexagon, while the middle of its top edge lies inside.
  EXPECT_FALSE(hex.contains(QPointF(2, 2)));
  EXPECT_TRUE(hex.contains(QPointF(20, 2)));
}

class TeamBadgeOnTheCacheTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // Drops what an earlier test loaded, so that each test begins with an empty cache.
    TeamBadgeCache::instance().resetForTesting();
  }
  void TearDown() override {
    // Reset before the base fixture takes its backend down, the reverse of the order in SetUp.
    TeamBadgeCache::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
};

TEST_F(TeamBadgeOnTheCacheTest, ABadgeOfATeamIdRepaintsWhenTheCacheReloads) {
  // The row must be in place before the badge is built, because building it already starts the
  // load.
  backend.setTable(QStringLiteral("team_badges"),
                   QJsonArray{QJsonObject{{"id", "t1"},
                                          {"name", "Quorum Dynamo"},
                                          {"tag", "QD"},
                                          {"logo_url", QJsonValue::Null},
                                          {"card_design", colours({{"primary", "#102030"}})}}});
  TeamBadge byId(QStringLiteral("t1"), TeamBadgeSize::m, QStringLiteral("Quorum Dynamo"));
  // The control: it holds a fixed identity and must not follow the cache.
  TeamBadge given(identityOf(colours({{"primary", "#102030"}})), TeamBadgeSize::m);
  // The badge asked the cache to load without waiting; let it finish.
  run(TeamBadgeCache::instance().ensureLoaded());
  EXPECT_EQ(byId.identity().primaryHex(), QStringLiteral("#102030"));
  EXPECT_GT(countNear(shot(byId), QColor(0x10, 0x20, 0x30)), 400);

  backend.setTable(QStringLiteral("team_badges"),
                   QJsonArray{QJsonObject{{"id", "t1"},
                                          {"name", "Quorum Dynamo"},
                                          {"tag", "QD"},
                                          {"logo_url", QJsonValue::Null},
                                          {"card_design", colours({{"primary", "#C01020"}})}}});
  // The same widget must pick up the new colour from the refresh, without being built again.
  run(TeamBadgeCache::instance().refresh());
  EXPECT_GT(countNear(shot(byId), QColor(0xC0, 0x10, 0x20)), 400);
  // None of the new red here shows that the change reached byId through its team id.
  EXPECT_EQ(countNear(shot(given), QColor(0xC0, 0x10, 0x20)), 0);
}

TEST_F(TeamBadgeOnTheCacheTest, AnUnknownTeamShowsTheMonogramOfItsFallbackName) {
  // No row exists for this id, so the name given here supplies both the monogram, one initial from
  // each of the three words, and the accessible name.
  TeamBadge badge(QStringLiteral("ghost"), TeamBadgeSize::s, QStringLiteral("Velo Club Nord"));
  EXPECT_EQ(badge.identity().monogram(), QStringLiteral("VCN"));
  EXPECT_EQ(badge.accessibleName(), QStringLiteral("Velo Club Nord"));
}

}  // namespace
}  // namespace qor::test
