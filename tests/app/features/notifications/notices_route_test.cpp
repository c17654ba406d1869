// Where the notices are reached, through the app's router against the demo
// league's local backend: the notices have no page of their own. The old
// "/notifications" address opens Mail, and the notification settings hold
// no row that leads anywhere else.
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/notifications/screens/notification_prefs_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor {
void installNotificationsFeature(FeatureRegistry& registry);
namespace test {
namespace {

class NoticesRouteTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installNotificationsFeature(FeatureRegistry::instance());
    openWindow({900, 1000});
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void open(const QString& at) {
    useSignedInAppRouter(at);
    place(new routing::RouterView(&appRouter(), window.get()));
  }
};

// The settings page holds its switches and devices, and nothing that leads
// to a list of notices; the retired address of the notices goes to Mail.
TEST_F(NoticesRouteTest, TheSettingsHoldNoNoticesRowAndTheOldNoticesAddressOpensMail) {
  EXPECT_FALSE(ScreenRegistry::instance().hasScreen(QStringLiteral("NotificationsScreen")));
  signInAs("rider@demo.qorvane.test");
  open(QStringLiteral("/settings/notifications"));
  ASSERT_TRUE(waitFor([&] { return shown<NotificationPrefsScreen>("notification-prefs-screen") != nullptr; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("prefs-open-notices")), nullptr);
  for (QLabel* label : window->findChildren<QLabel*>())
    EXPECT_NE(label->text(), QStringLiteral("Your notices")) << "no row names a notices page";

  appRouter().go(QStringLiteral("/notifications"));
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/mail"));
}

}  // namespace
}  // namespace test
}  // namespace qor
