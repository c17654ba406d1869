/*
 * Checks small view parts of the shell one by one: the page that follows the chosen tab, the tab
 * bar's two forms, the hover prefetch, the search field that gets the focus, and the phone's mode
 * switch. The chosen tab lives in one notifier shared by the whole process, so tests that set it
 * empty it again at their end. Widgets that depend on visibility or focus are put in a shown
 * window first, and deferred work is run by pumping events.
 */
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/prefetch_on_hover.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The state is set before the page exists, so the first check covers what the constructor reads,
// and the later ones cover changes.
TEST(ShellTabBuilderView, FollowsOnlyTheTabStatesOfItsRoute) {
  appShellTab().setValue({"/standings", 2});
  QList<int> built;
  ShellTabBuilder page("/peloton", [&](int index) {
    built << index;
    return new QWidget;
  });
  EXPECT_EQ(page.currentIndex(), 0) << "another route's state";
  appShellTab().setValue({"/peloton", 1});
  EXPECT_EQ(page.currentIndex(), 1);
  appShellTab().setValue({"/standings", 3});
  EXPECT_EQ(page.currentIndex(), 1);
  appShellTab().setValue({"/peloton/rider/7", 2});
  EXPECT_EQ(page.currentIndex(), 2) << "a plain text prefix";
  // One build for the start and one for each change followed; the "/standings" state with index 3
  // built nothing.
  EXPECT_EQ(built, (QList<int>{0, 1, 2}));
  appShellTab().setValue({});
}

TEST(ShellTabBuilderView, OnAPageOnViewTheChosenTabsPageShowsAndTheOldOneGoesAtOnce) {
  appShellTab().setValue({"/next-race", 0});
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // A QPointer turns null when its widget is deleted, which lets the test tell a hidden page from
  // a deleted one.
  QList<QPointer<QWidget>> pages;
  auto* page = new ShellTabBuilder("/next-race", [&](int) {
    pages << new QWidget;
    return pages.last().data();
  });
  layout->addWidget(page);
  window.show();
  ASSERT_TRUE(pages.last()->isVisible());
  appShellTab().setValue({"/next-race", 1});
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[1]->isVisible()) << "a page built for a shown tab bar is shown";
  EXPECT_TRUE(pages[0] && !pages[0]->isVisible()) << "hidden at once, deleted later";
  test::pumpEvents();
  EXPECT_FALSE(pages[0]);
  appShellTab().setValue({});
}

// Four and six tabs lie on either side of the limit. The picker needs both many tabs and the
// compact form, given by the third argument. Index 9 is past the end of six tabs and must still
// give a working bar.
TEST(ShellTopTabBarView, PillsUpToFiveTabsAndThePickerBeyondOnCompact) {
  const QStringList four = {"Overview", "Jerseys", "Teams", "History"};
  const QStringList six = {"a", "b", "c", "d", "e", "f"};
  EXPECT_FALSE(ShellTopTabBar(four, 0, true, {}).showsPicker());
  EXPECT_TRUE(ShellTopTabBar(six, 9, true, {}).showsPicker());
  EXPECT_FALSE(ShellTopTabBar(six, 0, false, {}).showsPicker());
}

class HoverAndSearchTest : public test::VirtualTimeTest {};

// Leaving at 50 ms disarms the timer. The second hover then runs its own 100 ms, at the end of
// which the prefetch is no longer armed.
TEST_F(HoverAndSearchTest, TheHoverPrefetchArmsForOneHundredMilliseconds) {
  QWidget entry;
  auto* prefetch = new PrefetchOnHover(&entry, QStringLiteral("/standings"));
  QEvent enter(QEvent::Enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&entry, &enter);
  EXPECT_TRUE(prefetch->isArmed());
  clock.advance(50ms);
  QApplication::sendEvent(&entry, &leave);
  EXPECT_FALSE(prefetch->isArmed()) << "a sweep across the entry warms nothing";
  QApplication::sendEvent(&entry, &enter);
  clock.advance(100ms);
  EXPECT_FALSE(prefetch->isArmed()) << "fired once";
}

// Age goes by when the SearchTarget was made, not by the field's place in the layout.
TEST(SearchTargetFocus, TheNewestFieldThatCanTakeTheFocusWins) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* older = new QLineEdit;
  auto* newer = new QLineEdit;
  layout->addWidget(older);
  layout->addWidget(newer);
  new SearchTarget(older);
  auto* newest = new SearchTarget(newer);
  window.show();
  QApplication::setActiveWindow(&window);
  EXPECT_TRUE(SearchTarget::focusCurrent());
  EXPECT_EQ(QApplication::focusWidget(), newer);
  newer->setEnabled(false);
  EXPECT_TRUE(SearchTarget::focusCurrent());
  EXPECT_EQ(QApplication::focusWidget(), older) << "a disabled field is passed over";
  delete newest;
  // Enabled again, the newer field could take the focus; it is passed over now because its target
  // is gone.
  newer->setEnabled(true);
  EXPECT_TRUE(SearchTarget::focusCurrent());
  EXPECT_EQ(QApplication::focusWidget(), older);
}

}  // namespace
}  // namespace qor

#include "app/core/shell/mode_switch.h"

namespace qor {
namespace {

// Widths of 599 and 600 pin the limit to the pixel, and going back to 400 shows that the row
// returns after being hidden.
TEST(PhoneModeSwitchRowView, ShowsBelowSixHundredPixelsOnly) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // Starts as the mode that is already selected, so that league at the end can come from the click
  // alone.
  AppMode chosen = AppMode::manager;
  layout->addWidget(new PhoneModeSwitchRow(AppMode::manager, [&](AppMode m) { chosen = m; }));
  layout->addStretch(1);
  window.resize(599, 400);
  window.show();
  test::pumpEvents();
  // Height is checked too, because a widget can count as visible while its layout gives it no
  // room.
  auto shown = [&] {
    for (QWidget* w : window.findChildren<QWidget*>("mode-switch"))
      if (w->isVisible() && w->height() > 0) return true;
    return false;
  };
  EXPECT_TRUE(shown());
  window.resize(600, 400);
  test::pumpEvents();
  EXPECT_FALSE(shown());
  window.resize(400, 400);
  test::pumpEvents();
  ASSERT_TRUE(shown());
  // Several widgets may carry this name; the click has to go to one that is on view.
  QWidget* league = nullptr;
  for (QWidget* w : window.findChildren<QWidget*>("mode-switch-league"))
    if (w->isVisible()) league = w;
  ASSERT_NE(league, nullptr);
  QTest::mouseClick(league, Qt::LeftButton);
  EXPECT_EQ(chosen, AppMode::league);
}

}  // namespace
}  // namespace qor
