#pragma once

#include "app/core/backend/auth_revision.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/shell/app_shell.h"
#include "app/core/team/team_context_service.h"
#include "app/core/routing/app_router.h"
#include "app/main/module_install.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

namespace qor::test {

// The whole module over the demo league, as tools/run serves it: every
// feature installed into the app's registry as the app installs them, motion
// reduced unless the test keeps the platform's. Afterwards the window and the
// app's router go and what the install left behind is put back, so the next
// test finds what it would alone.
class ModuleAppTest : public ViewWindowTest {
 protected:
  enum class Motion { reduced, asThePlatformHasIt };
  explicit ModuleAppTest(Motion motion = Motion::reduced) : motion_(motion) {}

  void SetUp() override {
    ViewWindowTest::SetUp();
    if (motion_ == Motion::reduced) setPlatformReduceMotionForTesting(std::optional<bool>(true));
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
  }
  void TearDown() override {
    closeApp();
    leaveDemoLeague();
    installed.restore();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }

  // The app's router with its real redirect rule over the session as it is,
  // without page transitions, at `initialLocation` (else the mode's home).
  static void useAppRouter(std::optional<QString> initialLocation = std::nullopt) {
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = std::move(initialLocation);
    setAppRouterForTesting(makeAppRouter(std::move(options)));
  }
  // The app's router shown in the open window.
  void showAppRouter() { layout->addWidget(new routing::RouterView(&appRouter(), window.get())); }
  // The app as it starts signed out: its router on the sign-in page, with
  // the listener that follows the sign-ins, in an open window 1400 by 900.
  void openAppAtTheSignInPage() {
    authListener_ = std::make_unique<AuthRevisionListener>();
    useAppRouter(QStringLiteral("/login"));
    openWindow({1400, 900});
    showAppRouter();
    settle();
  }
  // The window closes and the app's router goes (and the sign-in listener).
  void closeApp() {
    closeWindow();
    setAppRouterForTesting(nullptr);
    authListener_.reset();
    pumpEvents();
  }
  QString location() const { return appRouter().currentLocation(); }

  // Taps what shows under `key` once it shows, as a user does (a button is
  // clicked, anything else takes a mouse click), then lets motion end. What
  // shows disabled fails the test here: a user's tap on it would do nothing.
  void tap(const QString& key) {
    ASSERT_TRUE(waitFor([&] { return shown(key) != nullptr; })) << key.toStdString();
    QWidget* w = shown(key);
    ASSERT_TRUE(w->isEnabled()) << key.toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->click();
    else
      QTest::mouseClick(w, Qt::LeftButton);
    settle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  // Signs in on the sign-in page as a user does: the address and the demo
  // password typed into their emptied fields, Return in the password. True
  // once the app's shell shows and the team context has read what the
  // account may do.
  bool signInOnThePage(const QString& email) {
    if (!waitFor([&] { return shown<QLineEdit>(QStringLiteral("login-password-input")) != nullptr; })) return false;
    auto* address = shown<QLineEdit>(QStringLiteral("login-email-input"));
    address->clear();
    address->setFocus();
    QTest::keyClicks(address, email);
    auto* password = shown<QLineEdit>(QStringLiteral("login-password-input"));
    password->clear();
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("demo-league"));
    clock.advance(std::chrono::milliseconds(50));
    settle();
    QTest::keyClick(password, Qt::Key_Return);
    return waitFor([&] {
      const auto& context = TeamContextService::instance().contextNotifier().value();
      return shown<AppShell>(QString()) != nullptr && context && context->capabilitiesLoaded;
    });
  }

  // From before installModule: what the install left behind goes in TearDown.
  InstalledModuleGuard installed;

 private:
  Motion motion_;
  std::unique_ptr<AuthRevisionListener> authListener_;
};

}  // namespace qor::test
