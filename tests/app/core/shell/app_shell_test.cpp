/*
 * Opens the shell in a test window at a chosen width and checks what a user would meet there: the
 * navigation form, the route and mode that result, and the banners, cues and sheets on screen.
 * Most cases run the same way: write the shared services or the fixture's notifiers, call open
 * with a width and a route, act by click, key or router, settle, then look widgets up by object
 * name. The services are singletons, so what is written before open is the state the shell starts
 * from. Time passes by advancing the fixture's clock, so limits such as 900 s need no waiting. The
 * sidebar's text rules are checked as plain functions, without a window.
 */
#include "tests/app/core/shell/app_shell_fixture.h"

#include "app/core/shell/app_shell.h"

#include "app/core/feature/screen_registry.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/backend/connection_status.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/shell_footer_names.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_sidebar.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

TEST_F(AppShellTest, EachWidthGetsItsNavigationForm) {
  struct Case {
    int width;
    const char* present;
    std::vector<const char*> absent;
  };
  // 599 and 600 pin the change from bottom bar to rail to the pixel. The change to the sidebar is
  // only known to lie above 800 and at or below 1024.
  const Case cases[] = {
      {400, "shell-bottom-nav", {"shell-rail", "shell-sidebar"}},
      {599, "shell-bottom-nav", {"shell-rail", "shell-sidebar"}},
      {600, "shell-rail", {"shell-bottom-nav", "shell-sidebar"}},
      {800, "shell-rail", {"shell-bottom-nav", "shell-sidebar"}},
      {1024, "shell-sidebar", {"shell-bottom-nav", "shell-rail"}},
      {1280, "shell-sidebar", {"shell-bottom-nav", "shell-rail"}},
  };
  // The window and then the router are dropped after each width, so that the next width is judged
  // on a shell built for it and not on one resized from the last.
  for (const Case& c : cases) {
    open(c.width);
    EXPECT_NE(find(c.present), nullptr) << c.width;
    for (const char* name : c.absent) EXPECT_EQ(find(name), nullptr) << c.width << " " << name;
    window.reset();
    router.reset();
  }
}

TEST_F(AppShellTest, TheBarsAndTheSidebarShowTheModesItemsForTheRole) {
  // The default context stands for a rider without a management role; context(true) further down
  // adds the admin mode. It is set before open so that the first layout already has the role.
  TeamContextService::instance().contextNotifier().setValue(context());
  open(400);
  // visibleNames gives what follows the prefix in the object names, so "shell-nav-more" appears as
  // "more" and the other entries appear as their routes. The whole list is compared, which fixes
  // the order too.
  EXPECT_EQ(visibleNames("shell-nav-"), (QStringList{"/", "/my-team", "/calendar", "/peloton", "/mail", "more"}));
  window.reset();

  // The rail has no "more" entry. Its menu button takes the mark when the page shown is not one of
  // the five routes listed.
  open(800, QStringLiteral("/settings"));
  EXPECT_EQ(visibleNames("shell-rail-"), (QStringList{"/", "/my-team", "/calendar", "/peloton", "/mail"}));
  EXPECT_TRUE(find("rail-menu")->property("active").toBool()) << "no bar route is active on /settings";
  window.reset();

  // Nothing here sets the mode: opening on a league route is enough to bring up the league's list,
  // even for the first page.
  open(1280, QStringLiteral("/standings"));
  EXPECT_EQ(visibleNames("shell-side-"),
            (QStringList{"/league", "/standings", "/mail", "/contracts", "/journey", "/career"}))
      << "a league rider without a management role";
  EXPECT_TRUE(find("shell-side-/standings")->property("active").toBool());
  EXPECT_EQ(visibleNames("mode-switch-"), (QStringList{"manager", "league"}));
  window.reset();

  TeamContextService::instance().contextNotifier().setValue(context(true));
  // Both entries checked below share the path /admin and differ only in the query, so the mark has
  // to follow the tab: "people" is active while "teams" is not.
  open(1280, QStringLiteral("/admin?tab=people"));
  EXPECT_EQ(visibleNames("mode-switch-"), (QStringList{"manager", "league", "admin"}));
  EXPECT_NE(find("admin-context-strip"), nullptr);
  EXPECT_EQ(adminShownTab().value(), QStringLiteral("people"));
  EXPECT_TRUE(find("shell-side-/admin?tab=people")->property("active").toBool());
  EXPECT_FALSE(find("shell-side-/admin?tab=teams")->property("active").toBool());
}

