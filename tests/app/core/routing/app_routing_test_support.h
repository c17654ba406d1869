#pragma once

#include "app/core/config/app_flags.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/onboarding_status_service.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qor::test {

// The redirect rule's live values, set by the test.
struct FakeSession {
  bool signedIn = true;
  QString home = QStringLiteral("/");
  OnboardingStatus status = OnboardingStatus::done;
  bool loading = false;

  AppRedirectInputs inputs() {
    AppRedirectInputs in;
    in.signedIn = [this] { return signedIn; };
    in.home = [this] { return home; };
    in.status = [this] { return status; };
    in.loading = [this] { return loading; };
    return in;
  }
};

// A router with the app's table and rule over a fake session, without page
// transitions; the briefing room is switched on unless the test says otherwise.
class AppRouterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppFlags::debugOverrides()[AppFlag::briefingRoom] = true;
    ScreenRegistry::instance().clear();
  }
  void TearDown() override {
    router.reset();
    pumpEvents();
    // The shell writes these process-wide values as locations pass through it.
    adminShownTab().setValue(QStringLiteral("home"));
    viewAsRider().setValue(false);
    AppFlags::debugOverrides().clear();
    ScreenRegistry::instance().clear();
  }

  routing::Router& makeRouter(std::optional<QString> initial = QStringLiteral("/")) {
    AppRouterOptions options;
    options.inputs = session.inputs();
    options.initialLocation = std::move(initial);
    options.noTransition = true;
    router = makeAppRouter(std::move(options));
    return *router;
  }

  FakeSession session;
  std::unique_ptr<routing::Router> router;
};

// A top-level window of a chosen size showing a router.
struct RouterWindow {
  explicit RouterWindow(routing::Router* router, QSize size = {1024, 700}) : top(new QWidget) {
    top->resize(size);
    auto* layout = new QVBoxLayout(top.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new routing::RouterView(router, top.get());
    layout->addWidget(view);
    top->show();
    pumpEvents();
  }
  std::unique_ptr<QWidget> top;
  routing::RouterView* view = nullptr;
};

// The visible page of the router with this object name, topmost first.
inline QWidget* shownPage(routing::Router& router, QWidget* root,
                          const QString& name = QStringLiteral("unregistered-screen")) {
  for (QWidget* w : root->findChildren<QWidget*>(name))
    if (w->isVisible() && router.isTopmost(w)) return w;
  return nullptr;
}

// A shown, active window of that size that holds a view of the app's router.
inline std::unique_ptr<QWidget> showAppRouterWindow(QSize size) {
  auto window = std::make_unique<QWidget>();
  window->resize(size);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
  window->show();
  QApplication::setActiveWindow(window.get());
  return window;
}

}  // namespace qor::test
