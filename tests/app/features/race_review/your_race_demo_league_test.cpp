// The demo league (tools/run): the demo rider and manager open their race of
// stage 3 at its route, over the seed and the fake's race review procedures.
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/broadcast/lower_third.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/race_review/screens/your_race_screen.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_race_review.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
// Opens the rider's own race page in the demo league, from the seed data through sign-in and route
// to the drawn page. SetUp loads the seed, installs the review procedures and registers the
// feature; openAs then signs a demo user in and waits for the page's content. The feature registry
// and the app router outlive a test, so both are cleared again afterwards. The expected names and
// places depend on the seed, so a change there shows up here.
void installRaceReviewFeature(FeatureRegistry& registry);

namespace {

const QString kStage3 = QStringLiteral("40000000-0000-4000-8000-000000000003");

class YourRaceDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeSeedFile(test::fakeDemoLeagueSeedPath(), backend);
    // A failed ASSERT leaves SetUp early, and GoogleTest then skips the test body. The check after
    // it also fails a seed that loads but with warnings.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    test::installFakeRaceReview(backend);
    FeatureRegistry::instance().clear();
    installRaceReviewFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window goes first: its RouterView was given a pointer to the router, so the view must
    // not outlive it.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    EconomyViewTest::TearDown();
  }
  // Signs in before the router is set up, since the route is opened as a signed-in user. The
  // result is null when no screen turned up, because the expectation does not stop the test, so
  // callers assert on the pointer first.
  YourRaceScreen* openAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
    test::useSignedInAppRouter(QStringLiteral("/stage/") + kStage3 + QStringLiteral("/your-race"));
    place(new routing::RouterView(&appRouter(), window.get()));
    YourRaceScreen* screen = nullptr;
    EXPECT_TRUE(waitFor([&] {
      // Looked up again on each poll, because the screen may not have been built yet on the first
      // tries.
      screen = window->findChild<YourRaceScreen*>();
      return screen && screen->state() == QorScreen::State::content;
    }));
    settle();
    return screen;
  }
};

TEST_F(YourRaceDemoLeagueTest, TheDemoRiderSeesHisRaceOfStage3) {
  YourRaceScreen* screen = openAs(QStringLiteral("rider@demo.qorvane.test"));
  ASSERT_TRUE(screen && screen->data());
  auto* hero = shown("your-race-hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->findChild<LowerThird*>()->fields().name, "13th · Tomas Reyes");
  EXPECT_TRUE(shown("your-race-debrief"));
  EXPECT_EQ(shown<QorCollapsibleSection>("your-race-debrief")->options().subtitle,
            "Objective met · from Mara Lind, Fri");
  EXPECT_TRUE(shown("your-race-team"));
  // findChildren also counts hidden widgets, so six is the number of rows built and not only of
  // those in sight.
  EXPECT_EQ(window->findChildren<QWidget*>("your-race-rider").size(), 6);
  EXPECT_TRUE(shownTexts().contains("Tomas Reyes (you)"));
  EXPECT_TRUE(shown("your-race-counted-pill"));
}

TEST_F(YourRaceDemoLeagueTest, TheDemoManagerSeesTheirOwnRowAndTheTeamsReview) {
  YourRaceScreen* screen = openAs(QStringLiteral("manager@demo.qorvane.test"));
  ASSERT_TRUE(screen && screen->data());
  EXPECT_TRUE(shown("your-race-hero"));
  EXPECT_TRUE(shown("your-race-debrief"));
  EXPECT_TRUE(shown("your-race-team"));
}

}  // namespace
}  // namespace qor