TEST_F(AppShellTest, TheBannersStandInTheirOrderAboveThePage) {
  AppShell* shell = open(1280, QStringLiteral("/standings"));
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(find("connection-banner"), nullptr);
  EXPECT_EQ(find("shell-banners"), nullptr) << "nothing to show takes no space";

  status.offline().setValue(true);
  // The banner rows are compared as a whole list further down, so this state is set explicitly and
  // not left to what the service held before.
  TeamContextService::instance().profileIncomplete().setValue(false);
  LeagueSettings settings;
  settings.maintenanceMode = true;
  LeagueSettingsService::instance().settings().setValue(settings);
  // The critical notice and the news differ in id, kind, severity and message; the kind is what
  // the banner rows are told apart by.
  SystemAnnouncement critical;
  critical.id = "a1";
  critical.kind = "downtime";
  critical.severity = "critical";
  critical.message = "Backend upgrade at 22:00";
  SystemAnnouncement news = critical;
  news.id = "a2";
  news.kind = "news";
  news.severity = "info";
  news.message = "Season 3 starts Monday";
  announcements.active().setValue({critical, news});
  settle();

  // Maps into the window's coordinates because the widgets compared need not share a parent. A
  // missing widget gives -1, which would pass as "above" anything, so the three upper bars are
  // first asserted to be at 0 or more. The page needs no such guard: its -1 would fail the last
  // comparison.
  auto y = [&](const char* name) {
    QWidget* w = find(name);
    return w ? w->mapTo(window->top.get(), QPoint(0, 0)).y() : -1;
  };
  ASSERT_GE(y("connection-banner"), 0);
  ASSERT_GE(y("shell-top-tab-bar"), 0);
  ASSERT_GE(y("shell-banners"), 0);
  EXPECT_LT(y("connection-banner"), y("shell-top-tab-bar"));
  EXPECT_LT(y("shell-top-tab-bar"), y("shell-banners"));
  EXPECT_LT(y("shell-banners"), y("shell-page"));

  QStringList rows;
  // The order compared is that of the object tree, not of the positions on screen. Hidden rows are
  // left out because findChildren returns them as well.
  for (QWidget* row : find("shell-banners")->findChildren<QWidget*>("shell-banner-row"))
    if (row->isVisible()) rows << row->property("kind").toString();
  EXPECT_EQ(rows, (QStringList{"maintenance", "downtime", "news"}));

  status.offline().setValue(false);
  settle();
  EXPECT_EQ(find("connection-banner"), nullptr);
}

// Sets the two sorts of branch side by side: /standings is left on tab 1 for /peloton and comes
// back on 1, while /next-race is left on tab 1 for /calendar and comes back on 0.
TEST_F(AppShellTest, AMainBranchKeepsItsTabAndTheFurtherBranchStartsOnTheFirst) {
  AppShell* shell = open(1280, QStringLiteral("/standings"));
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/standings", 0}));
  click("shell-tab-pill");  // the first pill
  QWidget* second = nullptr;
  // The pills share one object name, so the one wanted is found by its index property. Index 1 is
  // the second tab.
  for (QWidget* pill : window->top->findChildren<QWidget*>("shell-tab-pill"))
    if (pill->isVisible() && pill->property("index").toInt() == 1) second = pill;
  ASSERT_NE(second, nullptr);
  QTest::mouseClick(second, Qt::LeftButton);
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/standings", 1}));

  shell->goFromChrome(QStringLiteral("/peloton"));
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/peloton", 0}));
  shell->goFromChrome(QStringLiteral("/standings"));
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/standings", 1})) << "the main branch kept its tab";

  shell->goFromChrome(QStringLiteral("/next-race"));
  settle();
  // Written after the arrival has settled, so this 1 is the tab the branch is left on and the 0
  // expected at the end can only come from starting over.
  appShellTab().setValue({"/next-race", 1});
  settle();
  shell->goFromChrome(QStringLiteral("/calendar"));
  settle();
  shell->goFromChrome(QStringLiteral("/next-race"));
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/next-race", 0})) << "the further branch starts over";

  // 900 s is the limit at which a kept detail page is dropped, so time alone would allow a reset
  // here. The answer is false because there is no detail page to drop.
  clock.advance(900s);
  EXPECT_FALSE(shell->staleDetail(0)) << "a branch left on its first page is never reset";
}

