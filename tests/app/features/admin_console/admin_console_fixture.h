#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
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

// The console's parts in the real screen, against the local backend's demo
// league: a signed-in account with its team context, the app's router at a
// console location, one window.
class AdminConsoleViewTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(nullptr);
    loadDemoLeague();
    installAdminFeature(FeatureRegistry::instance());
    installAdminConsoleFeature(FeatureRegistry::instance());
    openWindow({1000, 900});
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    delete view;
    setAppRouterForTesting(nullptr);
    closeWindow();
    clock.advance(std::chrono::seconds(2));
    settle();
    leaveDemoLeague();
    TeamContextService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // Signs in as `email` with the team context loaded and shows `location`.
  void openConsole(const char* email, const QString& location) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
    installSignedInRouter(location);
    view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
  }
  qsizetype calls(const char* rpc) const { return rpcRequests(QString::fromLatin1(rpc)).size(); }

  routing::RouterView* view = nullptr;
};

}  // namespace qor::test
