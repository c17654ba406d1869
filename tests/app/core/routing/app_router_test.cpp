/*
 * Drives the app's route table and redirect rule through a real router, over a fake session that
 * holds the sign-in and onboarding state. A test sets the session, builds the router, then reads
 * the current location or the page shown in a RouterWindow. Changing the session moves nothing by
 * itself: the rule runs again on a navigation, a raised auth revision or an onboarding
 * notification. The last tests cover deep links, which go to the installed app router, and the
 * listener that raises the auth revision.
 */
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/route_observers.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/theme/qor_fade_transition.h"
#include "app/core/shell/app_shell.h"
#include "lib/base/prefs.h"
#include "lib/routing/shell_context.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::RouterWindow;

class AppRouterTest : public test::AppRouterFixture {
 protected:
  void TearDown() override {
    // The mode is process-wide and outlives the fixture, so a test that changed it would otherwise
    // alter the home and the bar routes seen by the next one.
    AppModeService::instance().mode().setValue(AppMode::manager);
    test::AppRouterFixture::TearDown();
  }
  // Looks for the default object name "unregistered-screen", so it finds pages whose screen has no
  // builder in the registry, which SetUp has cleared. A registered screen needs its own name
  // passed to shownPage. Null when no such page is visible and topmost.
  QWidget* shown(RouterWindow& w) {
    return test::shownPage(*router, w.top.get());
  }
};

TEST_F(AppRouterTest, StartsAtTheHomeOfTheModeCurrentWhenItIsCreated) {
  AppModeService::instance().mode().setValue(AppMode::league);
  // Without an initial location the start comes from the mode, and it is fixed in this call: the
  // switch to admin before start() still leaves it at "/league".
  routing::Router& r = makeRouter(std::nullopt);
  AppModeService::instance().mode().setValue(AppMode::admin);  // later changes do not move the start
  r.start();
  EXPECT_EQ(r.currentLocation(), "/league");
}

TEST_F(AppRouterTest, SignedOutTheWindowOpensOnTheSignInPage) {
  session.signedIn = false;
  makeRouter();
  RouterWindow window(router.get());
  // The router was asked to start at "/", and the signed-out rule turned that into "/login".
  EXPECT_EQ(router->currentLocation(), "/login");
  QWidget* page = shown(window);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->property("screen").toString(), "LoginScreen");
  EXPECT_EQ(page->property("route").toString(), "/login");
  // Outside the shell: no bar.
  EXPECT_EQ(window.top->findChild<AppShell*>(), nullptr);
  router->go("/invite/AB-12");
  EXPECT_EQ(router->currentLocation(), "/invite/AB-12");
  router->go("/mail");
  EXPECT_EQ(router->currentLocation(), "/login");
}

TEST_F(AppRouterTest, SigningInOnTheLoginPageWaitsForTheOnboardingStatus) {
  session.signedIn = false;
  makeRouter();
  RouterWindow window(router.get());
  ASSERT_EQ(router->currentLocation(), "/login");

  // Signed in with a status still loading is the one state in which the rule holds a signed-in
  // user on "/login". Without the loading flag an unknown status would send the user home at once.
  session.signedIn = true;
  session.status = OnboardingStatus::unknown;
  session.loading = true;
  raiseAuthRevision();
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), "/login");

  session.status = OnboardingStatus::needed;
  session.loading = false;
  // The session fields are plain values that signal nothing, so this notification is what makes
  // the router look at the new status.
  OnboardingStatusService::instance().notify();
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), "/onboarding");

  // Finishing onboarding sends the user home; so does signing in again with it done.
  session.status = OnboardingStatus::done;
  OnboardingStatusService::instance().notify();
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), "/");
}

TEST_F(AppRouterTest, TheHomeOfALaterRedirectIsTheModeCurrentThen) {
  makeRouter();
  router->go("/mail");
  // The rule asks for the home through a function each time it needs it, so a value set after the
  // router was built still counts.
  session.home = "/admin";
  raiseAuthRevision();
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), "/mail") << "a change of mode alone does not move the location";
  session.status = OnboardingStatus::done;
  // With onboarding done, "/onboarding" redirects to the home, which makes the rule ask for it.
  router->go("/onboarding");
  EXPECT_EQ(router->currentLocation(), "/admin");
}

TEST_F(AppRouterTest, SignedInUsersNeedingOnboardingAreKeptThere) {
  session.status = OnboardingStatus::needed;
  makeRouter();
  router->go("/onboarding/intervals");
  EXPECT_EQ(router->currentLocation(), "/onboarding");
  router->go("/auth/forgot-password");
  EXPECT_EQ(router->currentLocation(), "/auth/forgot-password");
}

