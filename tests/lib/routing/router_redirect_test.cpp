/*
 * Drives a Router through redirects and checks where each navigation ends up. A test hands its
 * global redirect to the fixture, which adds a fixed set of routes, one with a redirect of its
 * own, and returns the router. The test then navigates by go, push, resolve or a refresh and reads
 * the location, the navigator depth or the captured log. The callbacks hold references to test
 * locals and to the fixture, so those are declared before the router and outlive it.
 */
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/routing/navigator.h"
#include "lib/routing/router.h"
#include "tests/lib/routing/routing_test_support.h"

#include <gtest/gtest.h>

namespace qor::routing {
namespace {

using test::BuildLog;
using test::page;

class RouterRedirectTest : public ::testing::Test {
 protected:
  // The router comes back unstarted: the initial location is set, but nothing is current until a
  // test navigates. The global redirect may be null, which leaves the one on the race-day route as
  // the sole redirect.
  std::unique_ptr<Router> make(Redirect global) {
    RouterConfig config;
    config.routes.push_back(page("/login", log));
    config.routes.push_back(page("/home", log));
    config.routes.push_back(page("/hop/:n", log));
    Route kind = page("/race-day/:kind/:id", log);
    kind.redirect = [this](const RouteState& s) -> std::optional<QString> {
      // Recorded before the decision, so routeCalls also holds the calls that end in a redirect.
      routeCalls << s.location;
      const QString k = s.pathParameter("kind");
      // Kinds other than these two go home: "/race-day/tt/9" ends at "/home", while
      // "/race-day/zrl/9" returns nullopt and stays.
      if (k != "zrl" && k != "stage") return QStringLiteral("/home");
      return std::nullopt;
    };
    config.routes.push_back(kind);
    config.redirect = std::move(global);
    config.initialLocation = QStringLiteral("/home");
    return std::make_unique<Router>(std::move(config));
  }

  std::shared_ptr<BuildLog> log = std::make_shared<BuildLog>();
  QStringList routeCalls;
};

TEST_F(RouterRedirectTest, TheGlobalRedirectRunsFirstThenTheRoutesOwn) {
  QStringList globalCalls;
  bool signedIn = true;
  auto router = make([&](const RouteState& s) -> std::optional<QString> {
    globalCalls << s.location + " " + s.pathParameter("kind");
    // The path check exempts "/login" itself, so a signed-out user who has been sent there stays
    // there.
    if (!signedIn && s.path != "/login") return QStringLiteral("/login");
    return std::nullopt;
  });
  router->go("/race-day/zrl/9?tab=2");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/race-day/zrl/9?tab=2"));
  // The global redirect already sees the matched route's path parameters.
  EXPECT_EQ(globalCalls, QStringList{"/race-day/zrl/9?tab=2 zrl"});
  EXPECT_EQ(routeCalls, QStringList{"/race-day/zrl/9?tab=2"});

  router->go("/race-day/tt/9");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));

  // When the global redirect moves the navigation, the route's own redirect does not run for the old target.
  signedIn = false;
  // Drops the entries of the two earlier navigations, so the empty check below speaks for the next
  // one alone.
  routeCalls.clear();
  router->go("/race-day/zrl/9");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
  EXPECT_TRUE(routeCalls.isEmpty());
}

TEST_F(RouterRedirectTest, FiveRedirectsInARowAreFollowedASixthStopsTheNavigation) {
  // "/hop/n" sends to "/hop/n-1" until "/hop/0", which goes home.
  auto router = make([](const RouteState& s) -> std::optional<QString> {
    if (s.pattern != "/hop/:n") return std::nullopt;
    // toInt gives 0 for text that is not a number, so such a hop goes straight home instead of
    // counting down.
    const int n = s.pathParameter("n").toInt();
    return n > 0 ? QStringLiteral("/hop/%1").arg(n - 1) : QStringLiteral("/home");
  });
  // Starts away from "/home", so that arriving there can be due to the chain alone.
  router->go("/login");
  router->go("/hop/4");  // 4, 3, 2, 1, 0, home: five redirects
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  // The count pins the limit exactly: five redirects are still allowed, where the location alone
  // would show just that the chain ended.
  EXPECT_EQ(router->resolve("/hop/4").redirects, 5);

  router->go("/login");
  LogCapture logs;
  int events = 0;
  QObject context;
  // The context is declared after the counter and so destroyed before it, which ends the
  // connection while the counter still exists.
  QObject::connect(router.get(), &Router::routeInformationChanged, &context, [&] { ++events; });
  // The chain 5, 4, 3, 2, 1, 0 uses up five redirects and still stands at "/hop/0", one short of
  // home.
  router->go("/hop/5?secret=abc");  // a sixth redirect would be needed
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
  EXPECT_EQ(events, 0);
  // The message names the path the navigation began with, not the hop at which the limit was
  // reached.
  EXPECT_TRUE(logs.contains(u"[Router] navigation to /hop/5 stopped: more than 5 redirects in a row"));
  EXPECT_FALSE(logs.contains(u"secret"));  // the query is never logged
}

TEST_F(RouterRedirectTest, ARedirectLoopStopsAtTheLimit) {
  auto router = make([](const RouteState& s) -> std::optional<QString> {
    // Both paths match "/hop/:n" with a letter as the parameter, so it is the loop that stops the
    // navigation and not an unknown route.
    if (s.path == "/hop/a") return QStringLiteral("/hop/b");
    if (s.path == "/hop/b") return QStringLiteral("/hop/a");
    return std::nullopt;
  });
  router->go("/home");
  LogCapture logs;
  router->go("/hop/a");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  EXPECT_TRUE(logs.contains(u"stopped"));
}

