/*
 * Checks when a page that is shown again should load its data anew, by the age of the last load,
 * by a trigger that fired while it was hidden, and by a recovered connection. A page is hidden or
 * shown by switching TickerMode on its parent, and two counters record the calls of the hooks. The
 * revisit hook is put off past the current turn, so the tests step the clock before they look for
 * it.
 */
#include "app/core/widgets/page_revisit.h"

#include "app/core/backend/connection_status.h"
#include "lib/base/notifier.h"
#include "lib/routing/ticker_mode.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace qor {
namespace {

using namespace std::chrono_literals;
using routing::TickerMode;

class PageRevisitTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ConnectionStatus::setInstanceForTesting(&status);
    branch = std::make_unique<QWidget>();
    page = new QWidget(branch.get());
  }
  // The branch takes the page with it, and this happens while the connection status is still
  // installed.
  void TearDown() override {
    branch.reset();
    ConnectionStatus::setInstanceForTesting(nullptr);
  }
  PageRevisit* make() {
    return new PageRevisit(
        page, [this] { ++revisits; }, [this] { ++hides; }, QList<Notifier*>{&trigger});
  }
  void frame() { clock.advance(1ms); }
  // The value is a counter, so raising it by one is a change that reaches the listeners every
  // time.
  void reconnect() { status.recoveries().setValue(status.recoveries().value() + 1); }

  ConnectionStatus status;
  Notifier trigger;
  std::unique_ptr<QWidget> branch;
  QWidget* page = nullptr;
  int revisits = 0;
  int hides = 0;
};

TEST_F(PageRevisitTest, TheReloadRuleByAgeWithTheExactBoundary) {
  PageRevisit* r = make();
  EXPECT_TRUE(r->pageNeedsReload()) << "never loaded";
  r->markPageLoaded();
  clock.advance(59s);
  EXPECT_FALSE(r->pageNeedsReload());
  clock.advance(1s);
  EXPECT_TRUE(r->pageNeedsReload()) << "exactly the maximum age reloads";
  r->markPageLoaded();
  clock.advance(30s);
  EXPECT_TRUE(r->pageNeedsReload(30s)) << "the highlights card's 30 s";
  r->markPageLoaded();
  // The load now lies 10 s in the future, an age of minus 10 s. That is below the limit, so it
  // does not count as old.
  clock.setNow(clock.now() - 10s);
  EXPECT_FALSE(r->pageNeedsReload()) << "a clock that went back";
}

TEST_F(PageRevisitTest, ATriggerWhileHiddenIsConsumedOnceAndIgnoredWhileShown) {
  PageRevisit* r = make();
  r->markPageLoaded();
  trigger.notify();
  EXPECT_FALSE(r->pageNeedsReload()) << "shown pages follow live changes themselves";
  TickerMode::setEnabled(branch.get(), false);
  EXPECT_EQ(hides, 1);
  trigger.notify();
  // One second is far below the 60 s limit, so the reload asked for next can come only from the
  // trigger.
  clock.advance(1s);
  EXPECT_TRUE(r->pageNeedsReload());
  EXPECT_FALSE(r->pageNeedsReload()) << "the pending flag is consumed";
}

TEST_F(PageRevisitTest, ShownAgainTheHookRunsAfterTheTurnOnlyIfStillShown) {
  make();
  TickerMode::setEnabled(branch.get(), false);
  TickerMode::setEnabled(branch.get(), true);
  EXPECT_EQ(revisits, 0) << "not in the same turn";
  frame();
  EXPECT_EQ(revisits, 1);

  TickerMode::setEnabled(branch.get(), false);
  TickerMode::setEnabled(branch.get(), true);
  TickerMode::setEnabled(branch.get(), false);
  frame();
  EXPECT_EQ(revisits, 1) << "hidden again before the callback";
  // One hide from the first change and two from the second group. Unlike the revisit hook, this
  // one is not put off, so a short hide counts as well.
  EXPECT_EQ(hides, 3);

  TickerMode::setEnabled(branch.get(), true);
  // Deleted while a revisit is still waiting for its turn. Qt takes the page off its parent's list
  // of children, so the branch does not delete it again.
  delete page;
  frame();
  EXPECT_EQ(revisits, 1) << "a page that is gone gets no call";
}

TEST_F(PageRevisitTest, AReconnectForgetsTheLoadAndRevisitsAShownPageOrMarksAHiddenOne) {
  PageRevisit* r = make();
  r->markPageLoaded();
  reconnect();
  frame();
  EXPECT_EQ(revisits, 1);
  EXPECT_TRUE(r->pageNeedsReload()) << "the last load time was cleared";

  r->markPageLoaded();
  TickerMode::setEnabled(branch.get(), false);
  reconnect();
  frame();
  EXPECT_EQ(revisits, 1);
  TickerMode::setEnabled(branch.get(), true);
  frame();
  EXPECT_EQ(revisits, 2);
  EXPECT_TRUE(r->pageNeedsReload());
  // Asking twice uses nothing up here: with no load on record the answer stays true until
  // markPageLoaded is called.
  EXPECT_TRUE(r->pageNeedsReload()) << "still never loaded since the reconnect";
}

TEST_F(PageRevisitTest, APageBuiltHiddenOrMovedTakesItsPlacesVisibilityWithoutAHook) {
  TickerMode::setEnabled(branch.get(), false);
  PageRevisit* r = make();
  EXPECT_FALSE(r->pageVisible());
  QWidget shown;
  page->setParent(&shown);
  EXPECT_TRUE(r->pageVisible());
  frame();
  EXPECT_EQ(revisits, 0);
  EXPECT_EQ(hides, 0);
  EXPECT_EQ(PageRevisit::of(page), r);
  // The local widget would delete the page as its child when the test ends, so the page goes back
  // to the branch that owns it.
  page->setParent(branch.get());
}

}  // namespace
}  // namespace qor
