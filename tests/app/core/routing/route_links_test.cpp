/*
 * Checks how a screen that stays built learns of later navigations. RouteLinks hands it the query
 * of each new link to its path, while RouteTabSync reads the tab from the query, tells a handler
 * and turns the tab widget around it. Both are tested with a router passed in, and again inside a
 * shown window, where they have to find the router themselves. The remaining tests cover the admin
 * tab names, the stage routes and a push that completes when its page closes.
 */
#include "app/core/routing/route_links.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/routing/route_tab_sync.h"
#include "app/core/routing/stage_navigation.h"
#include "lib/routing/routed_page.h"
#include "lib/routing/shell_context.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

using routing::NavigationKind;
using routing::QueryItems;
using routing::RouteInformation;
using test::RouterWindow;

// A screen that stays built for new queries, like the mail and peloton screens.
class LinkedScreen : public QWidget, public routing::RoutedPage {
 public:
  // The location in the request tells RouteLinks which navigation built the screen, so that this
  // one is not reported as a new link. The heard list belongs to the caller and must outlive the
  // screen.
  LinkedScreen(const QString& path, const ScreenRequest& request, QStringList* heard) {
    setObjectName("linked:" + path);
    new RouteLinks(this, path, request.state.location, [heard](const QueryItems& query) {
      QStringList parts;
      for (const auto& [k, v] : query) parts << k + "=" + v;
      *heard << parts.join("&");
    });
  }
  // Nothing to do with the new state: the query reaches the screen through RouteLinks.
  void updateRoute(const routing::RouteState&) override {}
};

class RouteLinksTest : public test::AppRouterFixture {
 protected:
  // The base SetUp clears the registry, so it has to run before the screens are registered. The
  // builders keep pointers to the two lists, which are members and live as long as the fixture,
  // and a copy of the path, since the loop variable is gone by the time a page is built.
  void SetUp() override {
    AppRouterFixture::SetUp();
    for (const auto& [screen, path] : {std::pair{"MailScreen", "/mail"}, std::pair{"PelotonScreen", "/peloton"}}) {
      QStringList* heard = QString(path) == "/mail" ? &mailHeard : &pelotonHeard;
      const QString p = QString::fromLatin1(path);
      ScreenRegistry::instance().registerScreen(
          QString::fromLatin1(screen), [p, heard](const ScreenRequest& r) { return new LinkedScreen(p, r, heard); });
    }
    makeRouter();
  }
  QStringList mailHeard;
  QStringList pelotonHeard;
};

TEST_F(RouteLinksTest, ALiveScreenHearsEachNewNavigationToItsPathOnce) {
  RouterWindow window(router.get());
  router->go("/mail?thread=a1");
  QWidget* mail = test::shownPage(*router, window.top.get(), "linked:/mail");
  ASSERT_NE(mail, nullptr);
  // Gives a late report of the first navigation the chance to arrive, so that the empty list below
  // means something.
  test::pumpEvents();
  EXPECT_TRUE(mailHeard.isEmpty()) << "the navigation that built the screen is its own arguments";

  router->go("/mail?thread=b2");
  EXPECT_EQ(test::shownPage(*router, window.top.get(), "linked:/mail"), mail) << "kept, not rebuilt";
  EXPECT_EQ(mailHeard, QStringList{"thread=b2"});

  // Other paths, and a peloton link while the mail screen lives in its branch, do not reach it.
  router->go("/peloton?team=t3");
  router->go("/standings");
  EXPECT_EQ(mailHeard.size(), 1);
  EXPECT_TRUE(pelotonHeard.isEmpty());

  // A retired path reaches it as its new location.
  router->go("/messages?thread=c3");
  EXPECT_EQ(mailHeard, (QStringList{"thread=b2", "thread=c3"}));

  // Pops and branch switches bring screens back as they were: no new link.
  router->currentShell()->goBranch(4);
  router->currentShell()->goBranch(5);
  EXPECT_EQ(mailHeard.size(), 2);
  EXPECT_EQ(pelotonHeard.size(), 0);
  // A real navigation to the kept peloton screen is heard, which shows that the silence before
  // came from the kind of navigation and not from a lost connection.
  router->go("/peloton?rider=r1");
  EXPECT_EQ(pelotonHeard, QStringList{"rider=r1"});
}