TEST_F(AppRouterTest, RetiredPathsOpenTheirNewPlaces) {
  makeRouter();
  // The rewrite builds a new location and takes over the thread alone, so x=2 is lost.
  router->go("/messages?thread=t-1&x=2");
  EXPECT_EQ(router->currentLocation(), "/mail?thread=t-1");
  router->go("/rider-cv/r9");
  EXPECT_EQ(router->currentLocation(), "/rider/r9/cv");
  router->go("/gallery");  // a page of its own, no longer the team site
  EXPECT_EQ(router->currentLocation(), "/gallery");
}

TEST_F(AppRouterTest, CarriesTheAnalyticsAndLastSeenObserversAndTheFadeTransition) {
  // Reads the app's own configuration, since the fixture builds its router with transitions
  // switched off.
  const routing::RouterConfig config = appRouterConfig();
  // An assertion that ends the test, because the next lines index into the list.
  ASSERT_EQ(config.observers.size(), 2u);
  EXPECT_NE(dynamic_cast<PostHogRouteObserver*>(config.observers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<LastSeenRouteObserver*>(config.observers[1].get()), nullptr);
  EXPECT_EQ(config.redirectLimit, 5);
  EXPECT_NE(dynamic_cast<QorFadePageTransition*>(config.transition.get()), nullptr);
  ASSERT_EQ(config.routes.size(), 14u);  // 13 full-window routes, then the shell
  EXPECT_TRUE(std::holds_alternative<routing::ShellRoute>(config.routes.back()));
  EXPECT_EQ(PostHogRouteObserver::routeName(routing::RouteState{}), QString());
}

TEST_F(AppRouterTest, TheMailBranchKeepsItsPageWhileTheOtherBranchIsRebuilt) {
  makeRouter();
  RouterWindow window(router.get());
  router->go("/mail");
  // A QPointer turns null when its widget is deleted, which is how this test tells a hidden page
  // from a destroyed one.
  QPointer<QWidget> mail = shown(window);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->property("screen").toString(), "MailScreen");

  router->go("/mail/new");
  QPointer<QWidget> compose = shown(window);
  ASSERT_NE(compose, nullptr);
  EXPECT_EQ(compose->property("screen").toString(), "MailComposeScreen");
  EXPECT_FALSE(mail->isVisible());
  // "/mail/new" opens in branch 6 and not in the branch of "/mail", so the mail page is hidden
  // rather than replaced.
  EXPECT_EQ(router->currentShell()->currentIndex(), 6);

  router->go("/mail");
  // Lets pending deletions run before the pointer to the compose page is checked.
  test::pumpEvents();
  EXPECT_EQ(shown(window), mail.data());
  EXPECT_TRUE(compose.isNull()) << "the other branch's pages leave when it is left";

  // "/my-team" is in the other branch too: left for "/calendar", it comes back rebuilt.
  router->go("/my-team");
  QPointer<QWidget> team = shown(window);
  router->go("/calendar");
  test::pumpEvents();
  EXPECT_TRUE(team.isNull());
  // The branch remembers its last location although its page is gone, so going back builds a new
  // page for "/my-team".
  router->currentShell()->goBranch(6);
  EXPECT_EQ(router->currentLocation(), "/my-team");
  ASSERT_NE(shown(window), nullptr);
  EXPECT_EQ(shown(window)->property("route").toString(), "/my-team");
}

TEST_F(AppRouterTest, TheShellFramesThePagesWithTheModesBarRoutes) {
  makeRouter();
  RouterWindow window(router.get(), {800, 700});
  AppShell* shell = window.top->findChild<AppShell*>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->barRoutes(), (QStringList{"/", "/my-team", "/calendar", "/peloton", "/mail"}));
  auto* mail = window.top->findChild<QWidget*>("shell-rail-/mail");
  ASSERT_NE(mail, nullptr);
  QTest::mouseClick(mail, Qt::LeftButton);
  EXPECT_EQ(router->currentLocation(), "/mail");
}

TEST_F(AppRouterTest, ARegisteredScreenIsWhatItsRouteShows) {
  // The builder sets its own object name, by which the page is found below, and records the
  // location it was asked for.
  ScreenRegistry::instance().registerScreen("StandingsScreen", [](const ScreenRequest& request) {
    auto* w = new QWidget;
    w->setObjectName("standings-screen");
    w->setProperty("location", request.state.location);
    return w;
  });
  makeRouter();
  RouterWindow window(router.get());
  router->go("/standings");
  QWidget* page = test::shownPage(*router, window.top.get(), "standings-screen");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->property("location").toString(), "/standings");
}