// Every main branch, the home's too, comes back with the page opened on it
// (a race day pushed from the home, a new mail over the inbox) when the
// shell's controls switch to it within 900 s of leaving it: the sidebar, the
// "g h" shortcut, Back and the mode switch alike. Left 900 s or more, it
// starts on its first page, as a second click on the branch shown does. Home
// is marked only on "/" itself, never on a page opened from it.
TEST_F(AppShellTest, ABranchKeepsItsDetailPageUntilItIsStaleOrClickedAgain) {
  TeamContextService::instance().contextNotifier().setValue(context());
  enum class Way { sidebar, shortcut, back, modeSwitch };
  struct Case {
    const char* branch;
    const char* detail;
    std::chrono::seconds away;
    Way way;
    bool kept;
  };
  // The rows at 899 s and 900 s pin the limit: the page is kept below it and dropped on it.
  // Shortcut, Back and mode switch are tried on the home alone, since from /mail those three lead
  // there.
  const Case cases[] = {
      {"/", "/race-day/stage/s1", 899s, Way::sidebar, true},
      {"/", "/race-day/stage/s1", 900s, Way::sidebar, false},
      {"/", "/briefing/stage/s1", 0s, Way::shortcut, true},
      {"/", "/briefing/stage/s1", 900s, Way::shortcut, false},
      {"/", "/race-day/stage/s1", 10s, Way::back, true},
      {"/", "/race-day/stage/s1", 10s, Way::modeSwitch, true},
      {"/mail", "/mail/new", 899s, Way::sidebar, true},
      {"/mail", "/mail/new", 900s, Way::sidebar, false},
  };
  // An absent Home entry also gives false, so the "not marked" checks prove little by themselves.
  // The checks that expect true on "/" show that the entry exists and can be marked.
  auto homeMarked = [this] {
    QWidget* home = find(QStringLiteral("shell-side-/"));
    return home && home->property("active").toBool();
  };
  for (const Case& c : cases) {
    const QString branch = QString::fromLatin1(c.branch);
    const QString detail = QString::fromLatin1(c.detail);
    SCOPED_TRACE(testing::Message() << c.branch << " " << c.detail << " " << c.away.count() << " s, way "
                                    << int(c.way));
    AppShell* shell = open(1280, branch);
    ASSERT_NE(shell, nullptr);
    // The task is held in a local and not awaited; settle lets the pushed page arrive, and the
    // location is asserted before anything is concluded from it.
    QCoro::Task<QVariant> pushed = router->push(detail);  // runs on by itself
    settle();
    ASSERT_EQ(router->currentLocation(), detail);
    EXPECT_FALSE(homeMarked()) << "Home is not marked on a page opened from it";

    // Away to another branch and back.
    const QString away = branch == QStringLiteral("/") ? QStringLiteral("/mail") : QStringLiteral("/");
    // The way out always crosses to the other branch: rows for "/" leave to /mail, and rows for
    // /mail leave to "/".
    click(QStringLiteral("shell-side-") + away);
    ASSERT_EQ(router->currentLocation(), away);
    // Advanced only after the branch has been left, because the limit counts the time away and not
    // the time spent on the detail page.
    clock.advance(c.away);
    switch (c.way) {
      case Way::sidebar:
        click(QStringLiteral("shell-side-") + branch);
        break;
      case Way::shortcut:
        // The two keys make one sequence, with no settle and no clock step between them.
        QTest::keyClick(window->top.get(), Qt::Key_G);
        QTest::keyClick(window->top.get(), Qt::Key_H);
        settle();
        break;
      case Way::back:
        EXPECT_TRUE(shell->handleBack());
        settle();
        break;
      case Way::modeSwitch:
        shell->switchMode(AppMode::manager);
        settle();
        break;
    }
    // For the home left 899 s the location is still /race-day/stage/s1 and Home stays unmarked; at
    // 900 s it is "/" and Home is marked.
    EXPECT_EQ(router->currentLocation(), c.kept ? detail : branch);
    EXPECT_EQ(homeMarked(), router->currentLocation() == QStringLiteral("/"));

    // A click on the branch shown brings it to its first page.
    click(QStringLiteral("shell-side-") + branch);
    // For the rows that were already reset, this click lands on the page shown and must change
    // nothing; for the others it drops the detail page without waiting for the limit.
    EXPECT_EQ(router->currentLocation(), branch);
    EXPECT_EQ(homeMarked(), branch == QStringLiteral("/"));
    window.reset();
    router.reset();
    settle();
  }
}

TEST_F(AppShellTest, ATabChosenBeforeTheArrivalFrameIsKept) {
  AppShell* shell = open(1280, QStringLiteral("/standings"));
  // There is deliberately no settle before the write below. The arrival tab 0 is set in a later
  // frame, and a shell that set it without looking would turn the chosen 1 back into 0.
  shell->goFromChrome(QStringLiteral("/next-race"));
  // Chosen before the frame in which the shell sets the arrival tab.
  appShellTab().setValue({"/next-race", 1});
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/next-race", 1}));
}