TEST_F(RouteLinksTest, TheRuleIgnoresPopsBranchesAndRepeatsOfOneNavigation) {
  QWidget screen;
  QStringList heard;
  RouteLinks links(
      &screen, "/mail", "/mail", [&](const QueryItems& q) { heard << q.value(0).second; }, router.get());
  // Builds a navigation by hand, so that the id and the kind can be chosen freely. The location
  // must be one that parses, as the result is dereferenced.
  auto info = [](quint64 id, NavigationKind kind, const QString& location) {
    RouteInformation i;
    i.id = id;
    i.kind = kind;
    const auto loc = routing::RouteLocation::parse(location);
    i.state = routing::RouteState::fromLocation(*loc);
    return i;
  };
  test::pumpEvents();
  // Id 5 arrives twice and is heard once. The pop and the branch switch with threads 2 and 3 are
  // ignored, while the push and the refresh with 4 and 5 count. "/mail/new" is a different path,
  // so 6 is dropped. "/messages" is read as "/mail" without a query and adds the last, empty
  // entry.
  links.handle(info(5, NavigationKind::go, "/mail?thread=1"));
  links.handle(info(5, NavigationKind::go, "/mail?thread=1"));
  links.handle(info(6, NavigationKind::pop, "/mail?thread=2"));
  links.handle(info(7, NavigationKind::branch, "/mail?thread=3"));
  links.handle(info(8, NavigationKind::push, "/mail?thread=4"));
  links.handle(info(9, NavigationKind::refresh, "/mail?thread=5"));
  links.handle(info(10, NavigationKind::go, "/mail/new?thread=6"));
  links.handle(info(11, NavigationKind::go, "/messages"));
  EXPECT_EQ(heard, (QStringList{"1", "4", "5", ""}));
}

TEST_F(RouteLinksTest, TabSyncMovesTheEnclosingTabsToTheTabTheLocationNames) {
  QTabWidget tabs;
  QStringList handled;
  // The first function turns a tab name into an index. It goes through canonicalAdminSection, so
  // "users" gives the index of people and an unknown name that of home.
  auto* sync = new RouteTabSync(
      "/admin", [](const QString& tab) { return int(adminSections().indexOf(canonicalAdminSection(tab))); },
      [&](const QString& tab) { handled << tab; }, new QWidget, nullptr, router.get());
  tabs.addTab(sync, "home");
  // Only the first three of the ten sections get a tab, which puts the index of "system" past the
  // last one.
  for (int i = 1; i < 3; ++i) tabs.addTab(new QWidget, adminSections()[i]);  // home, people, teams
  // addTab puts the page into the stack inside the tab widget, so RouteTabSync has to look further
  // up than its direct parent to find the tabs.
  ASSERT_EQ(sync->parentWidget(), tabs.findChild<QStackedWidget*>());        // inside the tabs

  router->go("/admin?tab=people");
  EXPECT_EQ(handled, QStringList{"people"});
  EXPECT_EQ(tabs.currentIndex(), 1);
  router->go("/admin?tab=users");  // an older name: people
  EXPECT_EQ(tabs.currentIndex(), 1);
  router->go("/admin?tab=teams");
  EXPECT_EQ(tabs.currentIndex(), 2);
  router->go("/admin?tab=system");  // beyond the tabs there are: the handler still hears it
  EXPECT_EQ(tabs.currentIndex(), 2);
  router->go("/admin?tab=nonsense");  // home
  EXPECT_EQ(tabs.currentIndex(), 0);
  router->go("/admin");  // no tab: nothing moves
  router->go("/mail?tab=teams");
  EXPECT_EQ(tabs.currentIndex(), 0);
  // The handler gets the names as they stood in the location, "users" and "nonsense", and not the
  // sections they lead to. The last two navigations add nothing: one names no tab, the other is
  // for another path.
  EXPECT_EQ(handled, (QStringList{"people", "users", "teams", "system", "nonsense"}));
}

// An admin-like screen: kept for new queries, its tabs moved by the location.
class TabbedScreen : public QWidget, public routing::RoutedPage {
 public:
  explicit TabbedScreen(QStringList* handled) {
    setObjectName("tabbed-screen");
    tabs = new QTabWidget(this);
    // No router is passed, so it has to be found from the view that the screen is shown in. The
    // index function knows current section names only: an older one gives -1.
    auto* sync = new RouteTabSync(
        "/admin", [](const QString& t) { return int(adminSections().indexOf(t)); },
        [handled](const QString& t) { *handled << t; }, new QWidget);
    tabs->addTab(sync, "home");
    tabs->addTab(new QWidget, "people");
    tabs->addTab(new QWidget, "teams");
    (new QVBoxLayout(this))->addWidget(tabs);
  }
  void updateRoute(const routing::RouteState&) override {}
  QTabWidget* tabs;
};