class AppRouterDeepLinkTest : public AppRouterTest {
 protected:
  void SetUp() override {
    AppRouterTest::SetUp();
    setPrefsForTesting(&prefs);
    DeepLinkService::instance().resetForTesting();
  }
  // The installed router goes first, while the service and the prefs it may use are still in
  // place. The startup link and the prefs pointer are process-wide, and the pointer must be taken
  // back before the prefs member is destroyed with the fixture.
  void TearDown() override {
    setAppRouterForTesting(nullptr);
    DeepLinkService::instance().resetForTesting();
    ProcessDeepLinkSource::instance().setStartupLink(std::nullopt);
    setPrefsForTesting(nullptr);
    AppRouterTest::TearDown();
  }
  // Moves the router into the process-wide slot, which leaves the fixture's own pointer null.
  // Tests must use the returned reference from here on, and must not call shown(), which
  // dereferences that pointer.
  routing::Router& installAppRouter() {
    makeRouter();
    setAppRouterForTesting(std::move(router));
    return appRouter();
  }
  MemoryPrefs prefs;
};

TEST_F(AppRouterDeepLinkTest, AForwardedOpenLinkNavigatesAndARefusedRouteOpensHome) {
  routing::Router& r = installAppRouter();
  test::run(DeepLinkService::instance().init());
  r.go("/mail");
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Fstandings"));
  EXPECT_EQ(r.currentLocation(), "/standings");
  // Decodes to "/mail/../admin". The route is refused, and the user lands on the home instead of
  // staying on "/standings".
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Fmail%2F..%2Fadmin"));
  EXPECT_EQ(r.currentLocation(), "/");
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Frider-cv%2Fr-5"));
  EXPECT_EQ(r.currentLocation(), "/rider/r-5/cv") << "the legacy rule applies to links as to any navigation";
  // Signed out, a link still only reaches what the redirect allows.
  session.signedIn = false;
  // No auth revision is raised here: the navigation itself runs the rule, which reads the new
  // sign-in state.
  ProcessDeepLinkSource::instance().deliver(QStringLiteral("qor://open?route=%2Fcalendar"));
  EXPECT_EQ(r.currentLocation(), "/login");
}

TEST_F(AppRouterDeepLinkTest, ALinkThatCameBeforeTheRouterIsOpenedWhenTheRouterIsCreated) {
  setAppRouterForTesting(nullptr);
  // The inner question mark and equals sign are encoded so that they stay part of the route value.
  // Decoded, it is "/peloton?rider=p7".
  ProcessDeepLinkSource::instance().setStartupLink(QStringLiteral("qor://open?route=%2Fpeloton%3Frider%3Dp7"));
  test::run(DeepLinkService::instance().init());
  // The link has to wait: init() must not create the router on its own.
  EXPECT_FALSE(appRouterCreated());
  routing::Router& r = installAppRouter();
  // The router was built to start at "/", so this location can only come from the waiting link.
  EXPECT_EQ(r.currentLocation(), "/peloton?rider=p7");
}

// The stand-in auth-state listener raises the revision after each auth change.
class AuthRevisionListenerTest : public test::ScriptedBackendTest {};

TEST_F(AuthRevisionListenerTest, RaisesTheRevisionAfterEachAuthChange) {
  QObject owner;
  auto* listener = new AuthRevisionListener(&owner);
  ASSERT_TRUE(listener->isListening());
  // The revision is process-wide and may already have been raised by other tests, so the checks
  // compare with this value and not with zero.
  const int before = authRevision().value();
  test::run(SupabaseService::client().auth().signOut(), &clock);
  EXPECT_EQ(authRevision().value(), before + 1);
  // Deleting a child takes it off its parent's list, so the owner does not delete it a second
  // time.
  delete listener;
  test::run(SupabaseService::client().auth().signOut(), &clock);
  EXPECT_EQ(authRevision().value(), before + 1) << "a listener that is gone raises nothing";
}

TEST(AuthRevisionListener, WaitsForTheBackendClient) {
  // Makes sure that no client is left from an earlier test, so the listener has nothing to listen
  // to.
  SupabaseService::resetForTesting();
  const int before = authRevision().value();
  AuthRevisionListener listener;
  EXPECT_FALSE(listener.isListening());
  EXPECT_EQ(authRevision().value(), before);
}

}  // namespace
}  // namespace qor
