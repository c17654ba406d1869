// The shell's Home as the demo league's accounts use it, through the app's own
// router, shell and features against the local backend.
#include "app/core/config/app_flags.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/features/home/screens/home_screen.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/module_app_fixture.h"

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class HomeNavFlowTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    keptFlags = AppFlags::instance().flags().value();
  }
  void TearDown() override {
    closeApp();
    AppFlags::instance().flags().setValue(keptFlags);
    ModuleAppTest::TearDown();
  }
  void showAppAs(const char* email, QSize size) {
    signInAs(email);
    run(AppFlags::instance().refresh());
    useSignedInAppRouter(QStringLiteral("/"));
    openWindow(size);
    showAppRouter();
    ASSERT_TRUE(waitFor([] {
      const ShellNavInputs in = shellNavInputsNow();
      return in.context && in.context->capabilitiesLoaded;
    }));
  }
  bool homeShown() const {
    for (HomeScreen* h : window->findChildren<HomeScreen*>())
      if (h->isVisible() && appRouter().isTopmost(h)) return true;
    return false;
  }

  FlagMap keptFlags;
};

// Home, clicked after a page opened from the home, opens the home itself,
// marked, whatever the home's branch held when it was left: the manager's
// race day from the sidebar, the rider's briefing room from the rail.
TEST_F(HomeNavFlowTest, HomeOpensTheHomeAfterARaceDayOrBriefingOpenedFromIt) {
  struct Case {
    const char* email;
    QSize window;
    const char* hero;   // the home's way to the page
    const char* opened;  // where that leads
    const char* nav;    // the navigation's item keys: "<prefix>/" is Home
  };
  const Case cases[] = {
      {"manager@demo.qorvane.test", {1400, 900}, "stage-hero-race-day", "/race-day/stage/", "shell-side-"},
      {"rider@demo.qorvane.test", {800, 900}, "stage-hero-briefing", "/briefing/stage/", "shell-rail-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    showAppAs(c.email, c.window);
    if (HasFatalFailure()) return;
    const QString nav = QString::fromLatin1(c.nav);
    tap(QString::fromLatin1(c.hero));
    ASSERT_TRUE(waitFor([&] { return location().startsWith(QString::fromLatin1(c.opened)); }))
        << location().toStdString();
    tap(nav + QStringLiteral("/calendar"));
    EXPECT_EQ(location(), "/calendar");
    for (int visit = 0; visit < 2; ++visit) {
      tap(nav + QStringLiteral("/"));
      EXPECT_EQ(location(), "/") << visit;
      EXPECT_TRUE(homeShown()) << visit;
      QWidget* home = shown(nav + QStringLiteral("/"));
      EXPECT_TRUE(home && home->property("active").toBool()) << "Home is marked";
      tap(nav + QStringLiteral("/calendar"));
    }
    closeWindow();
    setAppRouterForTesting(nullptr);
    settle();
  }
}

// The newcomer founds a team from her home's Get started: back on the home,
// the sign-on request another club sent her has gone with the founding.
TEST_F(HomeNavFlowTest, FoundingATeamEndsTheOtherClubsSignOnRequestOnTheHome) {
  const QString ask = QStringLiteral("sign-on-ask-34000000-0000-4000-8000-000000000001");
  testLedger->setHostReady(true);
  showAppAs("newcomer@demo.qorvane.test", {1400, 900});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return shown(ask) != nullptr; })) << "Tuesday Night Club asks her to sign on";

  tap(QStringLiteral("gs-create"));
  ASSERT_TRUE(waitFor([&] { return shown("create-team-wizard") != nullptr; })) << location().toStdString();
  type("team-name", "Fjord Riders");
  type("team-tag", "FJR");
  for (int step = 0; step < 3; ++step) click("wizard-next");
  ASSERT_TRUE(waitFor([&] { return enabled("wizard-submit"); }));
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] {
    const auto& context = TeamContextService::instance().contextNotifier().value();
    return context && context->ownTeamId() && testLedger->current().has_value();
  }));
  testLedger->dismissCurrent();
  settle();

  tap(QStringLiteral("shell-side-/"));
  EXPECT_EQ(location(), "/");
  EXPECT_TRUE(waitFor([&] { return shown(ask) == nullptr; })) << "the other club's request is gone from the home";
  EXPECT_FALSE(shown("invite-ask-section") && shown("invite-ask-section")->height() > 0);
}

}  // namespace
}  // namespace qor::test