TEST_F(AppShellTest, TheModeFollowsTheRouteWithACueUnlessTheShellNavigated) {
  TeamContextService::instance().contextNotifier().setValue(context(true));
  AppShell* shell = open(1280, QStringLiteral("/"));
  EXPECT_EQ(find("mode-cue"), nullptr) << "the first route is quiet";

  // A call on the router itself stands for navigation from outside the shell, such as a link. The
  // same route taken through goFromChrome at the end of this case gives no cue.
  router->go(QStringLiteral("/standings"));
  // Checked before settle: the mode shown follows the route immediately, while the service's
  // stored mode is only looked at once events have run.
  EXPECT_EQ(shell->effectiveMode(), AppMode::league) << "the route's mode shows at once";
  settle();
  EXPECT_EQ(AppModeService::instance().current(), AppMode::league);
  ASSERT_NE(find("mode-cue"), nullptr);
  auto* cueText = window->top->findChild<QLabel*>("mode-cue-text");
  EXPECT_EQ(cueText->text(), QStringLiteral("Opened in League"));
  EXPECT_GE(cueText->width(), cueText->fontMetrics().horizontalAdvance(cueText->text()))
      << "the cue is as wide as its line: nothing is cut";
  // QRect::right is left + width - 1, so with a shell 1280 wide the bound of 1264 leaves at least
  // 15 pixels free at the right.
  EXPECT_LE(find("mode-cue")->geometry().right(), shell->width() - 16);
  click("mode-cue-back");
  EXPECT_EQ(AppModeService::instance().current(), AppMode::manager);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));

  // Removes a cue that may still be in the tree, so that one found after the next navigation could
  // only have been raised by it. When Back has already deleted it, there is nothing to do.
  if (auto* cue = window->top->findChild<QWidget*>("mode-cue")) cue->deleteLater();
  settle();
  shell->goFromChrome(QStringLiteral("/standings"));
  settle();
  EXPECT_EQ(AppModeService::instance().current(), AppMode::league);
  EXPECT_EQ(find("mode-cue"), nullptr) << "the shell's own navigation gives no cue";
}

// The cue is the snack bar of its moment, with "Back" as its one action:
// Back goes down to the page under a pushed one, or, when the link replaced
// the page, to the previous mode's home. Leaving its page does not end it;
// the next message does, and time alone does not.
TEST_F(AppShellTest, TheModeCueGoesBackByTheRouterOrToThePreviousModeAndStaysUntilTheNextMessage) {
  TeamContextService::instance().contextNotifier().setValue(context(true));
  AppShell* shell = open(1280, QStringLiteral("/"));
  shell->goFromChrome(QStringLiteral("/calendar"));
  settle();
  // A message is put up first so that the cue has something to displace; without it the check for
  // an absent snack bar would hold for no reason.
  showSnackBar(shell, QStringLiteral("Saved"));
  // go replaces /calendar, so no page is left under /standings and Back ends on "/". The push
  // further down leaves /calendar beneath, and there Back returns to it.
  router->go(QStringLiteral("/standings"));
  settle();
  ASSERT_NE(find("mode-cue"), nullptr);
  EXPECT_EQ(find("snack-bar"), nullptr) << "the cue takes the place of the message shown";
  EXPECT_EQ(find("mode-cue-close"), nullptr) << "Back is its one action";
  QStringList buttons;
  // Gathers every button inside the cue, not just the known one, so an extra action under any name
  // would show up in the list.
  for (QPushButton* b : find("mode-cue")->findChildren<QPushButton*>()) buttons << b->text();
  EXPECT_EQ(buttons, QStringList{QStringLiteral("Back")});
  click("mode-cue-back");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"))
      << "nothing lies under a replaced page: the previous mode's home";
  EXPECT_EQ(AppModeService::instance().current(), AppMode::manager);
  EXPECT_EQ(find("mode-cue"), nullptr);

  // Opened above the page the user was on: Back goes down to it.
  shell->goFromChrome(QStringLiteral("/calendar"));
  settle();
  QCoro::Task<QVariant> pushed = router->push(QStringLiteral("/standings"));  // runs on by itself
  settle();
  ASSERT_EQ(router->currentLocation(), QStringLiteral("/standings"));
  ASSERT_NE(find("mode-cue"), nullptr);
  click("mode-cue-back");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/calendar"));
  EXPECT_EQ(AppModeService::instance().current(), AppMode::manager);
  EXPECT_EQ(find("mode-cue"), nullptr);

  // Moving on from the page it announced keeps the cue; time alone does not end it.
  router->go(QStringLiteral("/standings"));
  settle();
  ASSERT_NE(find("mode-cue"), nullptr);
  // /mail stands in the navigation of both modes, so this leaves the announced page without
  // calling for a cue of its own.
  router->go(QStringLiteral("/mail"));
  settle();
  clock.advance(std::chrono::minutes(5));
  settle();
  EXPECT_NE(find("mode-cue"), nullptr) << "it does not time out and outlives its page";
  // The next message takes its place.
  showSnackBar(shell, QStringLiteral("Copied"));
  settle();
  EXPECT_EQ(find("mode-cue"), nullptr);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
}

