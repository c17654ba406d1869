/*
 * Drives a router through go, push, pop and Back, with and without a window, and checks the stack,
 * the widgets shown, the signals and the results of pushes. The fixture's routes report to a
 * shared build log and a recording observer, so a test can tell a kept page from a rebuilt one. A
 * push gives a task that stays pending until its page leaves, and a pop gives a task that may
 * first wait for a guard. Tests about failing builders, redirects and transitions assemble their
 * own router, since the fixture's configuration does not cover those.
 */
#include "lib/base/log.h"
#include "lib/routing/navigator.h"
#include "lib/routing/router.h"
#include "lib/routing/ticker_mode.h"
#include "tests/lib/routing/routing_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::routing {
namespace {

using test::BuildLog;
using test::page;
using test::plainPage;
using test::RecordingObserver;
using test::TestPage;
using test::Window;

// The log and the observer are shared pointers because the configuration is moved into the router,
// and the test still has to read them afterwards, even once the router is gone.
class RouterNavigationTest : public ::testing::Test {
 protected:
  // Gives back a router that has not started. The first go or the first attached view starts it,
  // so the order of those two in a test decides whether the initial location is used.
  std::unique_ptr<Router> make(QString initial = QStringLiteral("/home")) {
    RouterConfig config;
    config.routes.push_back(page("/home", log));
    config.routes.push_back(page("/mail", log));
    config.routes.push_back(page("/rider/:id", log));
    config.routes.push_back(plainPage("/plain", log));
    config.routes.push_back(page("/editor", log));
    config.initialLocation = std::move(initial);
    config.observers.push_back(observer);
    return std::make_unique<Router>(std::move(config));
  }

