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

// A race day or briefing room opened from the home is pushed onto the
// home's branch: Home, clicked after a visit elsewhere, brings it back
// (unmarked, as Home is marked only on the home itself); a second click on
// Home returns to the home, marked: the manager's race day from the
// sidebar, the rider's briefing room from the rail.
TEST_F(HomeNavFlowTest, HomeBringsBackARaceDayOrBriefingOpenedFromIt) {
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
    auto homeMarked = [&] {
      QWidget* home = shown(nav + QStringLiteral("/"));
      return home && home->property("active").toBool();
    };
    tap(QString::fromLatin1(c.hero));
    ASSERT_TRUE(waitFor([&] { return location().startsWith(QString::fromLatin1(c.opened)); }))
        << location().toStdString();
    const QString opened = location();
    EXPECT_FALSE(homeMarked()) << "Home is not marked on a page opened from it";

    tap(nav + QStringLiteral("/calendar"));
    EXPECT_EQ(location(), "/calendar");
    tap(nav + QStringLiteral("/"));
    EXPECT_EQ(location(), opened) << "the home's branch kept its page";
    EXPECT_FALSE(homeMarked());
    tap(nav + QStringLiteral("/"));
    EXPECT_EQ(location(), "/") << "a second click returns to the home";
    EXPECT_TRUE(homeShown());
    EXPECT_TRUE(homeMarked());

    closeWindow();
    setAppRouterForTesting(nullptr);
    settle();
  }
}

// The newcomer founds a team from her home's Get started: back on the home,
// the sign-on request another club sent her has gone with the founding. Get
// started goes to the wizard (it pushes nothing on the home's branch), so
// one Home click after the founding shows the home itself.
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
  EXPECT_EQ(location(), "/") << "the wizard was opened in place of the home, not pushed on its branch";
  EXPECT_TRUE(waitFor([&] { return homeShown(); }));
  EXPECT_TRUE(waitFor([&] { return shown(ask) == nullptr; })) << "the other club's request is gone from the home";
  EXPECT_FALSE(shown("invite-ask-section") && shown("invite-ask-section")->height() > 0);
}

}  // namespace
}  // namespace qor::test
