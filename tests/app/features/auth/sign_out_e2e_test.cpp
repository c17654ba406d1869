// Signing out from the sidebar's account menu, as the demo league's newcomer
// does, through the app's own router, redirect rule, shell and features
// against the local backend: every page, an invite page too, gives way to
// the sign-in page.
#include "app/core/backend/auth_revision.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/shell/app_shell.h"
#include "tests/app/features/module_app_fixture.h"

#include <QLineEdit>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class SignOutE2eTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    AppModeService::instance().mode().setValue(AppMode::manager);
    listener = std::make_unique<AuthRevisionListener>();
  }
  void TearDown() override {
    closeApp();
    listener.reset();
    AppModeService::instance().mode().setValue(AppMode::manager);
    ModuleAppTest::TearDown();
  }
  AppShell* shell() const {
    for (AppShell* s : window->findChildren<AppShell*>())
      if (s->isVisible()) return s;
    return nullptr;
  }

  std::unique_ptr<AuthRevisionListener> listener;
};

// Signed in on a page, signed out from the account menu: the sign-in page
// shows and the shell is gone. An invite page, which a signed-out visitor who
// follows its link may see, is left too.
TEST_F(SignOutE2eTest, SigningOutFromAnyPageShowsTheSignInPage) {
  const char* pages[] = {"/invite/RDG4M8WX", "/", "/calendar", "/settings", "/my-team"};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    signInAs("newcomer@demo.qorvane.test");
    useAppRouter(QString::fromLatin1(page));
    openWindow({1400, 900});
    showAppRouter();
    ASSERT_TRUE(waitFor([&] { return shell() != nullptr && shown("shell-sidebar-avatar") != nullptr; }))
        << location().toStdString();
    clock.advance(1s);
    settle();
    ASSERT_EQ(location(), QString::fromLatin1(page)) << "the page shows while signed in";

    tap("shell-sidebar-avatar");
    tap("account-sign-out");
    EXPECT_TRUE(waitFor([&] { return location() == "/login" && shown<QLineEdit>("login-email-input") != nullptr; }))
        << location().toStdString();
    EXPECT_EQ(shell(), nullptr) << "no shell without an account";
    closeApp();
  }
}

// A visitor who is not signed in and follows an invite link sees the invite
// page: the way off it is for a sign-out only.
TEST_F(SignOutE2eTest, ASignedOutVisitorStillSeesTheInvitePage) {
  useAppRouter(QStringLiteral("/invite/RDG4M8WX"));
  openWindow({1400, 900});
  showAppRouter();
  clock.advance(1s);
  settle();
  EXPECT_EQ(location(), QStringLiteral("/invite/RDG4M8WX"));
  EXPECT_EQ(shown<QLineEdit>("login-email-input"), nullptr);
}

}  // namespace
}  // namespace qor::test
