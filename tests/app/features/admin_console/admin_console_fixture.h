#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <chrono>

namespace qor {
void installAdminConsoleFeature(FeatureRegistry& registry);
void installAdminFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {

// The console in the real screen, against the local backend's demo league:
// a signed-in account with its team context, the app's router at a console
// location, one window. Each test starts in the staff's own view (not "view
// as rider") over freshly read league settings.
class AdminConsoleViewTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(nullptr);
    LeagueSettingsService::instance().resetForTesting();
    loadDemoLeague();
    installAdminFeature(FeatureRegistry::instance());
    installAdminConsoleFeature(FeatureRegistry::instance());
    viewAsRider().setValue(false);
    openWindow({1000, 900});
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeView();
    closeWindow();
    clock.advance(std::chrono::seconds(2));
    settle();
    viewAsRider().setValue(false);
    LeagueSettingsService::instance().resetForTesting();
    leaveDemoLeague();
    TeamContextService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  // Shows `location` through the app's router for whoever is signed in.
  void showAt(const QString& location) {
    useSignedInAppRouter(location);
    view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
  }
  // Signs in as `email` with the team context loaded and shows `location`.
  void openConsole(const char* email, const QString& location) {
    signInWithContext(email);
    showAt(location);
  }
  // Closes any sheet or dialog and the routed view.
  void closeView() {
    if (QorModal* layer = topLayer()) {
      layer->close();
      settle();
    }
    delete view;
    view = nullptr;
    setAppRouterForTesting(nullptr);
    settle();
  }
  qsizetype calls(const char* rpc) const { return rpcRequests(QString::fromLatin1(rpc)).size(); }

  routing::RouterView* view = nullptr;
};

}  // namespace qor::test
