// The team look as tools/run serves it: the demo league's manager opens the
// look from the team page through the app's own router and features, turns
// the crest into a hex, designs a generated kit, saves, and finds the new
// look on the team page, the home and the standings.
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/app_shell.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/home/views/rl_section.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "lib/routing/router.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// The look is driven with the platform's motion, transitions and all.
class TeamLookDemoLeagueTest : public ModuleAppTest {
 protected:
  TeamLookDemoLeagueTest() : ModuleAppTest(Motion::asThePlatformHasIt) {}
  void SetUp() override {
    ModuleAppTest::SetUp();
    openWindow({1400, 900});
  }
  void TearDown() override {
    settle();
    ModuleAppTest::TearDown();
  }
  void go(const QString& location) {
    appRouter().go(location);
    settle();
    clock.advance(1s);
    settle();
  }
  void openRosterTab() {
    ASSERT_TRUE(waitFor([&] { return shown<QTabBar>("my-team-tabs") != nullptr; }));
    shown<QTabBar>("my-team-tabs")->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return shown("my-team-look") != nullptr; }));
    settle();
  }
  // Badges of the Flyers on show.
  QList<TeamBadge*> flyersBadges() const {
    QList<TeamBadge*> found;
    for (TeamBadge* b : window->findChildren<TeamBadge*>())
      if (b->isVisible() && b->identity().name() == QStringLiteral("Harbour Flyers")) found.append(b);
    return found;
  }
};

TEST_F(TeamLookDemoLeagueTest, TheManagerChangesCrestAndKitAndSeesThemAcrossTheLeague) {
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/my-team"));
  showAppRouter();
  openRosterTab();
  tap("my-team-look");
  ASSERT_TRUE(waitFor([&] {
    auto* screen = window->findChild<TeamLookScreen*>();
    return screen && !screen->isLoading() && shown("look-editor");
  }));
  settle();

  tap("look-more");
  tap("look-badge-shape-hex");
  tap("look-kit-design");
  tap("designer-style-new");
  tap("v3-pattern-camo");
  tap("designer-done");
  auto* screen = window->findChild<TeamLookScreen*>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isDirty());
  QPointer<TeamLookScreen> page(screen);
  tap("look-save");
  // Saved, the page goes back to the team page.
  ASSERT_TRUE(waitFor([&page] { return !page || !page->isVisible(); }));
  grabAsShown("team_look_walk_saved");

  // Every page reads the look from the badge cache, which the save reloads.
  ASSERT_TRUE(waitFor([] {
    const TeamIdentity id = TeamBadgeCache::instance().identityOf(kFlyers, QStringLiteral("Harbour Flyers"));
    return id.badgeShape() == TeamBadgeShape::hex && id.kit().v3 &&
           id.kit().v3->value("pattern").toString() == QStringLiteral("camo");
  }));

  go(QStringLiteral("/my-team"));
  openRosterTab();
  grabAsShown("team_look_walk_my_team");
  const QList<TeamBadge*> onTeamPage = flyersBadges();
  ASSERT_FALSE(onTeamPage.isEmpty()) << "the team page shows the team's badge";
  for (TeamBadge* b : onTeamPage) EXPECT_EQ(b->identity().badgeShape(), TeamBadgeShape::hex);

  // The home at full height: its standings card sits below the fold.
  window->resize(1400, 2600);
  go(QStringLiteral("/"));
  // The team report folds open on the home and shows the division's table.
  ASSERT_TRUE(waitFor([&] { return shown<RlSection>("home-section-team-report") != nullptr; }));
  shown<RlSection>("home-section-team-report")->section()->header()->click();
  settle();
  clock.advance(1s);
  settle();
  grabAsShown("team_look_walk_home");
  window->resize(1400, 900);
  go(QStringLiteral("/standings"));
  grabAsShown("team_look_walk_standings");
}


// An unsaved change holds the page: leaving it by Back asks "Discard unsaved
// changes?"; "Keep editing" stays with the edit, "Discard" leaves. Going
// elsewhere through the shell replaces the route and asks nothing.
// Unchanged, the page goes at once.
TEST_F(TeamLookDemoLeagueTest, LeavingWithAnUnsavedChangeAsksFirst) {
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/my-team"));
  showAppRouter();
  auto openLook = [this]() -> QPointer<TeamLookScreen> {
    openRosterTab();
    tap("my-team-look");
    waitFor([&] {
      auto* screen = window->findChild<TeamLookScreen*>();
      return screen && screen->isVisible() && !screen->isLoading() && shown("look-editor");
    });
    settle();
    for (TeamLookScreen* screen : window->findChildren<TeamLookScreen*>())
      if (screen->isVisible()) return screen;
    return nullptr;
  };
  auto asking = [this] { return !allShown<QAbstractButton>(QStringLiteral("unsaved-keep")).isEmpty(); };
  auto answer = [this](const char* key) {
    QTest::mouseClick(allShown<QAbstractButton>(QString::fromLatin1(key)).first(), Qt::LeftButton);
    settle();
    clock.advance(1s);
    settle();
  };
  struct Leave {
    const char* how;
    std::function<void()> go;
    bool asks;
  };
  const Leave ways[] = {
      {"back", [] { startDetached(appRouter().pop()); }, true},
      // The sidebar's, the rail's and the phone bar's way to another page.
      {"elsewhere", [this] {
         auto* shell = window->findChild<AppShell*>();
         ASSERT_NE(shell, nullptr);
         shell->goFromChrome(QStringLiteral("/standings"));
       },
       false},
  };
  for (const Leave& way : ways) {
    SCOPED_TRACE(way.how);
    QPointer<TeamLookScreen> page = openLook();
    ASSERT_TRUE(page);
    way.go();
    settle();
    clock.advance(1s);
    settle();
    EXPECT_FALSE(asking()) << "nothing changed: nothing to ask";
    ASSERT_TRUE(waitFor([&page] { return !page || !page->isVisible(); }));
    go(QStringLiteral("/my-team"));

    page = openLook();
    ASSERT_TRUE(page);
    auto* motto = shown<QLineEdit>("look-motto");
    ASSERT_NE(motto, nullptr);
    motto->setFocus();
    QTest::keyClicks(motto, " and more");
    settle();
    ASSERT_TRUE(page->isDirty());

    way.go();
    settle();
    clock.advance(1s);
    settle();
    if (!way.asks) {
      EXPECT_FALSE(asking()) << "the shell's navigation replaces the route";
      ASSERT_TRUE(waitFor([&page] { return !page || !page->isVisible(); }));
      EXPECT_FALSE(appRouter().currentLocation().startsWith(u"/my-team/look/"));
      go(QStringLiteral("/my-team"));
      continue;
    }
    ASSERT_TRUE(waitFor(asking)) << "the question shows";
    answer("unsaved-keep");
    EXPECT_FALSE(asking());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible()) << "Keep editing stays on the page";
    EXPECT_TRUE(page->isDirty()) << "with the edit";
    EXPECT_TRUE(appRouter().currentLocation().startsWith(u"/my-team/look/"))
        << appRouter().currentLocation().toStdString();

    way.go();
    settle();
    clock.advance(1s);
    settle();
    ASSERT_TRUE(waitFor(asking));
    answer("unsaved-discard");
    ASSERT_TRUE(waitFor([&page] { return !page || !page->isVisible(); })) << "Discard leaves";
    EXPECT_FALSE(appRouter().currentLocation().startsWith(u"/my-team/look/"));
    go(QStringLiteral("/my-team"));
  }
}

}  // namespace
}  // namespace qor::test