TEST_F(RouteLinksTest, TabSyncFollowsTheRouterOfTheViewItIsShownIn) {
  QStringList handled;
  ScreenRegistry::instance().registerScreen("AdminScreen",
                                            [&](const ScreenRequest&) { return new TabbedScreen(&handled); });
  RouterWindow window(router.get());
  router->go("/admin?tab=people");
  // The cast relies on the object name, which no other class here uses. A page that is not found
  // stays null and is caught by the next line.
  auto* screen = static_cast<TabbedScreen*>(test::shownPage(*router, window.top.get(), "tabbed-screen"));
  ASSERT_NE(screen, nullptr);
  test::pumpEvents();
  EXPECT_TRUE(handled.isEmpty()) << "the screen opened its first tab from its arguments";
  router->go("/admin?tab=teams");
  EXPECT_EQ(test::shownPage(*router, window.top.get(), "tabbed-screen"), screen);
  EXPECT_EQ(handled, QStringList{"teams"});
  EXPECT_EQ(screen->tabs->currentIndex(), 2);
}

// The result is a section with an optional tab inside it. A section's own name comes back alone,
// while an older name gives both: "users" becomes people with riders. Matching is by exact case,
// so "People" falls back to home, as do an empty and an absent name.
TEST(AdminTabs, ResolveSectionsAndOlderNames) {
  EXPECT_EQ(resolveAdminTab(std::nullopt), (AdminTab{"home", std::nullopt}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("moderation")), (AdminTab{"moderation", std::nullopt}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("users")), (AdminTab{"people", QStringLiteral("riders")}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("race-builder")), (AdminTab{"seasons", QStringLiteral("race-builder")}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("tickets")), (AdminTab{"moderation", QStringLiteral("tickets")}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("news")), (AdminTab{"comms", QStringLiteral("news")}));
  for (const char* t : {"settings", "economy", "analytics", "tasks"})
    EXPECT_EQ(resolveAdminTab(QString::fromLatin1(t)), (AdminTab{"system", QString::fromLatin1(t)}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("People")), (AdminTab{"home", std::nullopt}));
  EXPECT_EQ(resolveAdminTab(QStringLiteral("")), (AdminTab{"home", std::nullopt}));
  EXPECT_EQ(canonicalAdminSection(std::nullopt), "home");
  EXPECT_EQ(canonicalAdminSection(QStringLiteral("tickets")), "moderation");
  EXPECT_EQ(adminSections().size(), 10);
  // Both values are process-wide. The router fixture's TearDown sets them back to these same
  // values, so the check holds after its tests too.
  EXPECT_EQ(adminShownTab().value(), "home");
  EXPECT_FALSE(viewAsRider().value());
}

// An absent tab or team leaves no key behind. Values are percent-encoded: "t 2" becomes "t%202",
// and the slash in "a/b" becomes "%2F", as a bare one would start another segment.
TEST(StageRoute, PutsTabThenTeamInTheQuery) {
  EXPECT_EQ(stageRoute("s1"), "/stage/s1");
  EXPECT_EQ(stageRoute("s1", QStringLiteral("results"), QStringLiteral("t2")), "/stage/s1?tab=results&team=t2");
  EXPECT_EQ(stageRoute("s1", std::nullopt, QStringLiteral("t 2")), "/stage/s1?team=t%202");
  EXPECT_EQ(stageRoute("a/b"), "/stage/a%2Fb") << "an id stays one path segment";
}

TEST_F(RouteLinksTest, NavigateToStagePushesAndCompletesWhenThePageCloses) {
  RouterWindow window(router.get());
  router->go("/next-race");
  bool done = false;
  // The context and the flag are parameters and not captures, because a coroutine keeps copies of
  // its parameters, while captures live in the lambda object.
  auto run = [](QWidget* context, bool* flag) -> QCoro::Task<> {
    co_await navigateToStage(context, QStringLiteral("s9"), QStringLiteral("results"));
    *flag = true;
  };
  // No builder is registered for this page, so it is found under the default object name.
  QWidget* races = test::shownPage(*router, window.top.get());
  ASSERT_NE(races, nullptr);
  // The task runs at once up to its first wait, so the stage page is already open on the next line
  // while the flag is still false.
  QCoro::Task<> task = run(races, &done);
  EXPECT_EQ(router->currentLocation(), "/stage/s9?tab=results");
  EXPECT_FALSE(done);
  // The page must be closed before the task is awaited: the task finishes only when its page has
  // gone, and waiting for it first would not end.
  EXPECT_TRUE(test::run(router->pop()));
  test::run(std::move(task));
  EXPECT_TRUE(done);
  EXPECT_EQ(router->currentLocation(), "/next-race");
}

}  // namespace
}  // namespace qor
