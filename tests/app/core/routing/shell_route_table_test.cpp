/*
 * Checks the app's route tables from the raw definitions to the request a screen receives. Most
 * tests build a router, set the session, resolve a location and turn the final state into a
 * ScreenRequest, whose screen, gate and arguments are compared. The rest call the pure helpers
 * directly: the rule for top-level paths, the initial tab pickers and the calendar date parser.
 * The session and the flags are changed after the router is built, so the router has to read them
 * at each resolve.
 */
#include "app/core/routing/shell_route_table.h"
#include "app/core/routing/route_arguments.h"
#include "app/core/routing/top_level_routes.h"
#include "app/core/account/onboarding_status_service.h"
#include "tests/app/core/routing/app_routing_test_support.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace qor {
namespace {

using routing::PageKind;
using routing::RouteResolution;

// A test has to call makeRouter before either helper, since both go through the router pointer.
class ShellRouteTableTest : public test::AppRouterFixture {
 protected:
  // Where `location` ends and the request its screen gets.
  ScreenRequest requestAt(const QString& location, std::any extra = {}) {
    const RouteResolution r = router->resolve(location, std::move(extra));
    // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(r.matched()) << location.toStdString();
    return appScreenRequestFor(r.state);
  }
  // Gives the location after all redirects, so a page that is not redirected returns its own
  // input.
  QString endsAt(const QString& location) { return router->resolve(location).state.location; }
};

TEST_F(ShellRouteTableTest, HoldsEightyTwoRoutesInTableOrderWithTheirScreens) {
  const auto& table = shellRouteDefs();
  // The count guards the fixed indexes below. Index 28 matters again in the transition test, which
  // expects the route at that place to carry a redirect.
  ASSERT_EQ(table.size(), 82u);
  EXPECT_EQ(table.front().path, "/");
  EXPECT_EQ(table[9].path, "/mail");
  EXPECT_EQ(table[10].path, "/mail/new");
  EXPECT_EQ(table[28].path, "/race-day/:kind/:id");
  EXPECT_EQ(table[60].path, "/invite/:code");
  EXPECT_EQ(table.back().path, "/admin");
  EXPECT_EQ(table.back().screen, "AdminScreen");
  // Collects the paths seen so far, both to catch a path listed twice and for the lookups after
  // the loop.
  QSet<QString> paths;
  for (const AppRouteDef& s : table) {
    EXPECT_FALSE(s.screen.isEmpty()) << s.path.toStdString();
    EXPECT_FALSE(paths.contains(s.path)) << "twice: " << s.path.toStdString();
    paths.insert(s.path);
  }
  // Retired paths have no route of their own.
  EXPECT_FALSE(paths.contains("/tactics"));
  // The console hosts season management, the race builder and the tickets;
  // the season builder keeps its page above it.
  for (const char* hosted : {"/admin/seasons", "/admin/race-builder", "/admin/tickets"})
    EXPECT_FALSE(paths.contains(QString::fromLatin1(hosted))) << hosted;
  EXPECT_TRUE(paths.contains("/admin/seasons/build"));
  // The gallery is a page again.
  EXPECT_TRUE(paths.contains("/gallery"));
  // The notices have no page: their old address leads to Mail.
  EXPECT_FALSE(paths.contains("/notifications"));
}

// Every pattern of both tables is reached by a location that fills its parameters.
TEST_F(ShellRouteTableTest, EveryRouteIsReachableAndNoEarlierRouteShadowsIt) {
  makeRouter();
  // Holds pointers into the two tables, so both functions must hand out references to tables that
  // outlive these loops.
  std::vector<const AppRouteDef*> all;
  for (const AppRouteDef& s : topLevelRouteDefs()) all.push_back(&s);
  for (const AppRouteDef& s : shellRouteDefs()) all.push_back(&s);
  // 82 shell routes and 13 top-level ones.
  EXPECT_EQ(all.size(), 95u);
  static const QRegularExpression parameter(QStringLiteral(":([A-Za-z0-9_]+)"));
  for (const AppRouteDef* s : all) {
    QString location = s->path;
    // The kind is filled first with a value the route redirects accept. The general pattern would
    // turn it into "v-kind", an unknown kind, and the route would redirect home. So
    // "/race-day/:kind/:id" becomes "/race-day/stage/v-id".
    location.replace(QStringLiteral(":kind"), QStringLiteral("stage"));
    location.replace(parameter, QStringLiteral("v-\\1"));
    // These three pages are visited signed out and all others signed in, so that no session rule
    // moves the location and the redirect count can be held to 0.
    const bool signInPage = s->path == "/login" || s->path == "/register" || s->path == "/auth/verify-email-sent";
    session.signedIn = !signInPage;
    session.status = OnboardingStatus::unknown;
    const RouteResolution r = router->resolve(location);
    ASSERT_TRUE(r.matched()) << location.toStdString();
    // This is the check for shadowing: if an earlier route took the location, the match would
    // succeed but report that route's pattern.
    EXPECT_EQ(r.state.pattern, s->path) << location.toStdString();
    EXPECT_EQ(r.redirects, 0) << location.toStdString();
    const ScreenRequest request = appScreenRequestFor(r.state);
    EXPECT_EQ(request.screen, s->screen);
    EXPECT_EQ(request.gate, s->gate);
  }
}

TEST_F(ShellRouteTableTest, ShellRoutesLieInTheShellAndTheOthersOutsideIt) {
  makeRouter();
  session.signedIn = false;
  // A negative shell index means that the page lies outside the shell.
  EXPECT_LT(router->resolve("/login").shellIndex(), 0);
  EXPECT_GE(router->resolve("/invite/x").shellIndex(), 0);
  session.signedIn = true;
  EXPECT_LT(router->resolve("/race-live/zrl/5/me").shellIndex(), 0);
  EXPECT_LT(router->resolve("/race-live/practice/rider").shellIndex(), 0);
  // "practice" and "rider" would also fit a route with a kind and an id, so the literal route has
  // to win.
  EXPECT_EQ(router->resolve("/race-live/practice/rider").state.pattern, "/race-live/practice/rider");
  EXPECT_GE(router->resolve("/mail/new").shellIndex(), 0);
  EXPECT_GE(router->resolve("/admin").shellIndex(), 0);
}

TEST_F(ShellRouteTableTest, HandsScreensTheArgumentsTheirRouteNames) {
  makeRouter();
  // The id comes from the path and the name from the query, with "%20" decoded to a space.
  ScreenRequest r = requestAt("/rider/r-7/contract?name=Ana%20Lopez");
  EXPECT_EQ(r.screen, "RiderContractScreen");
  EXPECT_EQ(r.text("id"), "r-7");
  EXPECT_EQ(r.text("name"), "Ana Lopez");
  EXPECT_EQ(r.text("avatarUrl"), std::nullopt);  // reached by a link: no avatar

  // The avatar travels as a typed extra beside the location. An extra of another type, like the
  // plain string below, is ignored and leaves the argument absent.
  r = requestAt("/rider/r-7/contract", RiderAvatarExtra{QStringLiteral("https://cdn.example/a.png")});
  EXPECT_EQ(r.text("avatarUrl"), "https://cdn.example/a.png");
  EXPECT_EQ(r.text("name"), std::nullopt);
  r = requestAt("/rider/r-7/contract", QStringLiteral("not an avatar extra"));
  EXPECT_EQ(r.text("avatarUrl"), std::nullopt);

  r = requestAt("/my-team/look/t1", TeamLookPreview{QStringLiteral("Div 2"), 8, 140});
  EXPECT_EQ(r.text("teamId"), "t1");
  EXPECT_EQ(r.value<TeamLookPreview>("preview"), (TeamLookPreview{QStringLiteral("Div 2"), 8, 140}));
  // An int is no TeamLookPreview, so the argument is left out altogether rather than filled with a
  // default.
  EXPECT_FALSE(requestAt("/my-team/look/t1", 5).arguments.contains("preview"));

  r = requestAt("/calendar?date=2024-02-29&event=e9");
  EXPECT_EQ(r.value<QDate>("date"), QDate(2024, 2, 29));
  EXPECT_EQ(r.text("event"), "e9");
  // February has no 30th day, so the date is dropped while the page itself still opens.
  EXPECT_FALSE(requestAt("/calendar?date=2025-02-30").arguments.contains("date"));
  EXPECT_FALSE(requestAt("/calendar").arguments.contains("event"));

  r = requestAt("/peloton?rider=p1");
  EXPECT_EQ(r.text("rider"), "p1");
  EXPECT_FALSE(r.arguments.contains("team"));
  EXPECT_EQ(requestAt("/peloton?team=").text("team"), "");  // present but empty is not absent

  r = requestAt("/race-day/zrl/99");
  // The kind arrives as an enum value, not as the text of the path segment.
  EXPECT_EQ(r.value<RaceDayKind>("kind"), RaceDayKind::zrl);
  EXPECT_EQ(r.text("id"), "99");
  EXPECT_EQ(requestAt("/briefing/stage/4").value<RaceDayKind>("kind"), RaceDayKind::stage);
  EXPECT_EQ(requestAt("/ds").value<RaceDeskView>("view"), RaceDeskView::desk);
  EXPECT_EQ(requestAt("/coach").screen, "RaceDeskHub");
  // The view is set by the route: the location carries no parameter for it.
  EXPECT_EQ(requestAt("/coach").value<RaceDeskView>("view"), RaceDeskView::coach);

  r = requestAt("/team-stats/zrl-config?season=s3");
  EXPECT_EQ(r.text("season"), "s3");
  // No query asks for this value, so the route itself supplies it.
  EXPECT_EQ(r.value<bool>("embedded"), false);
  EXPECT_EQ(requestAt("/team-stats/standings/division?squad=A").text("squad"), "A");
  r = requestAt("/club/compare?a=1&b=2");
  EXPECT_EQ(r.text("a"), "1");
  EXPECT_EQ(r.text("b"), "2");
  r = requestAt("/feedback/submit?type=bug&title=T&body=B");
  EXPECT_EQ(r.text("type"), "bug");
  EXPECT_EQ(r.text("title"), "T");
  EXPECT_EQ(r.text("body"), "B");
  // The same argument name is filled from the path here; the plain "/wardrobe" leaves it out.
  EXPECT_EQ(requestAt("/rider/x1/wardrobe").text("rider"), "x1");
  EXPECT_FALSE(requestAt("/wardrobe").arguments.contains("rider"));
  EXPECT_EQ(requestAt("/admin?tab=people").text("tab"), "people");
  EXPECT_EQ(requestAt("/invite/CODE-1").text("code"), "CODE-1");
  EXPECT_EQ(requestAt("/settings/race-radio/pair-deck?code=123456").text("code"), "123456");
  // Mail gets the whole location, query included, as one text, instead of separate arguments.
  EXPECT_EQ(requestAt("/mail?thread=4&folder=x").text("location"), "/mail?thread=4&folder=x");
  EXPECT_EQ(requestAt("/mail/new?to=a,b").screen, "MailComposeScreen");
  // Numbers in a query stay text here; the screen receives "2", not an int.
  EXPECT_EQ(requestAt("/journey?track=t&step=2").text("step"), "2");
}

TEST_F(ShellRouteTableTest, FullWindowRoutesReadTheirExtraAndCode) {
  makeRouter();
  session.signedIn = false;
  EXPECT_EQ(requestAt("/login", QStringLiteral("password-reset")).text("notice"), "password-reset");
  // A wrong type leaves the notice absent, whereas a missing email below becomes an empty text.
  // The two cases differ, so a screen can't treat them alike.
  EXPECT_FALSE(requestAt("/login", 42).arguments.contains("notice"));
  EXPECT_EQ(requestAt("/auth/verify-email-sent", QStringLiteral("a@b.example")).text("email"), "a@b.example");
  EXPECT_EQ(requestAt("/auth/verify-email-sent").text("email"), "");
  EXPECT_EQ(requestAt("/auth/callback?code=xyz").text("code"), "xyz");
  EXPECT_FALSE(requestAt("/auth/reset-password").arguments.contains("code"));
  session.signedIn = true;
  EXPECT_EQ(requestAt("/onboarding/discord").value<int>("linkStatusTimeoutMs"), 8000);
  // The view follows from which route matched: "/race-live/practice" gives the director, while its
  // "/rider" page and the "/me" page of a real race both give the rider.
  EXPECT_EQ(requestAt("/race-live/practice").text("view"), "director");
  EXPECT_EQ(requestAt("/race-live/practice/rider").text("view"), "rider");
  const ScreenRequest live = requestAt("/race-live/zrl/12/me");
  EXPECT_EQ(live.screen, "DsLiveRaceScreen");
  EXPECT_EQ(live.value<RaceDayKind>("kind"), RaceDayKind::zrl);
  EXPECT_EQ(live.text("id"), "12");
  EXPECT_EQ(live.text("view"), "rider");
}

TEST_F(ShellRouteTableTest, GatesWrapExactlyTheirScreens) {
  // Comparing whole maps catches an extra gate as well as a missing one, and makes the check
  // independent of table order.
  QMap<QString, QString> gated;
  for (const AppRouteDef& s : shellRouteDefs())
    if (!s.gate.isEmpty()) gated.insert(s.path, s.gate);
  EXPECT_EQ(gated, (QMap<QString, QString>{{"/finances", "LeagueTeamGate"},
                                           {"/transfer-market", "LeagueTeamGate"},
                                           {"/scouting", "LeagueTeamGate"},
                                           {"/my-team/sponsors", "LeagueTeamGate"},
                                           {"/renewals", "LeagueTeamGate"},
                                           {"/economy/create-team", "CreateTeamGate"}}));
}

TEST_F(ShellRouteTableTest, RouteRedirectsSendUnknownKindsAndASwitchedOffBriefingRoomHome) {
  makeRouter();
  EXPECT_EQ(endsAt("/race-day/zrl/1"), "/race-day/zrl/1");
  EXPECT_EQ(endsAt("/race-day/stage/1"), "/race-day/stage/1");
  EXPECT_EQ(endsAt("/race-day/tour/1"), "/");
  // Kinds are compared with their case, so "ZRL" is as unknown as "tour".
  EXPECT_EQ(endsAt("/race-day/ZRL/1"), "/");
  EXPECT_EQ(endsAt("/briefing/zrl/1"), "/briefing/zrl/1");
  EXPECT_EQ(endsAt("/briefing/other/1"), "/");
  EXPECT_EQ(endsAt("/race-live/zrl/3"), "/race-live/zrl/3");
  EXPECT_EQ(endsAt("/race-live/tour/3"), "/");
  EXPECT_EQ(endsAt("/race-live/tour/3/me"), "/");
  // Switched after the router was built and after a briefing has already resolved, so the redirect
  // must look at the flag each time. The race day page does not depend on it.
  AppFlags::debugOverrides()[AppFlag::briefingRoom] = false;
  EXPECT_EQ(endsAt("/briefing/zrl/1"), "/");
  EXPECT_EQ(endsAt("/race-day/zrl/1"), "/race-day/zrl/1");
  // The mode's home is read at the redirect, through the global rule's target.
  session.home = "/league";
  EXPECT_EQ(endsAt("/race-day/tour/1"), "/");
}

TEST_F(ShellRouteTableTest, TopLevelShellPagesAreShownWithoutTransition) {
  const std::vector<routing::Route> routes = shellRoutes();
  ASSERT_EQ(routes.size(), shellRouteDefs().size());
  // Gathers the instant pages in table order, so the comparison below fixes their order as well as
  // their number, 32 of the 82.
  QStringList instant;
  for (const routing::Route& r : routes) {
    if (r.kind == PageKind::instant) instant << r.path;
    EXPECT_TRUE(r.builder) << r.path.toStdString();
  }
  EXPECT_EQ(instant, (QStringList{"/",           "/league",        "/next-race",  "/standings",   "/calendar",
                                  "/peloton",    "/mail",          "/my-team",    "/staff",       "/finances",
                                  "/ds",         "/perf-feedback", "/data-hub",   "/opposition",  "/team-vision",
                                  "/team-stats", "/club",          "/team-site",  "/gallery",     "/news-site",
                                  "/career",     "/journey",       "/settings",   "/race-tools",  "/join-league",
                                  "/transfer-status", "/wardrobe", "/contracts",  "/transfer",    "/my-tickets",
                                  "/coach",      "/admin"}));
  // Route redirects survive.
  EXPECT_TRUE(routes[28].redirect);
  EXPECT_TRUE(routes[29].redirect);
}

TEST(IsTopLevelShellPath, FollowsItsRules) {
  // "/x" is in no table and still passes, so the rule goes by the form of the path and not by a
  // list of known pages.
  for (const char* p : {"/", "/staff", "/admin", "/x", "/my-team"}) EXPECT_TRUE(isTopLevelShellPath(p)) << p;
  // The first paths here are single segments too, but the rule excludes them. The rest fail by
  // form: a second segment, a parameter, no leading slash, or nothing after the slash.
  for (const char* p : {"/recruitment", "/scouting", "/renewals", "/transfer-market", "/join", "/rules",
                        "/hall-of-fame", "/season", "/mail/new", "/zrl/:id", "/:id", "", "staff", "//"})
    EXPECT_FALSE(isTopLevelShellPath(p)) << p;
}

// One query and the tab index each of the three pickers gives for it. Running every query through
// all three shows that a word known to one screen falls back to 0 on the others.
struct TabCase {
  QHash<QString, QString> query;
  int contractHub;
  int stage;
  int recruitment;
};

class InitialTabTable : public ::testing::TestWithParam<TabCase> {};

TEST_P(InitialTabTable, PicksTheTabTheQueryNames) {
  const TabCase& c = GetParam();
  EXPECT_EQ(contractHubInitialTab(c.query), c.contractHub);
  EXPECT_EQ(stageDetailInitialTab(c.query), c.stage);
  EXPECT_EQ(recruitmentInitialTab(c.query), c.recruitment);
}

// Numbers are not plain indexes. In the contract hub "0", "1" and "2" give tabs 1, 2 and 3,
// because tab 0 is the overview. In the stage page "1" and "2" give themselves but "3" gives 4,
// and tab 3 is reached by the name "startlist". Names match in any case. The inbox switch counts
// when the tab is absent or unknown, so "bogus" with inbox gives 3, but "active" with inbox stays
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialTabTable,
    ::testing::Values(TabCase{{}, 0, 0, 0}, TabCase{{{"tab", "overview"}}, 0, 0, 0},
                      TabCase{{{"tab", "active"}}, 1, 0, 0}, TabCase{{{"tab", "0"}}, 1, 0, 0},
                      TabCase{{{"tab", "history"}}, 2, 0, 0}, TabCase{{{"tab", "1"}}, 2, 1, 1},
                      TabCase{{{"tab", "offers"}}, 3, 0, 0}, TabCase{{{"tab", "OFFERS"}}, 3, 0, 0},
                      TabCase{{{"tab", "2"}}, 3, 2, 0}, TabCase{{{"tab", "3"}}, 0, 4, 0},
                      TabCase{{{"tab", "profile"}}, 0, 0, 0}, TabCase{{{"tab", "Briefing"}}, 0, 1, 0},
                      TabCase{{{"tab", "tactics"}}, 0, 2, 0}, TabCase{{{"tab", "lineup"}}, 0, 2, 0},
                      TabCase{{{"tab", "startlist"}}, 0, 3, 0}, TabCase{{{"tab", "results"}}, 0, 4, 0},
                      TabCase{{{"tab", "4"}}, 0, 0, 0}, TabCase{{{"tab", "inbox"}}, 0, 0, 0},
                      TabCase{{{"tab", "applications"}}, 0, 0, 0}, TabCase{{{"tab", "Scouting"}}, 0, 0, 1},
                      // The contract hub's inbox and outgoing switches, only for exactly "true".
                      TabCase{{{"inbox", "true"}}, 3, 0, 0}, TabCase{{{"outgoing", "true"}}, 3, 0, 0},
                      TabCase{{{"inbox", "TRUE"}}, 0, 0, 0}, TabCase{{{"inbox", "1"}}, 0, 0, 0},
                      TabCase{{{"tab", "bogus"}, {"inbox", "true"}}, 3, 0, 0},
                      TabCase{{{"tab", "active"}, {"inbox", "true"}}, 1, 0, 0}));

