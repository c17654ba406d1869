/*
 * Opens the planner by its path and checks that the team in that path reaches the roster request.
 * SetUp() fills the feature registry, the test signs in and starts the router, and a RouterView
 * shows the screen the route builds. Registry and router are shared by the process, so TearDown()
 * resets both.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/features/lineup_planner/screens/lineup_planner_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

namespace qor {
// Declared by hand, so the signatures have to match the definitions or the test does not link.
void installLineupPlannerFeature(FeatureRegistry& registry);
void installLeagueEntryFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The demo manager opens the squad planner of the Harbour Flyers through the
// app's router and the feature's registration.
class LineupPlannerRouteTest : public AvailabilityViewTest {
 protected:
  void SetUp() override {
    AvailabilityViewTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installLeagueEntryFeature(FeatureRegistry::instance());
    installLineupPlannerFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window holds a RouterView that points to the app router, so it goes before the router is
    // taken away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    AvailabilityViewTest::TearDown();
  }
};

TEST_F(LineupPlannerRouteTest, TheRouteBuildsThePlannerForItsTeam) {
  signInManager();
  useSignedInAppRouter(QStringLiteral("/my-team/lineup-planner/") + QLatin1String(kTeam));
  window->resize(1280, 900);
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  pumpEvents();
  LineupPlannerScreen* screen = nullptr;
  // The screen counts once it is visible and done loading; before that, the roster call might not
  // be recorded.
  ASSERT_TRUE(waitFor([&] {
    for (auto* s : window->findChildren<LineupPlannerScreen*>())
      if (s->isVisible()) screen = s;
    return screen && !screen->isLoading();
  }));
  EXPECT_EQ(textOf(QStringLiteral("planner-title")), QStringLiteral("Squad planner"));
  const QList<QJsonObject> asked = rpcCalls("fn_planner_current_roster");
  // last() needs a non-empty list, so the test stops here if no call was made.
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.last().value("p_team").toString(), QLatin1String(kTeam));
}

}  // namespace
}  // namespace qor::test
