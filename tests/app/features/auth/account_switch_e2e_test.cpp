// One window, two accounts one after the other, as the demo league's users
// share a computer: signed in on the sign-in page, signed out from the
// sidebar's account menu, through the app's own router, shell and features
// against the local backend.
#include "app/core/backend/auth_revision.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/shell/app_shell.h"
#include "tests/app/features/module_app_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class AccountSwitchE2eTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    AppModeService::instance().mode().setValue(AppMode::manager);
    openAppAtTheSignInPage();
  }
  void TearDown() override {
    closeApp();
    AppModeService::instance().mode().setValue(AppMode::manager);
    ModuleAppTest::TearDown();
  }
  AppShell* shell() const {
    for (AppShell* s : window->findChildren<AppShell*>())
      if (s->isVisible()) return s;
    return nullptr;
  }

};

// The app keeps one mode for the device, whoever signs in: the mode chosen
// before a sign-out is the one the next account starts in, on its home route.
TEST_F(AccountSwitchE2eTest, TheNextAccountStartsInTheModeLastChosen) {
  struct Step {
    const char* email;
    const char* lands;
    AppMode mode;
    const char* switchTo;  // a mode segment of the sidebar, or none
  };
  const Step steps[] = {
      {"suspended@demo.qorvane.test", "/", AppMode::manager, "mode-switch-league"},
      {"rider@demo.qorvane.test", "/league", AppMode::league, nullptr},
      {"suspended@demo.qorvane.test", "/league", AppMode::league, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.email);
    ASSERT_TRUE(signInOnThePage(QString::fromLatin1(step.email))) << location().toStdString();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return shell() != nullptr; })) << location().toStdString();
    clock.advance(1s);
    settle();
    EXPECT_EQ(location(), step.lands);
    EXPECT_EQ(AppModeService::instance().current(), step.mode);
    EXPECT_EQ(shell()->effectiveMode(), step.mode);
    if (step.switchTo) {
      tap(QString::fromLatin1(step.switchTo));
      ASSERT_TRUE(waitFor([&] { return location() == "/league"; })) << location().toStdString();
      EXPECT_EQ(AppModeService::instance().current(), AppMode::league);
    }
    tap("shell-sidebar-avatar");
    tap("account-sign-out");
    ASSERT_TRUE(waitFor([&] { return location() == "/login"; })) << location().toStdString();
    clock.advance(1s);
    settle();
    EXPECT_EQ(AppModeService::instance().current(), AppMode::league) << "a sign-out keeps the mode";
    EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("league"));
  }
}

// An admin signs out from the console; the next account, a rider, has no
// admin mode: the device's mode falls back, and the rider's first page is
// the home of the mode the rider is given, not the console's refusal.
TEST_F(AccountSwitchE2eTest, AfterAnAdminTheNextAccountStartsOnTheHomeOfItsOwnMode) {
  ASSERT_TRUE(signInOnThePage(QStringLiteral("admin@demo.qorvane.test"))) << location().toStdString();
  ASSERT_TRUE(waitFor([&] { return shell() != nullptr; }));
  clock.advance(1s);
  settle();
  tap("mode-switch-admin");
  ASSERT_TRUE(waitFor([&] { return location().startsWith(u"/admin"); })) << location().toStdString();
  clock.advance(1s);
  settle();
  EXPECT_EQ(AppModeService::instance().current(), AppMode::admin);
  tap("shell-sidebar-avatar");
  tap("account-sign-out");
  ASSERT_TRUE(waitFor([&] { return location() == "/login"; })) << location().toStdString();
  clock.advance(1s);
  settle();
  EXPECT_EQ(AppModeService::instance().current(), AppMode::admin) << "the mode is the device's";

  ASSERT_TRUE(signInOnThePage(QStringLiteral("rider@demo.qorvane.test"))) << location().toStdString();
  ASSERT_TRUE(waitFor([&] { return shell() != nullptr && location() == "/"; })) << location().toStdString();
  clock.advance(1s);
  settle();
  EXPECT_EQ(location(), QStringLiteral("/"));
  EXPECT_EQ(AppModeService::instance().current(), AppMode::manager);
  EXPECT_EQ(shell()->effectiveMode(), AppMode::manager);
  EXPECT_EQ(shown(QStringLiteral("admin-no-access")), nullptr) << "not the console's refusal";
}

}  // namespace
}  // namespace qor::test
