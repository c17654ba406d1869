/*
 * Exercises a router whose shell wraps three branches, each with its own navigator, inside one
 * page of the root navigator. Navigation goes through the router or the ShellContext, and the
 * tests compare the navigators' state with the widgets a Window shows. The two can differ:
 * navigators work with no window attached, and a branch can lose its widgets yet keep its history.
 * The fixture's router is built in SetUp but starts later, when a test attaches a Window or
 * navigates. Attaching a Window first opens "/", so later branch switches start from branch 0.
 */
#include "lib/routing/navigator.h"
#include "lib/routing/navigator_view.h"
#include "lib/routing/router.h"
#include "lib/routing/shell_context.h"
#include "lib/routing/stacked_branch_container.h"
#include "lib/routing/ticker_mode.h"
#include "tests/lib/routing/routing_test_support.h"

#include <gtest/gtest.h>

namespace qor::routing {
namespace {

using test::BuildLog;
using test::page;
using test::RecordingObserver;
using test::TestPage;
using test::Window;

// Branches 0 ("/") and 1 ("/mail") keep their widgets when left, and branch 2 does not. Two
// routes, "/login" and "/race-live/:id", lie outside the shell and take the whole window.
class RouterShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RouterConfig config;
    config.routes.push_back(page("/login", log));
    config.routes.push_back(page("/race-live/:id", log));
    ShellRoute shell;
    shell.branches.push_back({{page("/", log, PageKind::instant)}, "/", true});
    shell.branches.push_back({{page("/mail", log, PageKind::instant)}, "/mail", true});
    // "/mail/new" belongs to this branch in spite of its path, so going there from "/mail" is a
    // branch switch. The last field, false, makes the branch drop its widgets when it is left.
    shell.branches.push_back(
        {{page("/next-race", log), page("/mail/new", log), page("/my-team", log), page("/rider/:id/cv", log)},
         "/next-race",
         false});
    // Runs once for each shell that is put on screen, so shellBuilds tells whether a shell was
    // kept or made anew. The frame has no parent when it is returned, so the caller has to place
    // it.
    shell.builder = [this](ShellContext& s) -> QWidget* {
      ++shellBuilds;
      context = &s;
      auto* frame = new QWidget;
      frame->setObjectName("shell-frame");
      auto* layout = new QVBoxLayout(frame);
      auto* title = new QLabel(QStringLiteral("Shell"), frame);
      title->setObjectName("shell-title");
      layout->addWidget(title);
      // The stretch of 1 gives the container the height the title leaves over, which the on-screen
      // size test relies on.
      layout->addWidget(s.branchContainer(), 1);
      return frame;
    };
    config.routes.push_back(std::move(shell));
    config.initialLocation = "/";
    config.observers.push_back(observer);
    router = std::make_unique<Router>(std::move(config));
  }

  // The cast is unchecked and relies on the shown page being a TestPage. A null page stays null,
  // so tests can check for it.
  TestPage* shown(Window& w) { return static_cast<TestPage*>(test::shownPage(*router, w.top.get())); }
  StackedBranchContainer* container(Window& w) {
    return w.top->findChild<StackedBranchContainer*>(QString(), Qt::FindChildrenRecursively);
  }

  std::shared_ptr<BuildLog> log = std::make_shared<BuildLog>();
  std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
  std::unique_ptr<Router> router;
  // Turns null by itself when the shell ends, which is how a test sees that the context was
  // destroyed.
  QPointer<ShellContext> context;
  int shellBuilds = 0;
};

