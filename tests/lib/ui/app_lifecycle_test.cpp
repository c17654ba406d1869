/*
 * Checks how the application state, the main window and quitting combine into one lifecycle state,
 * and how observers hear of changes. The first test feeds derive() a table of plain values. The
 * others drive the shared AppLifecycle instance with a real window or a forced state, so the
 * fixture must reset it after each test.
 */
#include "lib/ui/app_lifecycle.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>
#include <QWidget>

namespace qor {
namespace {

using S = AppLifecycleState;

TEST(AppLifecycleTest, StateIsDerivedFromTheApplicationAndTheWindow) {
  struct Case {
    Qt::ApplicationState app;
    bool windowHidden;
    bool quitting;
    S expected;
  };
  // The order of precedence shows in the mixed rows: quitting beats suspended, suspended beats a
  // hidden window, and a hidden window beats active or inactive.
  const Case cases[] = {
      {Qt::ApplicationActive, false, false, S::resumed},   {Qt::ApplicationInactive, false, false, S::inactive},
      {Qt::ApplicationActive, true, false, S::hidden},  // minimised or hidden window
      {Qt::ApplicationInactive, true, false, S::hidden},   {Qt::ApplicationHidden, false, false, S::hidden},
      {Qt::ApplicationSuspended, false, false, S::paused}, {Qt::ApplicationSuspended, true, false, S::paused},
      {Qt::ApplicationActive, false, true, S::detached},   {Qt::ApplicationSuspended, true, true, S::detached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.app << " hidden=" << c.windowHidden << " quitting=" << c.quitting);
    EXPECT_EQ(toString(AppLifecycle::derive(c.app, c.windowHidden, c.quitting)), toString(c.expected));
  }
}

class AppLifecycleWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The instance outlives the test, so a window or forced state left here would leak into the
    // next one.
    lifecycle.setMainWindow(nullptr);
    lifecycle.setStateForTesting(std::nullopt);
  }
  AppLifecycle& lifecycle = AppLifecycle::instance();
};

TEST_F(AppLifecycleWindowTest, MinimisingOrHidingTheMainWindowCountsAsHidden) {
  // Held by pointer so the test can destroy the window midway; the reference below is dead after
  // that.
  auto owned = std::make_unique<QWidget>();
  QWidget& window = *owned;
  window.resize(200, 100);
  lifecycle.setMainWindow(&window);
  EXPECT_EQ(lifecycle.state(), S::hidden);  // not shown yet

  QList<S> seen;
  // Declared after seen, so it is destroyed first and ends the callback that refers to seen.
  QObject observer;
  lifecycle.observe(&observer, [&](S s) { seen.append(s); });
  window.show();
  test::pumpEvents();
  // Whether the window also becomes active depends on the platform, so the test asks just for a
  // state other than hidden.
  EXPECT_NE(lifecycle.state(), S::hidden);
  window.showMinimized();
  test::pumpEvents();
  EXPECT_EQ(lifecycle.state(), S::hidden);
  window.showNormal();
  test::pumpEvents();
  EXPECT_NE(lifecycle.state(), S::hidden);
  window.hide();
  // No events are pumped here: hiding must count at once.
  EXPECT_EQ(lifecycle.state(), S::hidden);
  ASSERT_GE(seen.size(), 4) << seen.size();
  EXPECT_EQ(seen.last(), S::hidden);
  // One for minimising and one for hiding. The hidden state before observe() was called is not
  // reported.
  EXPECT_EQ(seen.count(S::hidden), 2);
  for (int i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);  // only real changes

  // A destroyed window stops counting.
  owned.reset();
  EXPECT_EQ(lifecycle.mainWindow(), nullptr);
  EXPECT_NE(lifecycle.state(), S::hidden);
}

TEST_F(AppLifecycleWindowTest, TestsCanSetTheStateAndObserversEndWithTheirContext) {
  QList<S> seen;
  auto observer = std::make_unique<QObject>();
  lifecycle.observe(observer.get(), [&](S s) { seen.append(s); });
  lifecycle.setStateForTesting(S::paused);
  lifecycle.setStateForTesting(S::paused);
  EXPECT_EQ(lifecycle.state(), S::paused);
  observer.reset();
  lifecycle.setStateForTesting(S::detached);
  EXPECT_EQ(lifecycle.state(), S::detached);
  // The second paused changes nothing, and detached comes after the context is gone, so a single
  // entry remains.
  EXPECT_EQ(seen, QList<S>{S::paused});
}

}  // namespace
}  // namespace qor
