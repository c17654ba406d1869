/*
 * Exercises the swatch, live and hero widgets on teams built from JSON, with the Zwift catalog
 * reloaded for each test. The live view gets a fake image loader that records the addresses it is
 * asked for. The hero's turn tests put a virtual clock and a fixed motion setting in place before
 * the widget is built, then advance time by hand and send mouse events straight to its box, so
 * fades and swipe speeds don't depend on real time.
 */
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/kit/kit_live.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/kit/not_drawn_badge.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "lib/base/virtual_clock.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The id need not be in the catalog: "nope" still makes a team, and the hero then builds a name
// from the id.
TeamIdentity zwiftTeam(const char* id, bool confirmed = false) {
  QJsonObject kit{{"source", "zwift"}, {"zwift_kit_id", id}, {"confirmed_in_game", confirmed}};
  return TeamIdentity::fromJson(QJsonObject{{"kit", kit}}, QStringLiteral("Ridge Riders"), {.tag = QStringLiteral("RR")});
}

class KitViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset first, so that the catalog is loaded anew for each test and nothing carries over from
    // the one before.
    ZwiftKitCatalog::instance().resetForTesting();
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
  }
  // The loader set by a test captures that test's locals by reference, so it must not stay
  // installed once the test is over.
  void TearDown() override { setKitImageLoader({}); }
};

TEST_F(KitViewsTest, UndrawnZwiftKitsShowTheBadgeOnlyOnLargeSwatches) {
  KitSwatch large(zwiftTeam("mystery-kit"), KitSwatchSize::l);
  KitSwatch medium(zwiftTeam("mystery-kit"), KitSwatchSize::m);
  KitSwatch drawn(zwiftTeam("basic-orange"), KitSwatchSize::l);
  // A missing badge and a hidden one both count as not shown. It asks isHidden() because the
  // swatches are never shown, and isVisible() would be false for any child of theirs.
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
  // Takes the address by value, so the coroutine keeps its own copy. It never suspends, so a load
  // is finished as soon as it has run.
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
  // Two logo sponsors but one key: the second address is outside the team assets. The assertion
  // stops the test here because the later counts build on this first load.
  ASSERT_TRUE(test::waitUntil([&] { return live.sponsorImageKeys().size() == 1; }));
  EXPECT_EQ(loads, QStringList{url});  // the foreign address is never asked for
  KitLiveSettings renamed = s;
  // Only the name changes. Images are keyed by address, so the view must keep the one it has.
  renamed.sponsors[0] = KitSponsor(QStringLiteral("Vela Two"), {KitSponsorZone::chest}, KitSponsorKind::logo, url);
  live.setSettings(renamed);
  // Gives a wrongly queued reload the chance to run before the loads are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(live.sponsorImageKeys(), QStringList{url});
  EXPECT_EQ(loads.size(), 1);
  KitLiveSettings moved = renamed;
  // A different query makes a different key: the old image is dropped and the new one fetched,
  // with no wait before the check.
  moved.sponsors[0] = moved.sponsors[0].withLogoUrl(url + QStringLiteral("?v=2"));
  live.setSettings(moved);
  EXPECT_EQ(live.sponsorImageKeys(), QStringList{url + QStringLiteral("?v=2")});
  EXPECT_EQ(loads.size(), 2);
}