TEST_F(RouterShellTest, KeptBranchesKeepTheirWidgetsHiddenWithTickerModeOff) {
  Window window(router.get(), {1024, 700});
  ASSERT_NE(context, nullptr);
  TestPage* home = shown(window);
  ASSERT_NE(home, nullptr);
  // Typed text lives in the widget alone, so finding it later proves that the page was kept and
  // not rebuilt.
  home->edit()->setText("typed at home");
  EXPECT_EQ(log->builds.value("/mail"), 0);  // no branch is built before it is first shown

  router->go("/mail");
  TestPage* mail = shown(window);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(context->currentIndex(), 1);
  EXPECT_FALSE(home->isVisible());
  EXPECT_FALSE(TickerMode::isEnabled(home));
  // The edit is a child of the page, so this shows that the switched-off mode reaches descendants
  // too.
  EXPECT_FALSE(TickerMode::isEnabled(home->edit()));
  EXPECT_TRUE(TickerMode::isEnabled(mail));

  router->go("/");
  EXPECT_EQ(shown(window), home);  // the same widget, with its state
  EXPECT_EQ(home->edit()->text(), QStringLiteral("typed at home"));
  EXPECT_TRUE(TickerMode::isEnabled(home->edit()));
  EXPECT_FALSE(mail->isVisible());
  EXPECT_EQ(log->builds.value("/"), 1);
  EXPECT_EQ(log->builds.value("/mail"), 1);
  // The shell's frame stayed alive throughout.
  EXPECT_EQ(shellBuilds, 1);
  auto* title = qor::test::find<QLabel>(window.top.get(), "shell-title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isVisible());
}

TEST_F(RouterShellTest, TheOtherBranchLosesItsWidgetsWhenLeftAndIsRebuiltAtItsLocationOnReturn) {
  Window window(router.get());
  router->go("/my-team");
  // QPointer turns null when the page is deleted, so the checks after the switch need no access to
  // a dead widget.
  QPointer<TestPage> team = shown(window);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(context->currentIndex(), 2);
  team->edit()->setText("lost");
  QCoro::Task<QVariant> pushed = router->push("/rider/5/cv");
  QPointer<TestPage> cv = shown(window);

  router->go("/mail");
  // Lets deferred deletions run before the pointers are checked.
  qor::test::pumpEvents();
  EXPECT_TRUE(team.isNull());
  EXPECT_TRUE(cv.isNull());
  EXPECT_EQ(container(window)->branchView(2), nullptr);
  // The branch remembers where it was.
  EXPECT_EQ(context->branchLocation(2), QStringLiteral("/rider/5/cv"));
  // The navigator still holds both entries, "/my-team" with "/rider/5/cv" on top, although neither
  // has a widget now.
  EXPECT_TRUE(context->branchNavigator(2)->canPop());

  context->goBranch(2);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/5/cv"));
  TestPage* again = shown(window);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), QStringLiteral("/rider/5/cv"));
  // One build for the push and one for the return. The page underneath is not built yet at this
  // point.
  EXPECT_EQ(log->builds.value("/rider/:id/cv"), 2);
  // The page under it is rebuilt, fresh, when it comes back to the top.
  qor::test::run(router->pop());
  TestPage* teamAgain = shown(window);
  ASSERT_NE(teamAgain, nullptr);
  EXPECT_EQ(teamAgain->text(), QStringLiteral("/my-team"));
  EXPECT_TRUE(teamAgain->edit()->text().isEmpty());
  EXPECT_EQ(log->builds.value("/my-team"), 2);
}

TEST_F(RouterShellTest, GoingFromMailToAnotherBranchAndBackKeepsTheMailPage) {
  Window window(router.get());
  router->go("/mail?thread=1");
  TestPage* mail = shown(window);
  mail->edit()->setText("reply");
  router->go("/mail/new");  // a go, not a push: the other branch becomes current
  EXPECT_EQ(context->currentIndex(), 2);
  router->go("/mail?thread=1");
  EXPECT_EQ(context->currentIndex(), 1);
  EXPECT_EQ(shown(window), mail);
  EXPECT_EQ(mail->edit()->text(), QStringLiteral("reply"));
  // The first event was recorded before the three switches, so mid(1) skips it. The strings also
  // show that each switch is reported with its full location, query included.
  EXPECT_EQ(observer->events.mid(1),
            (QStringList{"branch 0->1 /mail?thread=1", "branch 1->2 /mail/new", "branch 2->1 /mail?thread=1"}));
}