// The sidebar, the bars, the shortcuts and the mode switch replace the route
// through the router: a page with unsaved changes does not stop them (its
// own back and close ask).
TEST_F(AppShellTest, TheShellsNavigationLeavesAPageWithUnsavedChangesWithoutAsking) {
  // The pointer turns null when the guard is destroyed, so the assertion after open checks both
  // that the page still has its guard and that the guard is dirty.
  QPointer<UnsavedChangesGuard> dirty;
  // Registered before open, since the shell's first page is built from it. The factory marks the
  // page dirty while building it, so each page it builds starts with unsaved changes.
  ScreenRegistry::instance().registerScreen("CalendarScreen", [&dirty](const ScreenRequest&) {
    auto* page = new QWidget;
    page->setObjectName("edit-page");
    dirty = new UnsavedChangesGuard(new QWidget, page);
    dirty->setDirty(true);
    return page;
  });
  TeamContextService::instance().contextNotifier().setValue(context(true));
  AppShell* shell = open(1280, QStringLiteral("/calendar"));
  ASSERT_NE(find("edit-page"), nullptr);
  ASSERT_TRUE(dirty && dirty->isDirty());
  // Looks for the question's "keep" button. Were the shell to ask, it would be on screen and the
  // route would not have moved, so each way is checked for both.
  const auto asking = [this] { return find("unsaved-keep") != nullptr; };

  click("shell-side-/mail");
  EXPECT_FALSE(asking());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail")) << "the sidebar";

  // Each way of leaving starts from the edit page again; the assertion that it is shown keeps a
  // later step from passing merely because there was nothing left to lose.
  click("shell-side-/calendar");
  ASSERT_NE(find("edit-page"), nullptr);
  QTest::keyClick(window->top.get(), Qt::Key_G);
  QTest::keyClick(window->top.get(), Qt::Key_M);
  settle();
  EXPECT_FALSE(asking());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail")) << "the g-sequence";

  click("shell-side-/calendar");
  ASSERT_NE(find("edit-page"), nullptr);
  // Switching the mode leads to that mode's home, which is why the route expected is /league and
  // not a league twin of the calendar.
  shell->switchMode(AppMode::league);
  settle();
  EXPECT_FALSE(asking());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/league")) << "the mode switch";
  EXPECT_EQ(AppModeService::instance().current(), AppMode::league);
}

TEST_F(AppShellTest, SearchEntriesShowOnlyOnceASearchIsInstalled) {
  // Counted over the whole case. The installed pass adds Ctrl+K, / and a click on the entry at
  // 1280 and again at 800, so 2 x 3 = 6; any call from the pass without a search would break the
  // total.
  int opened = 0;
  struct Case {
    int width;
    const char* entry;
  };
  const Case cases[] = {{1280, "shell-sidebar-search"}, {800, "rail-search"}};
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed);
    // The hook lives in a singleton, so it is emptied at the start of both passes before one is
    // put in. It has to be in place before open, as the entries are looked for straight
    // afterwards.
    ShellHooks::instance().globalSearch = {};
    if (installed) ShellHooks::instance().globalSearch = [&](QWidget*) { ++opened; };
    for (const Case& c : cases) {
      AppShell* shell = open(c.width, QStringLiteral("/calendar"));
      EXPECT_EQ(find(c.entry) != nullptr, installed) << c.entry;
      QTest::keyClick(window->top.get(), Qt::Key_K, Qt::ControlModifier);
      QTest::keyClick(window->top.get(), Qt::Key_Slash);
      settle();
      // Only the sidebar has a narrow form. It is widened again before the entry is clicked, so
      // that the click below goes to the full entry.
      if (c.width == 1280) {
        click("shell-sidebar-collapse");
        EXPECT_EQ(find("shell-sidebar-search") != nullptr, installed) << "the narrow form's button";
        shell->toggleSidebar();
        settle();
      }
      if (installed) click(c.entry);
      window.reset();
      router.reset();
    }
    // The phone form keeps the search inside the More sheet. Its entry is only looked for and not
    // clicked, so it adds nothing to the count.
    open(400, QStringLiteral("/calendar"));
    click("shell-nav-more");
    EXPECT_EQ(find("shell-more-search") != nullptr, installed);
    window.reset();
    router.reset();
  }
  EXPECT_EQ(opened, 6) << "Ctrl+K, / and the entry at both widths";
}

