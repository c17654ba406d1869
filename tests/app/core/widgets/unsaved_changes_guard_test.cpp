/*
 * Checks that leaving an editing page with unsaved changes asks first, and only once however many
 * guards or pops are involved. The fixture registers a page with two guards under a real router,
 * and pushEditor() opens it. A test then marks guards dirty, starts a pop and clicks a button of
 * the question. Whether the page was left is read from the router's current location.
 */
#include "app/core/widgets/unsaved_changes_guard.h"

#include "app/core/feature/screen_registry.h"
#include "app/core/shell/app_shell.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace qor {
namespace {

// An editing page on the root navigator ("/settings" pushed over the shell)
// with two guards, one of them dirty.
class UnsavedChangesGuardTest : public test::AppRouterFixture {
 protected:
  void SetUp() override {
    AppRouterFixture::SetUp();
    AppShell::setStartServicesForTesting(false);
    // The question's dialog leaves at once, without its closing motion.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The builder runs when the route is opened, so both guard pointers are null until
    // pushEditor() has been called.
    ScreenRegistry::instance().registerScreen("DsLivePracticeScreen", [this](const ScreenRequest&) {
      auto* page = new QWidget;
      page->setObjectName("edit-page");
      dirtyGuard = new UnsavedChangesGuard(new QWidget, page);
      cleanGuard = new UnsavedChangesGuard(new QWidget, page);
      return page;
    });
    makeRouter(QStringLiteral("/"));
    window = std::make_unique<test::RouterWindow>(router.get(), QSize(1280, 800));
  }
  void TearDown() override {
    // The window was built on the router, so it goes before the base class tears its part down.
    window.reset();
    AppShell::setStartServicesForTesting(true);
    setPlatformReduceMotionForTesting(std::nullopt);
    AppRouterFixture::TearDown();
  }
  // Passes over hidden buttons, since a closed dialog may still be among the children. Null means
  // that no question is on screen.
  QPushButton* dialogButton(const char* key) {
    for (QPushButton* b : window->top->findChildren<QPushButton*>(key))
      if (b->isVisible()) return b;
    return nullptr;
  }
  // Pushes the editing page and starts a pop of it.
  void pushEditor() {
    // The task is kept in the fixture, so it lives on while the test works with the pushed page.
    pushed = router->push(QStringLiteral("/race-live/practice"));
    test::pumpEvents();
    ASSERT_NE(dirtyGuard, nullptr);
  }

  std::unique_ptr<test::RouterWindow> window;
  // QPointer turns null when the guard is deleted with its page, so no dangling pointer is left
  // after a discard.
  QPointer<UnsavedChangesGuard> dirtyGuard;
  QPointer<UnsavedChangesGuard> cleanGuard;
  std::optional<QCoro::Task<QVariant>> pushed;
};

TEST_F(UnsavedChangesGuardTest, ADirtyFormAsksOnceAndKeepEditingOrDiscardDecides) {
  pushEditor();
  if (!router->canPop()) GTEST_SKIP() << "the editing route is not pushed over the shell in this table";
  // One dirty guard is enough to hold the page, although the other stays clean.
  dirtyGuard->setDirty(true);
  const QString editing = router->currentLocation();

  auto first = router->pop();
  test::pumpEvents();
  ASSERT_NE(dialogButton("unsaved-keep"), nullptr) << "the question is shown";
  // The first pop is still waiting for its answer here, and this one must not open a second
  // dialog.
  auto second = router->pop();
  test::pumpEvents();
  EXPECT_EQ(window->top->findChildren<QWidget*>("qor-dialog").size(), 1) << "one question per page";
  QTest::mouseClick(dialogButton("unsaved-keep"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), editing);

  // Choosing to keep editing settles only that question: the form is still dirty, so a new pop
  // asks again.
  auto third = router->pop();
  test::pumpEvents();
  ASSERT_NE(dialogButton("unsaved-discard"), nullptr);
  QTest::mouseClick(dialogButton("unsaved-discard"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_NE(router->currentLocation(), editing);
}

TEST_F(UnsavedChangesGuardTest, ACleanFormLeavesAtOnceAndConfirmLeaveOutsidePagesIsTrue) {
  pushEditor();
  if (!router->canPop()) GTEST_SKIP() << "the editing route is not pushed over the shell in this table";
  const QString editing = router->currentLocation();
  EXPECT_TRUE(test::run(UnsavedChangesGuard::confirmLeave(dirtyGuard.data())));
  // This widget belongs to no page and no guard, so there is nothing to ask about.
  QWidget loose;
  EXPECT_TRUE(test::run(UnsavedChangesGuard::confirmLeave(&loose)));
  auto pop = router->pop();
  test::pumpEvents();
  EXPECT_EQ(dialogButton("unsaved-keep"), nullptr);
  EXPECT_NE(router->currentLocation(), editing);
}

TEST_F(UnsavedChangesGuardTest, TwoDirtyGuardsOnOnePageAskOnce) {
  pushEditor();
  if (!router->canPop()) GTEST_SKIP() << "the editing route is not pushed over the shell in this table";
  dirtyGuard->setDirty(true);
  // Despite its name this guard is made dirty as well, so that both have a reason to ask.
  cleanGuard->setDirty(true);
  const QString editing = router->currentLocation();
  auto pop = router->pop();
  test::pumpEvents();
  ASSERT_NE(dialogButton("unsaved-discard"), nullptr);
  QTest::mouseClick(dialogButton("unsaved-discard"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(dialogButton("unsaved-discard"), nullptr) << "the second guard does not ask again";
  EXPECT_NE(router->currentLocation(), editing);
}

}  // namespace
}  // namespace qor