  std::shared_ptr<BuildLog> log = std::make_shared<BuildLog>();
  std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

TEST_F(RouterNavigationTest, NavigatesBeforeAnyViewExistsAndBuildsOnlyWhatIsShown) {
  auto router = make();
  // A start-up link may navigate before the window exists.
  router->go("/mail?thread=1");
  QCoro::Task<QVariant> first = router->push("/rider/1");
  QCoro::Task<QVariant> second = router->push("/rider/2");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/2"));
  // The go leaves one page on the stack and the two pushes add one each, which makes 3.
  EXPECT_EQ(router->rootNavigator().depth(), 3);
  EXPECT_TRUE(router->canPop());
  EXPECT_EQ(log->total(), 0);  // no page widget without a view

  Window window(router.get());
  // Only the top page is built; the go before the view replaced the initial location.
  EXPECT_EQ(log->builds, (QMap<QString, int>{{"/rider/:id", 1}}));
  auto* top = qobject_cast<QWidget*>(test::shownPage(*router, window.top.get()));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(static_cast<TestPage*>(top)->text(), QStringLiteral("/rider/2"));

  // The page under it is built when it comes to the top.
  EXPECT_TRUE(qor::test::run(router->pop()));
  // Builds are counted by route pattern, so "/rider/2" and "/rider/1" share one counter. It
  // reaches 2 because the lower page had no widget until now.
  EXPECT_EQ(log->builds.value("/rider/:id"), 2);
  EXPECT_EQ(static_cast<TestPage*>(test::shownPage(*router, window.top.get()))->text(), QStringLiteral("/rider/1"));
  EXPECT_EQ(log->builds.value("/home"), 0);
}

TEST_F(RouterNavigationTest, AViewAttachedFirstStartsAtTheInitialLocation) {
  auto router = make("/mail");
  EXPECT_FALSE(router->isStarted());
  Window window(router.get());
  EXPECT_TRUE(router->isStarted());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
  // Starting from an empty stack is reported as a replace with nothing before it.
  EXPECT_EQ(observer->events, QStringList{"replace nothing with /mail"});
}

TEST_F(RouterNavigationTest, APushCompletesWithThePopResult) {
  auto router = make();
  router->go("/home");
  QCoro::Task<QVariant> pushed = router->push("/rider/7");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/7"));
  QCoro::Task<QVariant> deeper = router->push("/mail");
  // Pops finish pushes from the top down: the first value goes to the push of "/mail", and 42 to
  // the earlier push of "/rider/7". The results are kept in the tasks until the test collects
  // them.
  EXPECT_TRUE(qor::test::run(router->pop(QVariant(QStringLiteral("ignored")))));
  EXPECT_EQ(qor::test::run(std::move(deeper)), QVariant(QStringLiteral("ignored")));
  EXPECT_TRUE(qor::test::run(router->pop(QVariant(42))));
  EXPECT_EQ(qor::test::run(std::move(pushed)), QVariant(42));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  // The first page cannot be popped.
  EXPECT_FALSE(router->canPop());
  // With one page left, pop answers false instead of emptying the stack.
  EXPECT_FALSE(qor::test::run(router->pop()));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
}

TEST_F(RouterNavigationTest, APageThatAGoRemovesCompletesItsPushEmpty) {
  auto router = make();
  router->go("/home");
  QCoro::Task<QVariant> pushed = router->push("/rider/7");
  router->go("/mail");
  // A go replaces the whole stack. The pushed page leaves without a pop result, so its task ends
  // with an invalid QVariant; if it stayed pending, code waiting for that page would hang.
  const QVariant result = qor::test::run(std::move(pushed));
  EXPECT_FALSE(result.isValid());
  EXPECT_EQ(router->rootNavigator().depth(), 1);
}

TEST_F(RouterNavigationTest, PendingPushesCompleteWhenTheRouterGoes) {
  auto router = make();
  router->go("/home");
  QCoro::Task<QVariant> pushed = router->push("/rider/7");
  // The router is destroyed while the push is still pending, and the task is collected only
  // afterwards. Its result therefore cannot depend on the router being alive.
  router.reset();
  EXPECT_FALSE(qor::test::run(std::move(pushed)).isValid());
}

TEST_F(RouterNavigationTest, ObserversHearEachNavigationOnce) {
  auto router = make();
  router->go("/home");
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  qor::test::run(router->pop());
  // A go to the same path with another query still counts as a navigation for observers, so the
  // two "/mail" calls give two replace entries.
  router->go("/mail?thread=2");
  router->go("/mail?thread=3");
  EXPECT_EQ(observer->events,
            (QStringList{"replace nothing with /home", "push /rider/1 over /home", "pop /rider/1 to /home",
                         "replace /home with /mail?thread=2", "replace /mail?thread=2 with /mail?thread=3"}));
}

TEST_F(RouterNavigationTest, EveryNavigationIsItsOwnRouteInformationEvent) {
  auto router = make();
  QList<RouteInformation> seen;
  QStringList locations;
  // Declared after the two lists and so destroyed before them, which cuts the connections before
  // the lambdas' references dangle.
  QObject context;
  QObject::connect(router.get(), &Router::routeInformationChanged, &context,
                   [&](const RouteInformation& info) { seen << info; });
  QObject::connect(router.get(), &Router::locationChanged, &context, [&](const QString& l) { locations << l; });
  router->go("/mail?thread=1");
  router->go("/mail?thread=1");
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  // Three navigations give three events, but only two location changes, because the second go
  // repeats the first text.
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0].location(), seen[1].location());
  EXPECT_NE(seen[0].id, seen[1].id);  // the same location twice is two events
  EXPECT_LT(seen[1].id, seen[2].id);
  EXPECT_EQ(seen[2].kind, NavigationKind::push);
  EXPECT_EQ(router->currentRouteInformation().id, seen[2].id);
  // The location signal only fires when the text changes.
  EXPECT_EQ(locations, (QStringList{"/mail?thread=1", "/rider/1"}));
}

TEST_F(RouterNavigationTest, ANewQueryOnTheSamePathKeepsTheShownPageAndHandsItTheNewState) {
  auto router = make();
  router->go("/mail?thread=1");
  Window window(router.get());
  auto* mail = static_cast<TestPage*>(test::shownPage(*router, window.top.get()));
  ASSERT_NE(mail, nullptr);
  // Typed text exists in the widget alone, so finding it after the next go shows that the page was
  // kept and not built again with the same address.
  mail->edit()->setText("draft");

  router->go("/mail?thread=2", QStringLiteral("extra"));
  EXPECT_EQ(test::shownPage(*router, window.top.get()), mail);
  // The kept page is told about the new state once; the builder is not involved, so the build
  // count stays at 1.
  EXPECT_EQ(mail->updates, 1);
  EXPECT_EQ(mail->last.queryParameter(u"thread"), QStringLiteral("2"));
  ASSERT_NE(mail->last.extraAs<QString>(), nullptr);
  EXPECT_EQ(mail->edit()->text(), QStringLiteral("draft"));
  EXPECT_EQ(log->builds.value("/mail"), 1);

  // Another path parameter is another page.
  router->go("/rider/1");
  // A guarded pointer turns null when the old page is deleted. A raw pointer could equal the new
  // page's address if the memory were used again, and the comparison below would then fail by
  // chance.
  QPointer<QWidget> rider1 = test::shownPage(*router, window.top.get());
  router->go("/rider/2");
  EXPECT_NE(test::shownPage(*router, window.top.get()), rider1.data());
  EXPECT_EQ(log->builds.value("/rider/:id"), 2);
}