TEST_F(RouterShellTest, PushStacksOnTheCurrentBranchWhicheverBranchTheRouteBelongsTo) {
  Window window(router.get());
  router->go("/mail");
  // The route is declared in branch 2, yet its page lands on branch 1, the current one. Branch 2
  // was never opened, so its depth stays 0.
  QCoro::Task<QVariant> pushed = router->push("/rider/3/cv");
  EXPECT_EQ(context->currentIndex(), 1);
  EXPECT_EQ(context->branchNavigator(1)->depth(), 2);
  EXPECT_EQ(context->branchNavigator(2)->depth(), 0);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/3/cv"));
  EXPECT_EQ(router->rootNavigator().depth(), 1);  // the shell is one page of the window
  TestPage* cv = shown(window);
  ASSERT_NE(cv, nullptr);
  EXPECT_TRUE(router->isTopmost(cv));
  // Chrome outside the pages counts as the top route while the shell is on top.
  EXPECT_TRUE(router->isTopmost(qor::test::find<QLabel>(window.top.get(), "shell-title")));

  // The value given to pop becomes the result of the push that opened the page.
  EXPECT_TRUE(qor::test::run(router->pop(QVariant(QStringLiteral("done")))));
  // A QCoro task can be moved but not copied, so it is handed over to be awaited.
  EXPECT_EQ(qor::test::run(std::move(pushed)), QVariant(QStringLiteral("done")));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
  EXPECT_FALSE(router->canPop());
}

TEST_F(RouterShellTest, GoBranchWithTheInitialLocationReturnsTheBranchToItsFirstPage) {
  Window window(router.get());
  router->go("/mail?thread=9");
  TestPage* mail = shown(window);
  QCoro::Task<QVariant> pushed = router->push("/rider/1/cv");
  context->goBranch(0);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
  context->goBranch(1);  // comes back as it was left
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/1/cv"));
  // With true the branch drops what was stacked on it and takes its configured location "/mail",
  // not the "/mail?thread=9" it was first opened with.
  context->goBranch(1, true);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
  EXPECT_EQ(shown(window), mail);  // the first page is kept and told its new location
  EXPECT_EQ(mail->last.location, QStringLiteral("/mail"));
  // The reset removed the pushed page without a pop value, so its push completes with an invalid
  // QVariant.
  EXPECT_FALSE(qor::test::run(std::move(pushed)).isValid());
}

TEST_F(RouterShellTest, ABranchNeverShownOpensAtItsInitialLocation) {
  // No window is attached: the shell context and its navigators exist without any widgets.
  router->go("/");
  ShellContext* shell = router->currentShell();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->branchCount(), 3);
  // Before the first visit the location comes from the branch's configuration, since its navigator
  // is still empty.
  EXPECT_EQ(shell->branchLocation(2), QStringLiteral("/next-race"));
  EXPECT_EQ(shell->branchNavigator(2)->depth(), 0);
  shell->goBranch(2);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/next-race"));
  EXPECT_EQ(shell->currentIndex(), 2);
}

TEST_F(RouterShellTest, ABranchSwitchRunsTheRedirectForTheBranchLocation) {
  RouterConfig config;
  // Declared before the router that calls the redirect, so the captured reference stays valid for
  // the router's whole life.
  bool signedIn = true;
  config.routes.push_back(page("/login", log));
  ShellRoute shell;
  shell.branches.push_back({{page("/", log)}, "/", true});
  shell.branches.push_back({{page("/mail", log)}, "/mail", true});
  config.routes.push_back(std::move(shell));
  config.redirect = [&](const RouteState& s) -> std::optional<QString> {
    if (!signedIn && s.path != "/login") return QStringLiteral("/login");
    return std::nullopt;
  };
  Router r(std::move(config));
  // Gives branch 1 a remembered location and then leaves it, so that goBranch has "/mail" to
  // return to while signed out.
  r.go("/mail");
  r.go("/");
  signedIn = false;
  r.currentShell()->goBranch(1);
  EXPECT_EQ(r.currentLocation(), QStringLiteral("/login"));
  // "/login" lies outside the shell, so a redirected branch switch can end the shell it started
  // from.
  EXPECT_EQ(r.currentShell(), nullptr);
}