TEST_F(RouterRedirectTest, ARedirectToTheSameLocationStays) {
  int calls = 0;
  auto router = make([&](const RouteState& s) -> std::optional<QString> {
    ++calls;
    return s.location;  // written as "stay where you are"
  });
  // The trailing slash is gone from the resulting location. Returning the location the callback
  // was given counts as no redirect, so it runs once instead of repeating up to the limit.
  router->go("/home/");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  EXPECT_EQ(calls, 1);
}

TEST_F(RouterRedirectTest, AFailingRedirectStopsTheNavigation) {
  bool fail = false;
  auto router = make([&](const RouteState&) -> std::optional<QString> {
    // The exception's text is what the log line must end with.
    if (fail) throw std::runtime_error("no session");
    return std::nullopt;
  });
  router->go("/home");
  // The callback holds the flag by reference, so this changes a router that is already built. The
  // first go had to succeed to give the failed one a place to stay.
  fail = true;
  LogCapture logs;
  router->go("/race-day/zrl/1");
  // Letting the navigation through could skip the sign-in rule: it stays where it was.
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  EXPECT_TRUE(logs.contains(u"[Router] redirect failed at /race-day/zrl/1: no session"));
}

TEST_F(RouterRedirectTest, PushesAreRedirectedAndTheExtraTravelsAlong) {
  auto router = make([](const RouteState& s) -> std::optional<QString> {
    if (s.path == "/hop/old") return QStringLiteral("/login");
    return std::nullopt;
  });
  router->go("/home");
  // The extra is given for "/hop/old" but must be found on the state for "/login", the page that
  // is really pushed.
  QCoro::Task<QVariant> pushed = router->push("/hop/old", QStringLiteral("password-reset"));
  std::optional<RouteState> state = router->currentState();
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->location, QStringLiteral("/login"));
  ASSERT_NE(state->extraAs<QString>(), nullptr);
  EXPECT_EQ(*state->extraAs<QString>(), QStringLiteral("password-reset"));
  EXPECT_EQ(router->rootNavigator().depth(), 2);
}

TEST_F(RouterRedirectTest, AStoppedPushCompletesAtOnceWithNothing) {
  auto router = make([](const RouteState& s) -> std::optional<QString> {
    if (s.path == "/hop/a") return QStringLiteral("/hop/b");
    if (s.path == "/hop/b") return QStringLiteral("/hop/a");
    return std::nullopt;
  });
  router->go("/home");
  // No page is opened, so no pop could ever deliver a result. The push has to finish by itself,
  // with an invalid QVariant.
  const QVariant result = qor::test::run(router->push("/hop/a"));
  EXPECT_FALSE(result.isValid());
  EXPECT_EQ(router->rootNavigator().depth(), 1);
}

TEST_F(RouterRedirectTest, ANotifierReRunsTheRedirectForTheCurrentLocationOncePerBurst) {
  ValueNotifier<bool> signedIn(true);
  int calls = 0;
  auto router = make([&](const RouteState& s) -> std::optional<QString> {
    ++calls;
    if (!signedIn.value() && s.path != "/login") return QStringLiteral("/login");
    // The rule works both ways, so signing in again moves the user off "/login".
    if (signedIn.value() && s.path == "/login") return QStringLiteral("/home");
    return std::nullopt;
  });
  router->addRefreshNotifier(&signedIn);
  router->go("/race-day/zrl/3?tab=1");
  ASSERT_EQ(calls, 1);

  // setValue notifies as well, so with the two explicit calls the burst is three notifications.
  signedIn.setValue(false);
  signedIn.notify();
  signedIn.notify();
  // Nothing happens until the event loop turns; then one run for the whole burst.
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/race-day/zrl/3?tab=1"));
  EXPECT_EQ(calls, 1);
  qor::test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
  EXPECT_EQ(calls, 3);  // the refresh run, then the run for "/login" it led to
  EXPECT_EQ(router->currentRouteInformation().kind, NavigationKind::refresh);

  // Changing the value is enough here, with no explicit notify.
  signedIn.setValue(true);
  qor::test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
}

TEST_F(RouterRedirectTest, ARefreshThatChangesNothingMakesNoNavigation) {
  Notifier trigger;
  auto router = make(nullptr);
  router->addRefreshNotifier(&trigger);
  router->go("/home");
  // The location would be "/home" with or without a new navigation, so the id is what tells the
  // two apart.
  const quint64 id = router->currentRouteInformation().id;
  trigger.notify();
  qor::test::pumpEvents();
  EXPECT_EQ(router->currentRouteInformation().id, id);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
}

TEST_F(RouterRedirectTest, ARefreshBeforeTheRouterStartedDoesNothing) {
  int calls = 0;
  auto router = make([&](const RouteState&) -> std::optional<QString> {
    ++calls;
    return std::nullopt;
  });
  // No navigation came first, so there is no current location to check again. The configured
  // initial location does not count as one.
  router->refresh();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(router->isStarted());
  EXPECT_TRUE(router->currentLocation().isEmpty());
}

}  // namespace
}  // namespace qor::routing