TEST_F(AppShellTest, TheHelpSheetNamesThePagesOfTheNumberKeys) {
  TeamContextService::instance().contextNotifier().setValue(context());
  open(1280, QStringLiteral("/calendar"));
  // With no bottom bar at 1280, the sheet cannot be reading its page names off a bar on screen.
  ASSERT_EQ(find("shell-bottom-nav"), nullptr) << "no main bar on screen at this width";
  QTest::keyClick(window->top.get(), Qt::Key_Question, Qt::ShiftModifier);
  settle();
  auto* pages = qobject_cast<QLabel*>(find("shortcut-bar-pages"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->text(), QStringLiteral("1 Home \u00b7 2 My Team \u00b7 3 Calendar \u00b7 4 Peloton \u00b7 5 Mail"));
  QStringList whats;
  for (QLabel* what : find("shortcuts-help")->findChildren<QLabel*>("shortcut-what")) whats << what->text();
  EXPECT_FALSE(whats.contains(QStringLiteral("Search riders, teams and races"))) << "no search is installed";
  // The exact count catches an empty or doubled row, which the check on the one search text would
  // miss.
  EXPECT_EQ(whats.size(), 10);
  // While a sheet covers the shell the number keys do nothing, so it has to be closed before 2 is
  // pressed. The key goes to the sheet, which is what handles Escape here.
  QTest::keyClick(find("adaptive-sheet"), Qt::Key_Escape);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  QTest::keyClick(window->top.get(), Qt::Key_2);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/my-team")) << "2 opens the page the sheet names";

  // In the league the same keys open the league's pages, and the sheet says so.
  router->go(QStringLiteral("/standings"));
  settle();
  QTest::keyClick(window->top.get(), Qt::Key_Question, Qt::ShiftModifier);
  settle();
  // Looked up again because the label held so far belonged to the first sheet, which has been
  // closed; that pointer must not be used any more.
  pages = qobject_cast<QLabel*>(find("shortcut-bar-pages"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->text(),
            QStringLiteral("1 Home \u00b7 2 Standings \u00b7 3 Transfers \u00b7 4 My Career \u00b7 5 Mail"));
}

// The navigation holds no "Join a Team": a newcomer sees the sections the
// tables give, in the sidebar of both modes and in the phone's More sheet.
TEST_F(AppShellTest, ANewcomerSeesNoJoinATeamInTheNavigation) {
  TeamContextService::instance().contextNotifier().setValue(context(false, false));
  open(1280, QStringLiteral("/"));
  // Each missing entry is checked next to one that must be present, so that a sidebar which failed
  // to build could not pass for one without "Join a Team".
  EXPECT_NE(find("shell-side-/next-race"), nullptr);
  EXPECT_EQ(find("shell-side-/join"), nullptr);
  router->go(QStringLiteral("/standings"));
  settle();
  EXPECT_NE(find("shell-side-/contracts"), nullptr);
  EXPECT_EQ(find("shell-side-/join"), nullptr) << "nor in the league's navigation";
  window.reset();
  router.reset();

  open(400, QStringLiteral("/"));
  click("shell-nav-more");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_NE(find("shell-more-/settings"), nullptr);
  EXPECT_EQ(find("shell-more-/join"), nullptr);
}

// Offline from the first frame: the banner shows in the page card, never as
// a window of its own (a widget without a parent that is shown becomes one).
TEST_F(AppShellTest, NothingShowsAsAWindowOfItsOwnWhenOfflineAtStart) {
  // Offline and maintenance are set before open, so the banners are built during the very first
  // layout and not added to a shell already on screen.
  status.offline().setValue(true);
  LeagueSettings settings;
  settings.maintenanceMode = true;
  LeagueSettingsService::instance().settings().setValue(settings);
  // As a filter on the application it sees the Show events of all widgets and notes only those
  // that are windows. A window without an object name is noted by its class. Returning false lets
  // the events go on to their receivers.
  struct WindowWatch : QObject {
    QStringList shown;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show)
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
          shown << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
      return false;
    }
  } watch;
  // Installed only around open. It also catches a window that shows for a moment and is gone
  // again, which the look at the visible top-level widgets below cannot. It is taken off
  // afterwards, while watch still exists.
  qApp->installEventFilter(&watch);
  open(1280, QStringLiteral("/calendar"));
  qApp->removeEventFilter(&watch);
  EXPECT_EQ(watch.shown, QStringList{"QWidget"}) << "only the test's own window";
  QStringList windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) windows << w->metaObject()->className();
  EXPECT_EQ(windows, QStringList{"QWidget"});
  EXPECT_NE(find("connection-banner"), nullptr) << "in the page card";
  EXPECT_TRUE(find("shell-page-card")->isAncestorOf(find("connection-banner")));
  EXPECT_NE(find("shell-banners"), nullptr);
}