TEST_F(RouterShellTest, LeavingTheShellEndsItAndCompletesItsPushes) {
  Window window(router.get());
  router->go("/mail");
  QCoro::Task<QVariant> pushed = router->push("/rider/1/cv");
  QPointer<QWidget> frame = qor::test::find(window.top.get(), "shell-frame");
  ASSERT_NE(frame, nullptr);
  router->go("/login");
  EXPECT_EQ(router->currentShell(), nullptr);
  // The push completes although nobody popped its page: leaving the shell discards the branch's
  // stack.
  EXPECT_FALSE(qor::test::run(std::move(pushed)).isValid());
  qor::test::pumpEvents();
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(context.isNull());
  // Coming back builds a new shell with fresh branches.
  router->go("/mail");
  EXPECT_EQ(shellBuilds, 2);
  // The first shell had opened branch 0 when the window was attached. Depth 0 shows that the new
  // shell took over none of that.
  EXPECT_EQ(router->currentShell()->branchNavigator(0)->depth(), 0);
}

TEST_F(RouterShellTest, AFullWindowPageCoversTheShellAndPopsBackToIt) {
  Window window(router.get());
  router->go("/mail");
  TestPage* mail = shown(window);
  // This route lies outside the shell, so the page goes on the root navigator: the shell and this
  // page make a depth of 2.
  QCoro::Task<QVariant> pushed = router->push("/race-live/4");
  EXPECT_EQ(router->rootNavigator().depth(), 2);
  QWidget* frame = qor::test::find(window.top.get(), "shell-frame");
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FALSE(TickerMode::isEnabled(mail));
  EXPECT_FALSE(router->isTopmost(mail));
  // The shell still exists underneath. currentShell is null because the shell is not the top page.
  EXPECT_EQ(router->currentShell(), nullptr);
  qor::test::run(router->pop());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(shown(window), mail);
  EXPECT_TRUE(TickerMode::isEnabled(mail));
}

TEST_F(RouterShellTest, APushIntoTheShellFromAFullWindowPageAboveItClosesThatPage) {
  router->go("/mail");
  QCoro::Task<QVariant> live = router->push("/race-live/4");
  // The target belongs inside the shell, so the page above must close first. The new page then
  // joins "/mail" on branch 1, giving that branch depth 2 and the root depth 1.
  QCoro::Task<QVariant> cv = router->push("/rider/2/cv");
  EXPECT_FALSE(qor::test::run(std::move(live)).isValid());
  EXPECT_EQ(router->rootNavigator().depth(), 1);
  EXPECT_EQ(router->currentShell()->branchNavigator(1)->depth(), 2);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/2/cv"));
}

TEST_F(RouterShellTest, ANewQueryInAKeptBranchReachesThePageInPlace) {
  Window window(router.get());
  router->go("/mail?thread=1");
  TestPage* mail = shown(window);
  router->go("/");
  router->go("/mail?thread=2");
  EXPECT_EQ(shown(window), mail);
  // The first showing at thread=1 is not counted, and neither is leaving for "/". The return with
  // thread=2 is the one update.
  EXPECT_EQ(mail->updates, 1);
  EXPECT_EQ(mail->last.queryParameter(u"thread"), QStringLiteral("2"));
}