TEST_F(ShellRouteTableTest, InitialTabsReachTheirScreensThroughTheirRoutes) {
  makeRouter();
  // Takes some of the same rules through the router, to show that each route hands its query to
  // the right picker: here "0" becomes tab 1.
  EXPECT_EQ(requestAt("/contracts?tab=0").value<int>("initialTab"), 1);
  EXPECT_EQ(requestAt("/transfer?tab=OFFERS").value<int>("initialTab"), 3);
  EXPECT_EQ(requestAt("/transfer?inbox=true").value<int>("initialTab"), 3);
  EXPECT_EQ(requestAt("/contracts?inbox=yes").value<int>("initialTab"), 0);
  // Tab and team come from one query, and picking the tab must not lose the team.
  const ScreenRequest stage = requestAt("/stage/s1?tab=startlist&team=t9");
  EXPECT_EQ(stage.value<int>("initialTab"), 3);
  EXPECT_EQ(stage.text("team"), "t9");
  EXPECT_EQ(requestAt("/stage/s1?tab=3").value<int>("initialTab"), 4);
  EXPECT_EQ(requestAt("/recruitment?tab=scouting").value<int>("initialTab"), 1);
  EXPECT_EQ(requestAt("/recruitment").value<int>("initialTab"), 0);
}

TEST(ParseCalendarDate, AcceptsOnlyRealDaysWrittenInFull) {
  EXPECT_EQ(parseCalendarDate(QStringLiteral("2025-03-09")), QDate(2025, 3, 9));
  EXPECT_EQ(parseCalendarDate(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
  // Covers days that don't exist, missing zeros, a short year, other separators, extra text on
  // either side and digits of another script, which a lenient number parser might accept.
  for (const char* bad : {"2025-02-30", "2023-02-29", "2025-3-9", "2025-03-9", "25-03-09", "2025/03/09",
                          "2025-03-09T00:00", " 2025-03-09", "2025-13-01", "", "٢٠٢٥-٠٣-٠٩"})
    EXPECT_EQ(parseCalendarDate(QString::fromUtf8(bad)), std::nullopt) << bad;
  // A missing query value passes straight through as no date, so callers need no check of their
  // own.
  EXPECT_EQ(parseCalendarDate(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace qor
