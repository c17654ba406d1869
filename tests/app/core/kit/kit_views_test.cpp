#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_hero.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/kit/kit_live.h"
#include "app/core/kit/kit_swatch.h"
#include "app/core/kit/not_drawn_badge.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

TeamIdentity zwiftTeam(const char* id, bool confirmed = false) {
  QJsonObject kit{{"source", "zwift"}, {"zwift_kit_id", id}, {"confirmed_in_game", confirmed}};
  return TeamIdentity::fromJson(QJsonObject{{"kit", kit}}, QStringLiteral("Ridge Riders"), QStringLiteral("RR"));
}

class KitViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZwiftKitCatalog::instance().resetForTesting();
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
  }
  void TearDown() override { setKitImageLoader({}); }
};

TEST_F(KitViewsTest, UndrawnZwiftKitsShowTheBadgeOnlyOnLargeSwatches) {
  KitSwatch large(zwiftTeam("mystery-kit"), KitSwatchSize::l);
  KitSwatch medium(zwiftTeam("mystery-kit"), KitSwatchSize::m);
  KitSwatch drawn(zwiftTeam("basic-orange"), KitSwatchSize::l);
  auto badgeShown = [](QWidget& w) {
    auto* badge = w.findChild<NotDrawnBadge*>();
    return badge && !badge->isHidden();
  };
  EXPECT_TRUE(badgeShown(large));
  EXPECT_FALSE(badgeShown(medium));
  EXPECT_FALSE(badgeShown(drawn));
  EXPECT_EQ(large.size(), QSize(96, 120));
  EXPECT_EQ(medium.size(), QSize(40, 50));
  EXPECT_EQ(large.accessibleName(), QStringLiteral("Ridge Riders kit"));
  KitSwatch unnamed(TeamIdentity::fromJson({}, QString()), KitSwatchSize::s);
  EXPECT_EQ(unnamed.accessibleName(), QStringLiteral("Team kit"));
}

TEST_F(KitViewsTest, LiveViewLoadsEachSponsorImageOnceAndOnlyFromTeamAssets) {
  QStringList loads;
  setKitImageLoader([&](QString url) -> QCoro::Task<std::optional<QImage>> {
    loads.append(url);
    co_return test::testSponsorLogo();
  });
  const QString url = teamAssetsPrefix() + QStringLiteral("t/sponsor/1700000000000.png");
  KitLiveSettings s;
  s.rendition = test::classicRendition(KitTemplate::solid);
  s.sponsors = {KitSponsor(QStringLiteral("Vela"), {KitSponsorZone::chest}, KitSponsorKind::logo, url),
                KitSponsor(QStringLiteral("Far"), {KitSponsorZone::back}, KitSponsorKind::logo,
                           QStringLiteral("https://evil.test/storage/v1/object/public/team-assets/t/x.png"))};
  KitLive live(s);
  ASSERT_TRUE(test::waitUntil([&] { return live.sponsorImageKeys().size() == 1; }));
  EXPECT_EQ(loads, QStringList{url});  // the foreign address is never asked for
  KitLiveSettings renamed = s;
  renamed.sponsors[0] = KitSponsor(QStringLiteral("Vela Two"), {KitSponsorZone::chest}, KitSponsorKind::logo, url);
  live.setSettings(renamed);
  QCoreApplication::processEvents();
  EXPECT_EQ(live.sponsorImageKeys(), QStringList{url});
  EXPECT_EQ(loads.size(), 1);
  KitLiveSettings moved = renamed;
  moved.sponsors[0] = moved.sponsors[0].withLogoUrl(url + QStringLiteral("?v=2"));
  live.setSettings(moved);
  EXPECT_EQ(live.sponsorImageKeys(), QStringList{url + QStringLiteral("?v=2")});
  EXPECT_EQ(loads.size(), 2);
}

TEST_F(KitViewsTest, HeroTurnsShowsTheFigureWhenThereIsRoomAndConfirmsZwiftKits) {
  KitHero hero(zwiftTeam("basic-orange", true), KitHero::Options{std::nullopt, true, true, true, KitSide::front});
  hero.resize(159, 600);
  hero.show();
  ASSERT_EQ(hero.width(), 159) << hero.minimumSizeHint().width();
  auto* box = hero.findChild<QWidget*>(QStringLiteral("kit-hero-box"));
  EXPECT_NEAR(double(box->width()) / box->height(), 0.8, 0.02);
  hero.resize(160, 600);
  EXPECT_NEAR(double(box->width()) / box->height(), 0.48, 0.02);
  EXPECT_EQ(hero.kitName(), QStringLiteral("Basic Orange"));
  EXPECT_FALSE(hero.findChild<QLabel*>(QStringLiteral("kit-hero-confirmed"))->isHidden());
  EXPECT_EQ(box->accessibleName(), QStringLiteral("Ridge Riders kit, front"));
  hero.findChild<QPushButton*>(QStringLiteral("kit-hero-back"))->click();
  EXPECT_EQ(hero.shownSide(), KitSide::back);
  hero.turn();
  EXPECT_EQ(hero.shownSide(), KitSide::front);

  KitHero preview(zwiftTeam("basic-orange", true),
                  KitHero::Options{ZwiftKitCatalog::instance().byId(QStringLiteral("mystery-kit")), true, false});
  EXPECT_TRUE(preview.findChild<QLabel*>(QStringLiteral("kit-hero-confirmed"))->isHidden());
  EXPECT_FALSE(preview.findChild<NotDrawnBadge*>()->isHidden());
  KitHero unknown(zwiftTeam("nope"), KitHero::Options{});
  EXPECT_EQ(unknown.kitName(), QStringLiteral("Zwift kit nope"));
}

}  // namespace
}  // namespace qor