TEST_F(RouterNavigationTest, APlainPageIsRebuiltForANewQueryButKeptForTheSameLocation) {
  auto router = make();
  router->go("/plain?a=1");
  Window window(router.get());
  QPointer<QWidget> first = test::shownPage(*router, window.top.get());
  ASSERT_NE(first, nullptr);
  // Repeating the exact location keeps even a plain page; a changed query is what forces a new
  // widget, since this kind of page does not take the new state.
  router->go("/plain?a=1");
  EXPECT_EQ(test::shownPage(*router, window.top.get()), first.data());
  router->go("/plain?a=2");
  QWidget* second = test::shownPage(*router, window.top.get());
  EXPECT_NE(second, first.data());
  EXPECT_EQ(static_cast<test::PlainPage*>(second)->location, QStringLiteral("/plain?a=2"));
  qor::test::pumpEvents();
  EXPECT_TRUE(first.isNull());  // the old widget is deleted once the event loop turns
}

TEST_F(RouterNavigationTest, PagesUnderThePageOnTopStayAliveHiddenWithTickerModeOff) {
  auto router = make();
  Window window(router.get());
  auto* home = static_cast<TestPage*>(test::shownPage(*router, window.top.get()));
  ASSERT_NE(home, nullptr);
  home->edit()->setText("kept");
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  EXPECT_FALSE(home->isVisible());
  // Asked through a child of the page, which shows that the mode set for a page reaches the
  // widgets inside it.
  EXPECT_FALSE(TickerMode::isEnabled(home->edit()));
  QWidget* rider = test::shownPage(*router, window.top.get());
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(TickerMode::isEnabled(rider));
  EXPECT_TRUE(router->isTopmost(rider));
  EXPECT_FALSE(router->isTopmost(home->edit()));

  qor::test::run(router->pop());
  // This page had been built before it was covered, so the pop shows the same widget again. A page
  // that was never shown would be built at this point.
  EXPECT_EQ(test::shownPage(*router, window.top.get()), home);
  EXPECT_TRUE(home->isVisible());
  EXPECT_TRUE(TickerMode::isEnabled(home->edit()));
  EXPECT_EQ(home->edit()->text(), QStringLiteral("kept"));
  EXPECT_EQ(router->stateOf(home->edit())->location, QStringLiteral("/home"));
}

TEST_F(RouterNavigationTest, TickerModeWatchersHearWhenTheirPageIsCoveredAndShownAgain) {
  auto router = make();
  Window window(router.get());
  QWidget* home = test::shownPage(*router, window.top.get());
  QList<bool> changes;
  TickerMode::watch(static_cast<TestPage*>(home)->edit(), [&](bool on) { changes << on; });
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  qor::test::run(router->pop());
  // The watcher reports changes and not the present value: the list begins with false, from the
  // push, and not with the true that held when watching began.
  EXPECT_EQ(changes, (QList<bool>{false, true}));
}

