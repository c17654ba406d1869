#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/features/sponsors/screens/sponsor_dashboard_screen.h"
#include "app/features/sponsors/views/sponsor_card.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/sponsors/sponsor_screen_fixture.h"

namespace qor {
void installSponsorsFeature(FeatureRegistry& registry);
void installLeagueEntryFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The demo league (tools/run): the manager of the Harbour Flyers opens
// "/my-team/sponsors" through the app's router, its League team gate (the
// league entry area's) and the feature's own registration.
class SponsorRouteTest : public SponsorScreenTest {
 protected:
  void SetUp() override {
    SponsorScreenTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    // The League team gate around the page is the league entry area's.
    installLeagueEntryFeature(FeatureRegistry::instance());
    installSponsorsFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    SponsorScreenTest::TearDown();
  }
  void openAt(const QString& location) {
    useSignedInAppRouter(location);
    window->resize(1280, 900);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
  SponsorDashboardScreen* screen() const {
    for (auto* s : window->findChildren<SponsorDashboardScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
};

TEST_F(SponsorRouteTest, TheDemoManagerReachesTheTeamsSponsors) {
  signInAs("manager@demo.qorvane.test");
  openAt(QStringLiteral("/my-team/sponsors"));
  ASSERT_TRUE(waitFor([&] { return screen() && screen()->state() == QorScreen::State::content && !screen()->isLoading(); }))
      << appRouter().currentLocation().toStdString() << " " << (screen() ? int(screen()->state()) : -1);
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/my-team/sponsors"));
  EXPECT_EQ(screen()->data().teamId, QStringLiteral("30000000-0000-4000-8000-000000000001"));
  EXPECT_TRUE(screen()->data().owner);
  // The demo deals come in every status, each as a card.
  QSet<SponsorStatus> statuses;
  for (const SponsorRow& r : screen()->data().rows) statuses.insert(r.contract.status);
  EXPECT_EQ(statuses, (QSet<SponsorStatus>{SponsorStatus::active, SponsorStatus::expired, SponsorStatus::departed}));
  EXPECT_EQ(allShown<SponsorCard>(QStringLiteral("sponsor-card")).size(), screen()->data().rows.size());
  EXPECT_NE(shown(QStringLiteral("sponsor-add")), nullptr);
}

}  // namespace
}  // namespace qor::test
