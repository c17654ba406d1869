// The demo league (tools/run) on the rider's contract page, opened at its
// route: the seed holds the contracts, terms, caps and release requests it reads.
#include "app/features/rider/screens/rider_contract_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
void installRiderFeature(FeatureRegistry& registry);

namespace {

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

// Opens the contract page on the seeded demo league with only the rider feature installed, so
// links into other features have no route here.
class RiderContractDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    // Stops SetUp when the seed fails, so that no page is tested on a half-filled league.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    FeatureRegistry::instance().clear();
    installRiderFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window holds a RouterView on the app router, so it is destroyed before that router is
    // removed.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    EconomyViewTest::TearDown();
  }
  // Must come before openRoute: the router is set up for a signed-in user, and what the page shows
  // depends on who that is.
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  // The page at its route, as a link from the roster opens it.
  void openRoute(const QString& location) {
    test::useSignedInAppRouter(location);
    place(new routing::RouterView(&appRouter(), window.get()));
  }
};

TEST_F(RiderContractDemoLeagueTest, TheManagerOpensTheirRidersContract) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  openRoute(QStringLiteral("/rider/") + kTomas + QStringLiteral("/contract?name=Tomas%20Reyes"));
  ASSERT_TRUE(waitFor([&] { return shown("contract-card") != nullptr; }));
  // The link carries the full name, Tomas Reyes; the page shortens the first name to its initial.
  EXPECT_EQ(textOf("contract-rider-name"), "T. Reyes");
  EXPECT_EQ(textOf("contract-status"), "ACTIVE");
  EXPECT_EQ(textOf("contract-release-clause"), "2,925 LC");
  EXPECT_FALSE(shown("contract-view-only"));  // the owner of the rider's club
  // Breaking the contract is for the rider: the next test finds this button on the same page when
  // he is signed in.
  EXPECT_FALSE(shown("break-btn"));
}

TEST_F(RiderContractDemoLeagueTest, TheRiderSeesTheirPendingRequestAndTheBreakButton) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  // Opened without the name query, so the page has to manage with the rider id alone.
  openRoute(QStringLiteral("/rider/") + kTomas + QStringLiteral("/contract"));
  // Waits for text and not just for the widget, because the wording is compared next.
  ASSERT_TRUE(waitFor([&] { return !textOf("release-request-pending").isEmpty(); }));
  // Only the opening sentence is fixed, with the club and the day taken from the seed; what
  // follows it is left open.
  EXPECT_TRUE(textOf("release-request-pending").startsWith("You asked Harbour Flyers to release you on 13 Dec 2025."));
  EXPECT_TRUE(shown("break-btn"));
}

}  // namespace
}  // namespace qor