TEST_F(RouterNavigationTest, ANavigationAskedForDuringANavigationRunsRightAfterIt) {
  RouterConfig config;
  config.routes.push_back(page("/home", log));
  config.routes.push_back(page("/next", log));
  // The builder needs the router, but the router is made from the configuration that holds the
  // builder. The variable is captured by reference and filled in before the first navigation.
  Router* self = nullptr;
  Route bouncing;
  bouncing.path = "/bounce";
  bouncing.builder = [&self](const RouteState& s) -> QWidget* {
    self->go("/next");  // from inside a builder
    return new TestPage(s);
  };
  config.routes.push_back(bouncing);
  config.initialLocation = "/home";
  Router router(std::move(config));
  self = &router;
  Window window(&router);
  QStringList order;
  QObject context;
  QObject::connect(&router, &Router::locationChanged, &context, [&](const QString& l) {
    order << l;
    if (l == "/home") router.go("/bounce");  // from inside a signal
  });
  // The window has already started at "/home", so a go there would not change the location and the
  // slot would not run. Leaving first makes the next line a real change. From there the slot asks
  // for "/bounce", whose builder asks for "/next", and each request waits until the navigation in
  // progress is done.
  router.go("/mail-nowhere");
  router.go("/home");
  EXPECT_EQ(order, (QStringList{"/mail-nowhere", "/home", "/bounce", "/next"}));
  EXPECT_EQ(router.currentLocation(), QStringLiteral("/next"));
}

// --- pop guards -------------------------------------------------------------

QCoro::Task<bool> answerLater(Completer<bool> answer) {
  // The completer is a parameter, so the frame holds its own copy. Completing the test's copy
  // wakes this one, which means that copies share one answer.
  co_return co_await answer;
}

TEST_F(RouterNavigationTest, PopGuardsOfTheTopPageDecide) {
  auto router = make();
  Window window(router.get());
  QCoro::Task<QVariant> pushed = router->push("/editor");
  auto* editor = static_cast<TestPage*>(test::shownPage(*router, window.top.get()));
  ASSERT_NE(editor, nullptr);
  bool dirty = true;
  int asked = 0;
  router->addPopGuard(editor->edit(), [&]() -> QCoro::Task<bool> {
    ++asked;
    // The answer is passed as an argument, not captured. Arguments are copied into the coroutine
    // frame, while the captures of this temporary lambda would be gone if the coroutine resumed
    // later. The value of dirty is thus read when the guard is asked.
    return [](bool mayPop) -> QCoro::Task<bool> { co_return mayPop; }(!dirty);
  });
  EXPECT_FALSE(qor::test::run(router->pop()));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/editor"));
  dirty = false;
  // The same guard is asked again for the second pop, hence two questions in all, and the result
  // reaches the push once the guard agrees.
  EXPECT_TRUE(qor::test::run(router->pop(QVariant(1))));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(qor::test::run(std::move(pushed)), QVariant(1));
}

TEST_F(RouterNavigationTest, APopWhileTheGuardAsksGetsFalseAndAPushMeanwhileMeansNothingIsPopped) {
  auto router = make();
  Window window(router.get());
  QCoro::Task<QVariant> pushed = router->push("/editor");
  QWidget* editor = test::shownPage(*router, window.top.get());
  Completer<bool> answer;
  int asked = 0;
  router->addPopGuard(editor, [&]() -> QCoro::Task<bool> {
    ++asked;
    return answerLater(answer);
  });
  // This pop stops inside the guard, whose answer is still open. The next one gets false at once
  // and does not ask a second time, so one page never has two questions pending.
  QCoro::Task<bool> first = router->pop();
  EXPECT_FALSE(qor::test::run(router->pop()));  // the question is open
  EXPECT_EQ(asked, 1);

  // The user opened another page before answering "Discard".
  QCoro::Task<QVariant> over = router->push("/rider/1");
  answer.complete(true);
  // The guard said yes, but for a page that is no longer on top. Popping now would remove
  // "/rider/1", which nobody was asked about, so the pop gives false and the depth stays at 3.
  EXPECT_FALSE(qor::test::run(std::move(first)));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/1"));
  EXPECT_EQ(router->rootNavigator().depth(), 3);
}

TEST_F(RouterNavigationTest, AFailingGuardKeepsThePageAndAGuardGoesWithItsContext) {
  auto router = make();
  Window window(router.get());
  QCoro::Task<QVariant> pushed = router->push("/editor");
  auto* editor = static_cast<TestPage*>(test::shownPage(*router, window.top.get()));
  auto* field = new QLineEdit(editor);
  router->addPopGuard(field, []() -> QCoro::Task<bool> {
    return []() -> QCoro::Task<bool> {
      // The co_return after the throw makes this lambda a coroutine. The exception is then stored
      // in the task and surfaces when the router awaits the guard, not when it calls it.
      throw std::runtime_error("dialog failed");
      co_return true;
    }();
  });
  LogCapture logs;
  EXPECT_FALSE(qor::test::run(router->pop()));
  EXPECT_TRUE(logs.contains(u"[Router] pop guard failed: dialog failed"));
  // The guard was registered with this field as its context and goes away with it. The page itself
  // remains, and the next pop succeeds.
  delete field;
  EXPECT_TRUE(qor::test::run(router->pop()));
}