// One Back does one thing: the first closes the drawer and leaves the route alone, the second goes
// from /calendar to "/", and the third still returns true although nothing moves.
TEST_F(AppShellTest, BackClosesTheDrawerThenGoesHomeAndStaysThere) {
  AppShell* shell = open(800, QStringLiteral("/calendar"));
  click("rail-menu");
  EXPECT_TRUE(shell->isDrawerOpen());
  EXPECT_NE(find("shell-management-drawer"), nullptr);
  EXPECT_TRUE(shell->handleBack());
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/calendar"));
  EXPECT_TRUE(shell->handleBack());
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
  EXPECT_TRUE(shell->handleBack());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
}

TEST_F(AppShellTest, TheDrawerIsALayerOnTheRailsSideUnderWhatOpensFromIt) {
  // 600 is the narrowest width that has the rail, so the drawer's 280 pixels take the largest
  // share of the window here.
  AppShell* shell = open(600, QStringLiteral("/calendar"));
  click("rail-menu");
  ASSERT_TRUE(shell->isDrawerOpen());
  QorModal* drawer = QorModal::topmost(window->top.get());
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->kind(), QorModal::Kind::drawer);
  EXPECT_EQ(drawer->panel()->geometry(), QRect(0, 0, 280, 700)) << "from the rail's side, full height";
  test::grabToPng(window->top.get(), QStringLiteral("shell_drawer_600x700"));
  // Scrolled to its end, the list's last entry lies above the footer.
  auto* list = drawer->findChild<QScrollArea*>(QStringLiteral("shell-sidebar-list"));
  ASSERT_NE(list, nullptr);
  // At the end of the scroll range the foot of the entries should meet the foot of the viewport.
  // If the range were too short, the last entry would stay below it.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  settle();
  QWidget* entries = list->widget();
  // List, entries and avatar are all measured in the drawer's coordinates, because they sit at
  // different depths of the widget tree. The entries are allowed one pixel of slack.
  const int listBottom = list->viewport()->mapTo(drawer, QPoint(0, list->viewport()->height())).y();
  EXPECT_LE(entries->mapTo(drawer, QPoint(0, entries->height())).y(), listBottom + 1);
  auto* avatar = drawer->findChild<QWidget*>(QStringLiteral("shell-sidebar-avatar"));
  ASSERT_NE(avatar, nullptr);
  EXPECT_LE(listBottom, avatar->mapTo(drawer, QPoint(0, 0)).y()) << "the list ends above the footer";
  EXPECT_NE(find("shell-management-drawer"), nullptr);
  EXPECT_EQ(find("shell-sidebar-collapse"), nullptr) << "nothing to collapse in the drawer";

  // The account menu and About open from the drawer's footer, over it.
  QTest::mouseClick(avatar, Qt::LeftButton);
  settle();
  click("account-about");
  ASSERT_NE(find("about-ok"), nullptr);
  EXPECT_EQ(QorModal::topmost(window->top.get())->kind(), QorModal::Kind::dialog);

  // Sent to the focus widget, since About has taken the focus from the drawer. One Escape may
  // close one layer only, so the drawer is checked to be open still.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(find("about-ok"), nullptr) << "Escape closed About";
  EXPECT_TRUE(shell->isDrawerOpen()) << "and only About";
  // With About gone there may be no focus widget, and then the key goes to the window.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window->top.get(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(shell->isDrawerOpen()) << "then the drawer";
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/calendar"));
}

TEST_F(AppShellTest, ShortcutsNavigateTheBarAndStopUnderASheet) {
  AppShell* shell = open(1280, QStringLiteral("/"));
  QWidget* target = window->top.get();
  // The number counts along the mode's bar: "/", /my-team and /calendar make 3 the calendar,
  // although no bar shows at this width.
  QTest::keyClick(target, Qt::Key_3, Qt::NoModifier);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/calendar"));
  QTest::keyClick(target, Qt::Key_G);
  QTest::keyClick(target, Qt::Key_M);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
  QTest::keyClick(target, Qt::Key_Question, Qt::ShiftModifier);
  settle();
  ASSERT_NE(find("shortcuts-help"), nullptr);
  EXPECT_FALSE(shell->isTopmost());
  // Uncovered, 1 would open "/". The route is still /mail, so the key has not reached the shell's
  // shortcuts through the sheet.
  QTest::keyClick(find("adaptive-sheet"), Qt::Key_1);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail")) << "covered by the sheet";
  QTest::keyClick(find("adaptive-sheet"), Qt::Key_Escape);
  settle();
  EXPECT_EQ(find("shortcuts-help"), nullptr);
}