TEST_F(KitViewsTest, HeroTurnsShowsTheFigureWhenThereIsRoomAndConfirmsZwiftKits) {
  KitHero hero(zwiftTeam("basic-orange", true), KitHero::Options{std::nullopt, true, true, true, KitSide::front});
  hero.resize(159, 600);
  hero.show();
  // Qt won't shrink a widget below its minimum size. Were the hero wider than 159 here, the next
  // check would miss the narrow layout, so the width is confirmed first.
  ASSERT_EQ(hero.width(), 159) << hero.minimumSizeHint().width();
  auto* box = hero.findChild<QWidget*>(QStringLiteral("kit-hero-box"));
  EXPECT_NEAR(double(box->width()) / box->height(), 0.8, 0.02);
  hero.resize(160, 600);
  // A single pixel more switches the box from the 0.8 shape to the taller 0.48 one. The tolerance
  // absorbs rounding to whole pixels.
  EXPECT_NEAR(double(box->width()) / box->height(), 0.48, 0.02);
  EXPECT_EQ(hero.kitName(), QStringLiteral("Basic Orange"));
  // A verified badge of 16 px, 4 px before the text, and no check character.
  auto* confirmed = hero.findChild<QLabel*>(QStringLiteral("kit-hero-confirmed"));
  auto* verified = hero.findChild<QWidget*>(QStringLiteral("kit-hero-verified"));
  EXPECT_FALSE(confirmed->isHidden());
  EXPECT_TRUE(confirmed->text().startsWith(QStringLiteral("Matches our Zwift kit \u00b7 "))) << confirmed->text().toStdString();
  ASSERT_NE(verified, nullptr);
  EXPECT_TRUE(verified->isVisible());
  EXPECT_EQ(verified->size(), QSize(16, 16));
  // QRect::right() is the last pixel inside, hence the extra 1: a badge over pixels 0 to 15 and
  // text from 20 give 20 - 15 - 1 = 4.
  EXPECT_EQ(confirmed->geometry().left() - verified->geometry().right() - 1, 4);
  EXPECT_EQ(box->accessibleName(), QStringLiteral("Ridge Riders kit, front"));
  hero.findChild<QPushButton*>(QStringLiteral("kit-hero-back"))->click();
  EXPECT_EQ(hero.shownSide(), KitSide::back);
  hero.turn();
  EXPECT_EQ(hero.shownSide(), KitSide::front);

  // The team confirmed its own kit, but the hero is given another one to show, so the confirmation
  // must disappear along with its row.
  KitHero preview(zwiftTeam("basic-orange", true),
                  KitHero::Options{ZwiftKitCatalog::instance().byId(QStringLiteral("mystery-kit")), true, false});
  EXPECT_TRUE(preview.findChild<QLabel*>(QStringLiteral("kit-hero-confirmed"))->isHidden());
  EXPECT_TRUE(preview.findChild<QWidget*>(QStringLiteral("kit-hero-confirmed-row"))->isHidden());
  EXPECT_FALSE(preview.findChild<NotDrawnBadge*>()->isHidden());
  KitHero unknown(zwiftTeam("nope"), KitHero::Options{});
  EXPECT_EQ(unknown.kitName(), QStringLiteral("Zwift kit nope"));
}

