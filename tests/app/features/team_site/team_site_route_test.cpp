/*
 * Drives the team site through the app's router, from its location to the edit page behind the add
 * button. The fixture registers the account, team site and edit-team features, and the test signs
 * in, mounts a RouterView on the app router and waits for the cabinet before it clicks. Registry,
 * league status cache and router are shared by the whole process, so the fixture clears them
 * around the test.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/features/team_site/screens/team_site_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/staff/team_tools_fixture.h"

namespace qor {
// Declared by hand, so the parameter type has to match the definition or the test no longer links.
void installTeamSiteFeature(FeatureRegistry& registry);
void installEditTeamFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

// The demo manager reaches the team site through the app's router by its
// path, and "Add trophy" leads on to the edit-team page.
class TeamSiteRouteTest : public TeamToolsTest {
 protected:
  void SetUp() override {
    TeamToolsTest::SetUp();
    LeagueStatusCache::instance().resetForTesting();
    // Drops what an earlier test registered, before the three installs below fill the registry
    // again.
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installTeamSiteFeature(FeatureRegistry::instance());
    installEditTeamFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window goes first, because the RouterView inside it was built on the app router that the
    // next line takes away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    LeagueStatusCache::instance().resetForTesting();
    TeamToolsTest::TearDown();
  }
  void openAt(const QString& location) {
    useSignedInAppRouter(location);
    window->resize(1280, 900);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
  // Null until the route has built a visible screen, which is why the wait below tests the pointer
  // before using it.
  TeamSiteScreen* screen() const {
    for (auto* s : window->findChildren<TeamSiteScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
};

TEST_F(TeamSiteRouteTest, ItsPathOpensTheSiteAndAddTrophyOpensTheEditPage) {
  signInAs("manager@demo.qorvane.test");
  for (const char* path : {"/team-site"}) {
    SCOPED_TRACE(path);
    openAt(QString::fromLatin1(path));
    ASSERT_TRUE(waitFor([&] {
      return screen() && screen()->cabinet() && !screen()->cabinet()->isLoading() && shown(QStringLiteral("trophies-add"));
    })) << appRouter().currentLocation().toStdString();
    EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/team-site"));
  }
  click(QStringLiteral("trophies-add"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == u"/my-team/edit"; }))
      << appRouter().currentLocation().toStdString();
}

}  // namespace
}  // namespace qor::test