TEST_F(RouterNavigationTest, GuardsOfPagesBelowTheTopAreNotAsked) {
  auto router = make();
  Window window(router.get());
  QWidget* home = test::shownPage(*router, window.top.get());
  int asked = 0;
  // This guard would refuse every pop. The test passes because popping "/rider/1" consults the
  // guards of that page alone.
  router->addPopGuard(home, [&]() -> QCoro::Task<bool> {
    ++asked;
    return []() -> QCoro::Task<bool> { co_return false; }();
  });
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  EXPECT_TRUE(qor::test::run(router->pop()));
  EXPECT_EQ(asked, 0);
}

// --- back -------------------------------------------------------------------

TEST_F(RouterNavigationTest, BackGoesToTheHighestPriorityHandlerThatAcceptsElsePops) {
  auto router = make();
  router->go("/home");
  QCoro::Task<QVariant> pushed = router->push("/rider/1");
  QStringList asked;
  // Handlers live as long as their context objects. Owning pointers let the test end one of them
  // in the middle.
  auto low = std::make_unique<QObject>();
  auto high = std::make_unique<QObject>();
  auto sheet = std::make_unique<QObject>();
  bool sheetOpen = true;
  BackDispatcher& back = router->backDispatcher();
  back.addHandler(low.get(), 0, [&] {
    asked << "low";
    return false;
  });
  back.addHandler(high.get(), 10, [&] {
    asked << "high";
    return false;
  });
  back.addHandler(sheet.get(), 10, [&] {  // added later at the same priority: asked first
    asked << "sheet";
    return sheetOpen;
  });
  // The sheet accepts, so the handlers after it are not asked and nothing is popped.
  EXPECT_TRUE(router->handleBack());
  EXPECT_EQ(asked, QStringList{"sheet"});
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/1"));

  asked.clear();
  sheetOpen = false;
  // Now the three handlers decline in turn, at priorities 10, 10 and 0, and Back falls through to
  // a pop. That still counts as handled.
  EXPECT_TRUE(router->handleBack());
  EXPECT_EQ(asked, (QStringList{"sheet", "high", "low"}));
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));

  // A handler leaves with its context; with nothing to pop, Back is not taken.
  sheet.reset();
  asked.clear();
  // The stack is down to "/home" and both remaining handlers decline. The false tells the caller
  // that Back was not used.
  EXPECT_FALSE(router->handleBack());
  EXPECT_EQ(asked, (QStringList{"high", "low"}));
  EXPECT_EQ(back.handlerCount(), 2);
}

TEST_F(RouterNavigationTest, EscapeAltLeftAndTheMouseBackButtonPopThroughTheView) {
  auto router = make();
  Window window(router.get());
  QCoro::Task<QVariant> a = router->push("/rider/1");
  QCoro::Task<QVariant> b = router->push("/rider/2");
  QCoro::Task<QVariant> c = router->push("/rider/3");
  auto* top = static_cast<TestPage*>(test::shownPage(*router, window.top.get()));
  ASSERT_NE(top, nullptr);
  QTest::keyClick(top, Qt::Key_Escape);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/2"));
  // A held key's repeats do nothing more.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  // The last constructor argument marks the event as an automatic repeat. Without that check,
  // holding Escape would empty the stack page by page.
  QApplication::sendEvent(test::shownPage(*router, window.top.get()), &repeat);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/2"));
  // The shown page is looked up again before each input, because the previous Back replaced it.
  QTest::keyClick(test::shownPage(*router, window.top.get()), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/1"));
  QTest::mouseClick(test::shownPage(*router, window.top.get()), Qt::BackButton);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
  // Plain Left is not Back.
  QCoro::Task<QVariant> d = router->push("/rider/4");
  // A page was pushed first so that a pop would be visible; with "/home" alone, plain Left would
  // seem to be ignored in either case.
  QTest::keyClick(test::shownPage(*router, window.top.get()), Qt::Key_Left);
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/rider/4"));
}

// --- pages that cannot be shown ----------------------------------------------

TEST_F(RouterNavigationTest, ALocationWithoutARouteShowsItsPathAsPlainText) {
  auto router = make();
  Window window(router.get());
  LogCapture logs;
  // The slash in the closing tag splits the path, so the stored location has the segments
  // "<b>bold<", "b>" and "x", each encoded. The label has to use plain text, or the decoded tags
  // would be rendered as markup. Both the label and the log leave out the query, which may hold
  // private values.
  router->go("/<b>bold</b>/x?token=secret");
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/%3Cb%3Ebold%3C/b%3E/x?token=secret"));
  auto* label = qor::test::find<QLabel>(window.top.get(), "router-not-found-text");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), QStringLiteral("No such page: /<b>bold</b>/x"));
  EXPECT_TRUE(logs.contains(u"[Router] no route for /<b>bold</b>/x"));
  EXPECT_FALSE(logs.contains(u"secret"));
}