// The turn of a hero on virtual time: the cross-fade, its end, reduce motion and swipes.
class KitHeroTurnTest : public KitViewsTest {
 protected:
  // The order matters: the catalog and the clock must be ready before the hero is built. Reduce
  // motion is forced off so that the machine's own setting can't make turns instant.
  void SetUp() override {
    KitViewsTest::SetUp();
    clock.install();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    hero = std::make_unique<KitHero>(zwiftTeam("basic-orange"), KitHero::Options{});
    hero->resize(360, 600);
    hero->show();
    box = hero->findChild<QWidget*>(QStringLiteral("kit-hero-box"));
  }
  void TearDown() override {
    // The hero goes first, while the clock and the motion override it was built under are still in
    // place. A test that already reset it does no harm.
    hero.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    KitViewsTest::TearDown();
  }
  // The opacity effect exists only during a fade, so a side without one counts as fully opaque.
  double incomingOpacity(KitSide side) const {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(hero->sideView(side)->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
  }
  bool visible(KitSide side) const { return !hero->sideView(side)->isHidden(); }
  // A left-button drag over the box: (milliseconds after the previous point, x) per point.
  void drag(std::vector<std::pair<int, int>> points) {
    auto send = [&](QEvent::Type type, int x) {
      const QPointF local(x, 100);
      QMouseEvent e(type, local, box->mapToGlobal(local), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &e);
    };
    for (size_t i = 0; i < points.size(); ++i) {
      // Time moves before the event is sent, so each event arrives at its own virtual moment and
      // the speed follows from the points alone.
      clock.advance(std::chrono::milliseconds(points[i].first));
      // The first point presses and the last releases, so two points make a click without any
      // move.
      const QEvent::Type type = i == 0                   ? QEvent::MouseButtonPress
                                : i + 1 == points.size() ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
      send(type, points[i].second);
    }
    // Runs past the end of a turn the release may have started, so the caller sees a settled hero.
    clock.advance(std::chrono::milliseconds(KitHero::kTurnDuration) + std::chrono::milliseconds(20));
  }

  VirtualClock clock;
  std::unique_ptr<KitHero> hero;
  // Owned by the hero, so it dangles once the hero is reset.
  QWidget* box = nullptr;
};

TEST_F(KitHeroTurnTest, ATurnCrossFadesTheIncomingSideOverTheOutgoingOneIn300ms) {
  ASSERT_NE(hero->sideView(KitSide::back), nullptr) << "a turnable hero keeps a view of each side";
  EXPECT_TRUE(visible(KitSide::front));
  EXPECT_FALSE(visible(KitSide::back));
  ASSERT_NE(hero->flatView(KitSide::back), nullptr);
  EXPECT_EQ(hero->flatView(KitSide::back)->settings().side, KitSide::back);

  hero->turn();
  EXPECT_TRUE(hero->isTurning());
  EXPECT_TRUE(FrameTicker::instance().isTicking());
  // 144 of 300 ms is 0.48 of the fade. The tolerance of 0.06 equals 18 ms, to allow for frame
  // steps.
  clock.advance(std::chrono::milliseconds(144));
  EXPECT_TRUE(visible(KitSide::front));
  EXPECT_TRUE(visible(KitSide::back));
  EXPECT_NEAR(incomingOpacity(KitSide::back), 0.48, 0.06);
  EXPECT_EQ(hero->sideView(KitSide::front)->graphicsEffect(), nullptr) << "the outgoing side stays whole below";
  // Qt stacks sibling widgets in child order, so the later index is the one drawn above.
  EXPECT_GT(box->children().indexOf(hero->sideView(KitSide::back)),
            box->children().indexOf(hero->sideView(KitSide::front)))
      << "the incoming side is on top";

  // 144 + 160 = 304 ms, just past the end: the old side is hidden, the effect removed and no timer
  // left.
  clock.advance(std::chrono::milliseconds(160));
  EXPECT_FALSE(hero->isTurning());
  EXPECT_FALSE(visible(KitSide::front));
  EXPECT_TRUE(visible(KitSide::back));
  EXPECT_EQ(hero->sideView(KitSide::back)->graphicsEffect(), nullptr);
  EXPECT_EQ(clock.pendingTimers(), 0);
  EXPECT_EQ(box->accessibleName(), QStringLiteral("Ridge Riders kit, back"));

  // Turning back halfway starts from what is shown, and the hero going midway stops its frames.
  hero->turn();
  // After 96 ms the front has reached 96 / 300 = 0.32, so turning again resumes the back at 1 -
  // 0.32 = 0.68.
  clock.advance(std::chrono::milliseconds(96));
  hero->turn();
  EXPECT_NEAR(incomingOpacity(KitSide::back), 0.68, 0.06);
  hero.reset();
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
}

TEST_F(KitHeroTurnTest, UnderReduceMotionATurnIsInstant) {
  // Set after the hero was built, so the setting has to be read when the turn starts. The clock
  // isn't advanced before the checks, as nothing may be left to animate.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  hero->findChild<QPushButton*>(QStringLiteral("kit-hero-back"))->click();
  EXPECT_FALSE(hero->isTurning());
  EXPECT_FALSE(visible(KitSide::front));
  EXPECT_TRUE(visible(KitSide::back));
  EXPECT_EQ(hero->sideView(KitSide::back)->graphicsEffect(), nullptr);
  EXPECT_FALSE(FrameTicker::instance().isTicking());
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(KitHeroTurnTest, AFastHorizontalSwipeTurnsTheKit) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> points;
    KitSide after;
  };
  // The left swipe covers 80 px in 48 ms, about 1,670 px/s, and the right one 60 px in 32 ms. Both
  // end on the back, as there are only two sides. In the held case the 300 ms pause cancels the
  // earlier speed.
  const Case cases[] = {
      {"fast to the left", {{0, 200}, {16, 170}, {16, 140}, {16, 120}}, KitSide::back},
      {"fast to the right", {{0, 100}, {16, 130}, {16, 160}}, KitSide::back},
      // 40 px over two seconds: 20 px/s.
      {"slow", {{0, 100}, {500, 110}, {500, 120}, {500, 130}, {500, 140}}, KitSide::front},
      {"fast, then held still before letting go", {{0, 200}, {16, 150}, {16, 100}, {300, 100}}, KitSide::front},
      {"a click", {{0, 100}, {50, 100}}, KitSide::front},
  };
  for (const Case& c : cases) {
    hero->showSide(KitSide::front);
    // Going back to the front may itself start a turn after a swipe that ended on the back; 400 ms
    // lets its 300 ms pass before the next drag.
    clock.advance(std::chrono::milliseconds(400));
    drag(c.points);
    EXPECT_EQ(hero->shownSide(), c.after) << c.name;
  }
}

}  // namespace
}  // namespace qor