TEST_F(RouterShellTest, TheShellAppearsOnScreenWithTheCurrentBranchPage) {
  Window window(router.get(), {640, 480});
  router->go("/mail?thread=4");
  TestPage* mail = shown(window);
  ASSERT_NE(mail, nullptr);
  auto* label = mail->findChild<QLabel*>("page-label");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), QStringLiteral("/mail?thread=4"));
  // The page fills the branch area below the shell's title.
  QWidget* frame = qor::test::find(window.top.get(), "shell-frame");
  EXPECT_EQ(frame->size(), QSize(640, 480));
  // The page and the title have different parents, so both are mapped to the window's coordinates
  // before they are compared.
  const QRect pageRect(mail->mapTo(window.top.get(), QPoint(0, 0)), mail->size());
  auto* title = qor::test::find<QLabel>(window.top.get(), "shell-title");
  const QRect titleRect(title->mapTo(window.top.get(), QPoint(0, 0)), title->size());
  EXPECT_GE(pageRect.top(), titleRect.bottom());
  // The bounds are loose on purpose of the layout: the title's height depends on the font, so
  // exact page sizes would not hold everywhere.
  EXPECT_GT(pageRect.height(), 300);
  EXPECT_GT(pageRect.width(), 600);
}

TEST_F(RouterShellTest, ARouterViewAttachedLaterBuildsTheShellOnlyThen) {
  router->go("/mail");
  QCoro::Task<QVariant> pushed = router->push("/rider/8/cv");
  EXPECT_EQ(shellBuilds, 0);
  EXPECT_EQ(log->total(), 0);
  Window window(router.get());
  EXPECT_EQ(shellBuilds, 1);
  // Comparing the whole map also proves that "/mail", which lies under the pushed page, was not
  // built.
  EXPECT_EQ(log->builds, (QMap<QString, int>{{"/rider/:id/cv", 1}}));
  EXPECT_EQ(shown(window)->text(), QStringLiteral("/rider/8/cv"));
}

// A container that keeps no branch: every switch rebuilds the branch shown.
class ForgetfulContainer : public BranchContainer {
 public:
  explicit ForgetfulContainer(ShellContext& shell) : BranchContainer(shell) {}
  // Replaces the current view with a new one for the given branch. On the first call there is no
  // old view to remove.
  void showBranch(int index) override {
    shown << index;
    if (view) {
      view->detach();
      // This just queues the deletion, so the old view still exists while the next one is created.
      // That is why it is detached beforehand.
      view->deleteLater();
    }
    view = createBranchView(index);
    // No layout manages the view, so it is sized by hand. A child added to a parent that is
    // already visible also needs an explicit show.
    view->setGeometry(rect());
    view->show();
  }
  QList<int> shown;
  // Becomes null if the view is deleted elsewhere, so the check in showBranch does not meet a
  // dangling pointer.
  QPointer<NavigatorView> view;
};

TEST(RouterShellContainerTest, AShellCanBringItsOwnBranchContainerAndNeedsNoBuilder) {
  auto log = std::make_shared<BuildLog>();
  RouterConfig config;
  ShellRoute shell;
  shell.branches.push_back({{page("/a", log)}, "/a", true});
  shell.branches.push_back({{page("/b", log)}, "/b", true});
  ForgetfulContainer* made = nullptr;
  // The assignment stores the container for the test and is also the value returned to the router.
  shell.container = [&made](ShellContext& s) -> BranchContainer* { return made = new ForgetfulContainer(s); };
  config.routes.push_back(std::move(shell));
  config.initialLocation = "/a";
  Router router(std::move(config));
  Window window(&router);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(router.currentShell()->shellWidget(), made);  // without a builder the container is the shell
  router.go("/b");
  router.go("/a");
  // Attaching the window showed branch 0 first, and the two go calls added 1 and 0.
  EXPECT_EQ(made->shown, (QList<int>{0, 1, 0}));
  EXPECT_EQ(log->builds.value("/a"), 2);  // this container keeps nothing
  auto* pageA = static_cast<TestPage*>(test::shownPage(router, window.top.get()));
  ASSERT_NE(pageA, nullptr);
  EXPECT_EQ(pageA->text(), QStringLiteral("/a"));
}

}  // namespace
}  // namespace qor::routing