TEST_F(RouterNavigationTest, AnUnreadableLocationShowsWhatCanBeNamed) {
  auto router = make();
  Window window(router.get());
  LogCapture logs;
  // "%zz" is not an escape, so the text cannot be parsed and is shown nearly raw: it is cut at the
  // question mark, and the line break becomes U+FFFD so that it cannot split the message.
  router->go(QStringLiteral("/bad%zz\npath?code=secret"));
  auto* label = qor::test::find<QLabel>(window.top.get(), "router-not-found-text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("No such page: /bad%zz\uFFFDpath"));
  EXPECT_TRUE(logs.contains(u"[Router] unreadable location /bad%zz"));
  EXPECT_FALSE(logs.contains(u"secret"));
}

TEST_F(RouterNavigationTest, APushedLocationWithoutARouteCanBePoppedAgain) {
  auto router = make();
  router->go("/home");
  // A location without a route still takes its own place on the stack, with the previous page kept
  // under it.
  QCoro::Task<QVariant> pushed = router->push("/missing");
  EXPECT_TRUE(router->canPop());
  qor::test::run(router->pop());
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/home"));
}

TEST_F(RouterNavigationTest, AFailingBuilderShowsAPlainPageNamingThePath) {
  RouterConfig config;
  Route broken;
  broken.path = "/broken";
  broken.builder = [](const RouteState&) -> QWidget* { throw std::runtime_error("no data"); };
  config.routes.push_back(broken);
  config.initialLocation = "/broken";
  Router router(std::move(config));
  // Capturing starts before the window exists, because attaching the view is what runs the failing
  // builder.
  LogCapture logs;
  Window window(&router);
  auto* label = qor::test::find<QLabel>(window.top.get(), "router-not-found-text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("This page could not be opened: /broken"));
  EXPECT_TRUE(logs.contains(u"[Router] building /broken failed: no data"));
}

TEST_F(RouterNavigationTest, AFirstNavigationThatStopsStillShowsAPage) {
  RouterConfig config;
  config.routes.push_back(page("/a", log));
  // "/a" leads to "/b" and "/b" back to "/a", so the redirects never settle. The router has to
  // stop following them and, as no earlier page exists to stay on, shows the message for the
  // location it began with.
  config.redirect = [](const RouteState& s) -> std::optional<QString> {
    return s.path == "/a" ? QStringLiteral("/b") : QStringLiteral("/a");
  };
  config.initialLocation = "/a";
  Router router(std::move(config));
  Window window(&router);
  auto* label = qor::test::find<QLabel>(window.top.get(), "router-not-found-text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("No such page: /a"));
}

// --- transitions ------------------------------------------------------------

class RecordingTransition : public Transition {
 public:
  struct Run : TransitionRun {
    explicit Run(std::function<void()> done) : done(std::move(done)) {}
    void finish() override {
      // The callback is taken out of the member before it runs. A second finish then finds nothing
      // to call, and the function stays alive during the call even if it leads to this run being
      // deleted.
      if (done) std::exchange(done, nullptr)();
    }
    std::function<void()> done;
  };
  std::unique_ptr<TransitionRun> start(const TransitionRequest& request, std::function<void()> finished) override {
    directions << request.direction;
    // Both pages must already be visible when a transition starts, since an animation between them
    // has to draw both.
    EXPECT_TRUE(request.from->isVisible());
    EXPECT_TRUE(request.to->isVisible());
    auto run = std::make_unique<Run>(std::move(finished));
    // A plain pointer for the test; the router owns the run. It is replaced at each start, so it
    // refers to the latest transition.
    last = run.get();
    return run;
  }
  QList<TransitionDirection> directions;
  Run* last = nullptr;
};

TEST_F(RouterNavigationTest, PagesWithATransitionAnimateAndInstantPagesDoNot) {
  auto transition = std::make_shared<RecordingTransition>();
  RouterConfig config;
  config.routes.push_back(page("/home", log, PageKind::instant));
  config.routes.push_back(page("/detail", log, PageKind::transition));
  config.routes.push_back(page("/staff", log, PageKind::instant));
  config.transition = transition;
  config.initialLocation = "/home";
  Router router(std::move(config));
  Window window(&router);
  QPointer<QWidget> home = test::shownPage(router, window.top.get());

  QCoro::Task<QVariant> pushed = router.push("/detail");
  ASSERT_EQ(transition->directions, QList<TransitionDirection>{TransitionDirection::forward});
  // While it runs both pages are shown; when it ends the page under is hidden.
  EXPECT_TRUE(home->isVisible());
  transition->last->finish();
  EXPECT_FALSE(home->isVisible());

  // Popping plays the leaving page's transition backwards.
  QPointer<QWidget> detail = test::shownPage(router, window.top.get());
  // The pop is complete and the location has changed, yet the leaving page stays visible until its
  // transition ends. Its deletion then waits for the event loop, hence the pump before the null
  // check.
  qor::test::run(router.pop());
  ASSERT_EQ(transition->directions.size(), 2);
  EXPECT_EQ(transition->directions[1], TransitionDirection::backward);
  EXPECT_TRUE(detail->isVisible());
  transition->last->finish();
  qor::test::pumpEvents();
  EXPECT_TRUE(detail.isNull());

  // Instant pages enter without one.
  router.go("/staff");
  EXPECT_EQ(transition->directions.size(), 2);
  // The go took "/home" off the stack. Its widget may be deleted already or may still wait for
  // deletion, and both outcomes are accepted.
  EXPECT_TRUE(home.isNull() || !home->isVisible());
}

TEST_F(RouterNavigationTest, ANewNavigationFinishesTheRunningTransitionFirst) {
  auto transition = std::make_shared<RecordingTransition>();
  RouterConfig config;
  config.routes.push_back(page("/home", log, PageKind::instant));
  config.routes.push_back(page("/detail/:n", log));
  config.transition = transition;
  config.initialLocation = "/home";
  Router router(std::move(config));
  Window window(&router);
  QWidget* home = test::shownPage(router, window.top.get());
  QCoro::Task<QVariant> a = router.push("/detail/1");
  QWidget* first = test::shownPage(router, window.top.get());
  QCoro::Task<QVariant> b = router.push("/detail/2");
  // The second push had to end the first run itself, as the test did not call finish. Otherwise
  // "/home" would have stayed visible beneath two newer pages.
  EXPECT_FALSE(home->isVisible());  // the first transition was finished
  EXPECT_TRUE(first->isVisible());  // the second is running
  transition->last->finish();
  EXPECT_FALSE(first->isVisible());
}

TEST_F(RouterNavigationTest, AWidgetBesideTheViewReachesTheWindowsRouter) {
  auto router = make();
  Window window(router.get());
  QWidget* page = test::shownPage(*router, window.top.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Router::of(page), router.get());
  // An overlay sits on the window, beside the router's view: it still finds the window's router.
  auto* overlay = new QWidget(window.top.get());
  auto* inside = new QWidget(overlay);
  // This widget is not inside the router's view, so looking through its parents for the view alone
  // would miss it. The lookup has to go by way of the window they share.
  EXPECT_EQ(Router::of(inside), router.get());
  QWidget loose;
  EXPECT_EQ(Router::of(&loose), nullptr) << "a window without a router's view has none";
  EXPECT_EQ(Router::of(nullptr), nullptr);
}

}  // namespace
}  // namespace qor::routing