TEST(ShellSidebarRules, NamesInitialsRolesAndBadges) {
  TeamContext c;
  c.displayName = "Ana Ruiz";
  EXPECT_EQ(sidebarUserName(c, QStringLiteral("x@y.z")), "Ana Ruiz");
  // A name of blanks counts as none, so the part of the address before the @ is used. With neither
  // name nor address the text is "Rider".
  c.displayName = "  ";
  EXPECT_EQ(sidebarUserName(c, QStringLiteral("jo.smith@mail.com")), "jo.smith");
  EXPECT_EQ(sidebarUserName(std::nullopt, std::nullopt), "Rider");
  // Two or more words give the first letters of the first and the last, so "Jan van Dam" is JD. A
  // single word gives its first two letters in capitals, or one if it has no more.
  const std::pair<const char*, const char*> initials[] = {
      {"Ana Ruiz", "AR"}, {"Lena", "LE"}, {"Jan van Dam", "JD"}, {"q", "Q"}};
  for (const auto& [name, expected] : initials) EXPECT_EQ(sidebarInitials(name), expected) << name;

  // The second argument decides whether the league role is named. With true the same person, who
  // has no team, reads "Free Agent" until isTeamStaff is set.
  TeamContext staff;
  staff.isLeagueStaff = true;
  EXPECT_EQ(sidebarRoleLine(staff, false), "League Staff");
  EXPECT_EQ(sidebarRoleLine(staff, true), "Free Agent");
  staff.isTeamStaff = true;
  EXPECT_EQ(sidebarRoleLine(staff, true), "Team Staff");
  TeamContext rider;
  rider.teamId = "t1";
  EXPECT_EQ(sidebarRoleLine(rider, false), "Rider");
  // Unknown is not "no team": no context yet, or a team read that failed with none known.
  EXPECT_EQ(sidebarRoleLine(std::nullopt, false), "");
  TeamContext unread;
  unread.teamReadFailed = true;
  EXPECT_EQ(sidebarRoleLine(unread, false), "");
  rider.teamReadFailed = true;
  EXPECT_EQ(sidebarRoleLine(rider, false), "Rider") << "the last team known stays";

  // The limit itself is still written out; the first number past it becomes the limit and a plus,
  // so with a limit of 9, 9 stays "9" and 10 becomes "9+".
  EXPECT_EQ(navBadgeText(99, 99), "99");
  EXPECT_EQ(navBadgeText(100, 99), "99+");
  EXPECT_EQ(navBadgeText(9, 9), "9");
  EXPECT_EQ(navBadgeText(10, 9), "9+");
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// The shell's chrome is its navigation and nothing over it: no "Skip to
// content" pill (which covered the logo when the focus fell to it); the first
// Tab stop is a control the user sees, at every form.
TEST_F(AppShellTest, NoSkipLinkStandsOverTheChromeAndTabLandsOnAShownControl) {
  TeamContextService::instance().contextNotifier().setValue(context());
  // The page has a control of its own that can take the focus, so Tab has a stop in the content as
  // well as in the navigation.
  ScreenRegistry::instance().registerScreen("CalendarScreen", [](const ScreenRequest&) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new QLabel(QStringLiteral("Calendar")));
    auto* first = new QPushButton(QStringLiteral("This week"));
    first->setObjectName(QStringLiteral("calendar-first"));
    column->addWidget(first);
    return page;
  });
  for (const int width : {1400, 900, 500}) {
    SCOPED_TRACE(width);
    AppShell* shell = open(width, QStringLiteral("/calendar"));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->findChild<QWidget*>(QStringLiteral("shell-skip-to-content")), nullptr);
    // Puts the focus on the window itself, so that the next Tab lands on the first stop and does
    // not go on from a control the shell focused.
    window->top->setFocus();
    QTest::keyClick(window->top.get(), Qt::Key_Tab);
    settle();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(shell->isAncestorOf(focused));
    EXPECT_TRUE(focused->isVisible());
    // isVisible is also true for a widget placed outside its parent's area, so the control's whole
    // rectangle, mapped into the shell, is checked to lie within it.
    EXPECT_TRUE(QRect(QPoint(0, 0), shell->size()).contains(QRect(focused->mapTo(shell, QPoint(0, 0)), focused->size())))
        << "a control the user sees: " << focused->objectName().toStdString();
    window.reset();
  }
}

}  // namespace
}  // namespace qor
