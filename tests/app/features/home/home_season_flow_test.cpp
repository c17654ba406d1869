#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/moments/device_memory.h"
#include "app/core/routing/app_router.h"
#include "app/core/season_blocks/own_slate_notifier.h"
#include "app/core/season_blocks/season_blocks_install.h"
#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/features/home/screens/home_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// The demo league's manager opens the home: the season's progress as the
// shell refreshes it, and the desk's board confidence from the Harbour
// Flyers' objectives in the fake backend.
class HomeSeasonFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    DeviceMemory::instance().resetForTesting();
    ownSlateNotifier().setValue(std::nullopt);
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installSeasonBlocks(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    openWindow({1280, 900});
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    LeagueSettingsService::instance().resetForTesting();
    FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

TEST_F(HomeSeasonFlowTest, TheManagersHomeShowsTheSeasonAndTheBoardsConfidence) {
  signInAs("manager@demo.qorvane.test");
  // What the app's start loads for the shell.
  run(LeagueSettingsService::instance().load());
  run(SeasonProgressLoader::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/"));
  layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
  ASSERT_TRUE(waitFor([this] { return shown<BoardConfidenceMeter>("board-confidence") != nullptr; }));
  settle();

  // Season 4, three stages raced, the fourth in 45 minutes: stage day.
  auto* bar = shown<SeasonProgressBar>("season-bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(textOf("season-bar-eyebrow"), "SEASON PROGRESS");
  EXPECT_EQ(textOf("season-bar-title"), "Season 4");
  EXPECT_EQ(textOf("season-bar-stage"), QStringLiteral("Stage 4 of %1").arg(seasonProgressNotifier().value().totalStages));
  // The pills are painted: what they say is their accessible name.
  EXPECT_EQ(shown("season-bar-countdown")->accessibleName(), "Stage day");
  EXPECT_EQ(shown("season-bar-transfer")->accessibleName(), "TRANSFER WINDOW OPEN");

  // Two open objectives on track: (2 × 0.96 + 0.8) / 3 → 91, delighted; no reason on the desk.
  ASSERT_TRUE(ownSlateNotifier().value());
  EXPECT_EQ(ownSlateNotifier().value()->teamId, kHarbourFlyers);
  auto* meter = shown<BoardConfidenceMeter>("board-confidence");
  EXPECT_EQ(meter->confidence(), 91);
  EXPECT_EQ(textOf("board-confidence-mood"), "Delighted");
  EXPECT_FALSE(shown("board-confidence-reason"));
  EXPECT_TRUE(shown("home-todo-card")->isAncestorOf(meter));

  // The slate is the user's: a sign-out drops it.
  FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
  EXPECT_FALSE(ownSlateNotifier().value());
}

}  // namespace
}  // namespace qor::test
