// The "Stages" page at "/next-race": the old "/tactics" leads there, its
// first tab is the next race overview, and its "Race plan" tab shows the
// tactics screen, anew each time it is chosen.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/features/next_race/screens/next_race_overview.h"
#include "app/features/next_race/screens/races_screen.h"
#include "app/features/tactics/screens/tactics_screen.h"
#include "app/features/tactics/tactics_api.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

namespace qor {
// Drives the real app router and a RouterView over the account and next race features, then
// switches tabs by writing to appShellTab(), the shared value that pairs a route with a tab index.
// The test runs as one sequence: it enters through the old path, opens the race plan, leaves it,
// opens it again and finally sets a tab for another route. Each step relies on the state the one
// before it left. Since the registry, the router and the tab value outlive a test, TearDown resets
// them.
void installNextRaceFeature(FeatureRegistry& registry);

namespace {

class RacesScreenTest : public test::StagePageTest {
 protected:
  void TearDown() override {
    // The window goes first because the RouterView inside it was given a pointer to the app
    // router, which is replaced below.
    window.reset();
    appShellTab().setValue({});
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    StagePageTest::TearDown();
  }
  template <class W>
  W* shownIn(QWidget* root) const {
    // A hidden page can still be among the children, so only a visible one counts as shown.
    for (W* w : root->findChildren<W*>())
      if (w->isVisible()) return w;
    return nullptr;
  }
};

TEST_F(RacesScreenTest, TheOldTacticsPathLeadsToTheRacePlanTab) {
  signInAs("manager@demo.qorvane.test");
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installNextRaceFeature(FeatureRegistry::instance());
  AppRouterOptions options;
  options.noTransition = true;
  options.initialLocation = QStringLiteral("/tactics");
  options.inputs.signedIn = [] { return true; };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  setAppRouterForTesting(makeAppRouter(std::move(options)));
  window->resize(1280, 1000);
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return shownIn<RacesScreen>(view) != nullptr; }));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/next-race"));
  EXPECT_TRUE(shownIn<NextRaceOverview>(view)) << "the first tab is the next race overview";
  EXPECT_FALSE(shownIn<TacticsScreen>(view));

  // The shell's "Race plan" pill sets the tab of the route.
  appShellTab().setValue({QStringLiteral("/next-race"), RacesScreen::kRacePlanTab});
  ASSERT_TRUE(waitFor([&] {
    auto* tactics = shownIn<TacticsScreen>(view);
    return tactics && tactics->state() == QorScreen::State::content && tactics->tacticsView();
  }));
  // Content state was awaited above, so the data read next is there. QPointer turns null once this
  // screen is deleted, so a new screen that happens to reuse its address is not mistaken for it
  // below.
  QPointer<TacticsScreen> first = shownIn<TacticsScreen>(view);
  EXPECT_EQ(first->data()->stage->id, QString::fromLatin1(kStage4));

  appShellTab().setValue({QStringLiteral("/next-race"), 0});
  ASSERT_TRUE(waitFor([&] {
    auto* overview = shownIn<NextRaceOverview>(view);
    return overview && !overview->state().loading;
  }));
  EXPECT_FALSE(shownIn<TacticsScreen>(view)) << "the tab's page goes at once";
  // Counted only after the overview has finished loading, so its own reads of the stages are not
  // taken for the tactics screen's.
  const qsizetype asked = tableRequests(QStringLiteral("stages")).size();
  appShellTab().setValue({QStringLiteral("/next-race"), RacesScreen::kRacePlanTab});
  ASSERT_TRUE(waitFor([&] {
    auto* tactics = shownIn<TacticsScreen>(view);
    return tactics && tactics != first.data() && tactics->state() == QorScreen::State::content;
  }));
  EXPECT_EQ(tableRequests(QStringLiteral("stages")).size(), asked + 1) << "chosen again, the screen loads again";

  // Another route's tab state leaves the page as it is.
  appShellTab().setValue({QStringLiteral("/standings"), 0});
  settle();
  EXPECT_TRUE(shownIn<TacticsScreen>(view));
}

}  // namespace
}  // namespace qor
