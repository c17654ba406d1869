/*
 * Drives data screens through their loads with answers handed out by the test and a virtual clock,
 * then checks which view is visible. Each fetch records its options and queues a completer in a
 * shared script; the test takes the oldest one and completes or fails it, which moves the screen
 * to content, empty, error or offline. Leaving and coming back are played by switching the host's
 * ticker mode, and the connection by reports to the fixture's own status. Work that a screen puts
 * off to the next frame runs when frame() moves the clock and pumps events.
 */
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/connection_status.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_data_screen.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/net/net_errors.h"
#include "lib/routing/ticker_mode.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QTest>

#include <deque>
#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

using Rows = QStringList;

// What the screens' loads asked for, and the answers the test hands out.
// Lives in the fixture, so a load can finish after its screen is gone.
struct Script {
  // Loads not yet answered, oldest first.
  std::deque<Completer<Rows>> pending;
  // Grows with each load and is never cleared, so its size counts all loads of a test, across
  // every screen that shares the script.
  QList<QorScreen::LoadOptions> calls;

  // The queue must not be empty. The copy handed out shares its state with the one the load
  // awaits, so completing it resumes that load.
  Completer<Rows> take() {
    Completer<Rows> c = pending.front();
    pending.pop_front();
    return c;
  }
};

// The plain screen most tests use: its rows come from the script, and it keeps the base class's
// default for revisits.
class RowsScreen : public QorDataScreen<Rows> {
 public:
  // With no triggers given, the base follows the league cache; a list given here takes its place.
  explicit RowsScreen(Script* script, QWidget* parent = nullptr,
                      std::optional<QList<Notifier*>> triggers = std::nullopt)
      : QorDataScreen<Rows>(parent, std::move(triggers)), script_(script) {
    setObjectName(QStringLiteral("rows-screen"));
  }
  // Counts the content views built, so a test can tell a rebuild from a view left alone.
  int builds = 0;

 protected:
  // Passes the script pointer on instead of awaiting here, so that the waiting coroutine does not
  // depend on this screen.
  QCoro::Task<Rows> fetchData(LoadOptions options) override { return wait(script_, options); }
  bool isEmptyData(const Rows& rows) const override { return rows.isEmpty(); }
  QString emptyText() const override { return QStringLiteral("No rows yet."); }
  void showContent() override {
    ++builds;
    auto* text = new QorStateText;
    text->setObjectName(QStringLiteral("rows"));
    text->setTextFont(QorType::font(14));
    text->setColor(QorColors::textPrimary());
    text->setText(data()->join(u','));
    setContent(text);
  }

 private:
  // Static, with its arguments copied into the coroutine's frame: when the answer comes after the
  // screen is destroyed, it resumes without touching a dead object.
  static QCoro::Task<Rows> wait(Script* script, LoadOptions options) {
    script->calls.append(options);
    Completer<Rows> answer;
    // Queued before the wait begins, so a test can take the completer as soon as the call that
    // started the load returns.
    script->pending.push_back(answer);
    co_return co_await answer;
  }
  Script* script_;
};

// A page that keeps the revisit rule (the few kept-alive pages do).
class FreshRowsScreen : public RowsScreen {
 public:
  using RowsScreen::RowsScreen;

 protected:
  // Opts in to reloading on revisit and on reconnect; the other screens here go without it.
  bool keepsFreshOnRevisit() const override { return true; }
};

// A screen whose page names its own loading and failure views.
class OwnViewsScreen : public RowsScreen {
 public:
  using RowsScreen::RowsScreen;
  QList<bool> failures;  // the offline flag of each failure view built

 protected:
  QWidget* createLoadingView() override {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("own-loading"));
    return view;
  }
  // Called for each failure, and again when the connection drops while a failure is shown, so one
  // failed load can add two entries to the list.
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override {
    EXPECT_TRUE(error);
    failures.append(offline);
    auto* button = new QPushButton(QStringLiteral("Again"));
    button->setObjectName(QStringLiteral("own-retry"));
    // The button is both sender and context, so the retry callback goes away together with the
    // view.
    connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] { retry(); });
    return button;
  }
};

// An answer from the backend that refuses the request. It is no connection trouble, so it leads to
// the error view while the status is online.
std::exception_ptr refusal() {
  return std::make_exception_ptr(
      backend::RestError(QStringLiteral("permission denied for table x"), QStringLiteral("42501"), {}, {}, 403));
}
// A failure to connect at all: reported to the status it means offline, and as a load's result it
// leads to the offline view.
std::exception_ptr socketError() {
  return std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
}

class QorScreenTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    resetTheme();
    // Installed before any screen is built, so the screens follow the status this fixture
    // controls.
    ConnectionStatus::setInstanceForTesting(&status);
    host = std::make_unique<QWidget>();
    host->resize(480, 640);
    // The host owns the screen. This one is never shown in tests that build their own, so it adds
    // no calls to their counts.
    screen = new FreshRowsScreen(&script, host.get());
    screen->resize(480, 640);
  }
  // The screen goes first and its leftover events are run while the test's status is still in
  // place; only then is the status withdrawn.
  void TearDown() override {
    host.reset();
    test::pumpEvents();
    ConnectionStatus::setInstanceForTesting(nullptr);
    resetTheme();
  }
  // Palette, accent, mode and brightness are shared by the whole process, so they are reset before
  // and after each test; a switch to light would otherwise reach the next one.
  static void resetTheme() {
    QorColors::activate(QorPalette::dark());
    qorAccentNotifier().setValue(qorArcticAccent());
    qorThemeModeNotifier().setValue(QorThemeMode::dark);
    qorPlatformBrightness().setValue(QorBrightness::dark);
  }

  // What the user sees: the one visible state view, or "content".
  QString shown() const {
    // A view counts only if Qt reports it visible, which also needs the host shown; before that
    // the answer is "nothing".
    for (const char* name : {"screen-loading", "screen-error", "screen-empty", "screen-offline"}) {
      auto* view = test::find(screen, QString::fromLatin1(name));
      if (view && view->isVisible()) return QString::fromLatin1(name);
    }
    auto* content = test::find(screen, QStringLiteral("screen-content"));
    return content && content->isVisible() ? QStringLiteral("content") : QStringLiteral("nothing");
  }
  QString text(const char* name) const {
    auto* t = test::find<QorStateText>(screen, QString::fromLatin1(name));
    // Tells a missing view from one whose text is empty.
    return t ? t->text() : QStringLiteral("(none)");
  }
  // Showing the host starts the load at once, and completing it brings the screen to its content
  // before this returns, with no events pumped.
  void showAndLoad(Rows rows) {
    host->show();
    ASSERT_EQ(script.pending.size(), 1u);
    script.take().complete(std::move(rows));
  }
  // The frame after the current one: the revisit hook runs then.
  void frame() {
    // One millisecond is enough to reach the next frame and too little to matter to the age rule,
    // except that it adds up: 59 s becomes 59.001 s.
    clock.advance(1ms);
    test::pumpEvents();
  }
  // The host widget is not hidden; the ticker mode alone tells the screen that its page is not on
  // view.
  void hide() { routing::TickerMode::setEnabled(host.get(), false); }
  void showAgain() {
    routing::TickerMode::setEnabled(host.get(), true);
    frame();
  }
  // The failure comes first so that the answer is a real change from offline to online.
  void reconnect() {
    status.reportFailure(socketError());
    status.reportAnswer();
  }

  // Status and script are declared before the host and so are destroyed after it, which keeps them
  // valid for as long as a screen may use them.
  ConnectionStatus status;
  Script script;
  std::unique_ptr<QWidget> host;
  // Owned by the host. Once the host is replaced this pointer is stale until the test sets it
  // again.
  RowsScreen* screen = nullptr;
};

TEST_F(QorScreenTest, FirstShowLoadsThenShowsContentOrEmpty) {
  EXPECT_EQ(shown(), QStringLiteral("nothing"));
  EXPECT_TRUE(script.calls.isEmpty());  // nothing loads before the screen is shown
  host->show();
  ASSERT_EQ(script.calls.size(), 1);
  EXPECT_FALSE(script.calls[0].silent);
  EXPECT_EQ(shown(), QStringLiteral("screen-loading"));
  // The kit's spinner, not a line of text ("Loading…" shows under it only with motion reduced).
  EXPECT_NE(test::find<QorSpinner>(test::find(screen, QStringLiteral("screen-loading")), QStringLiteral("qor-spinner")),
            nullptr);
  EXPECT_EQ(text("screen-loading-text"), QStringLiteral("(none)"));
  script.take().complete({QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_EQ(shown(), QStringLiteral("content"));
  EXPECT_EQ(text("rows"), QStringLiteral("a,b"));
  EXPECT_EQ(screen->builds, 1);

  // A forced, visible reload shows the loading state again; no rows is the empty state.
  screen->reload({.force = true, .silent = false});
  EXPECT_TRUE(script.calls.last().force);
  EXPECT_EQ(shown(), QStringLiteral("screen-loading"));
  // An empty list is a good result, not a failure: isEmptyData() is what sends it to the empty
  // view instead of showContent().
  script.take().complete({});
  EXPECT_EQ(shown(), QStringLiteral("screen-empty"));
  EXPECT_EQ(text("screen-empty-text"), QStringLiteral("No rows yet."));
  EXPECT_EQ(screen->state(), QorScreen::State::empty);
}

TEST_F(QorScreenTest, FailureShowsTheFriendlyLineAndRetryLoadsAgain) {
  host->show();
  script.take().fail(refusal());
  EXPECT_EQ(shown(), QStringLiteral("screen-error"));
  // Compared with the shared function's result and not with fixed words, so the wording may change
  // without breaking this test.
  EXPECT_EQ(text("load-error-text"), friendlyErrorText(refusal()));
  auto* retry = test::find<QPushButton>(screen, QStringLiteral("load-error-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
  // The press retires the very view that holds the pressed button, so that view must outlive the
  // click; the pump at the end lets it go.
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_FALSE(script.calls[1].silent);
  EXPECT_EQ(shown(), QStringLiteral("screen-loading"));
  script.take().complete({QStringLiteral("x")});
  EXPECT_EQ(shown(), QStringLiteral("content"));
  EXPECT_FALSE(screen->lastError());
  test::pumpEvents();  // the retired error view goes without harm
}

TEST_F(QorScreenTest, SilentFailureKeepsWhatIsShown) {
  showAndLoad({QStringLiteral("a")});
  screen->reload({.force = false, .silent = true});
  EXPECT_EQ(shown(), QStringLiteral("content"));  // no loading view for a silent load
  script.take().fail(refusal());
  EXPECT_EQ(shown(), QStringLiteral("content"));
  EXPECT_EQ(text("rows"), QStringLiteral("a"));
  // The failure is still recorded, so a page can learn of it although nothing on screen changed.
  EXPECT_TRUE(screen->lastError());
}

TEST_F(QorScreenTest, OfflineThenReconnectReloadsSilently) {
  status.reportFailure(socketError());
  ASSERT_TRUE(status.isOffline());
  host->show();
  script.take().fail(socketError());
  EXPECT_EQ(shown(), QStringLiteral("screen-offline"));
  EXPECT_EQ(text("waiting-for-connection"), QStringLiteral("Waiting for connection…"));
  EXPECT_NE(test::find<QPushButton>(screen, QStringLiteral("load-error-retry")), nullptr);

  status.reportAnswer();                // the backend answers again
  EXPECT_TRUE(script.pending.empty());  // after the frame, not inside the notification
  frame();
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_TRUE(script.calls[1].silent);
  EXPECT_EQ(shown(), QStringLiteral("screen-offline"));  // no flash of the loading view
  script.take().complete({QStringLiteral("back")});
  EXPECT_EQ(shown(), QStringLiteral("content"));
  EXPECT_EQ(text("rows"), QStringLiteral("back"));
}

// The refusal itself had nothing to do with the connection; the view follows the status, and
// changes without a new load.
TEST_F(QorScreenTest, ErrorTurnsIntoTheOfflineStateWhenTheConnectionDrops) {
  host->show();
  script.take().fail(refusal());
  EXPECT_EQ(shown(), QStringLiteral("screen-error"));
  status.reportFailure(socketError());
  EXPECT_EQ(shown(), QStringLiteral("screen-offline"));
}

TEST_F(QorScreenTest, RevisitReloadsSilentlyOnlyWhenStale) {
  showAndLoad({QStringLiteral("a")});
  auto hideAndShow = [&] {
    hide();
    showAgain();
  };
  // With the frame's millisecond the data is 59.001 s old when the hook runs, just under the
  // minute.
  clock.advance(59s);
  hideAndShow();
  EXPECT_EQ(script.calls.size(), 1);  // 59 s old: fresh enough

  // Now past 60 s since the load. The first revisit did not restart the age, which counts from the
  // last good load.
  clock.advance(1s);
  hideAndShow();
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_TRUE(script.calls[1].silent);
  EXPECT_EQ(shown(), QStringLiteral("content"));
  script.take().complete({QStringLiteral("b")});
  EXPECT_EQ(text("rows"), QStringLiteral("b"));

  // A reconnect while hidden reloads on the next revisit, however young the data.
  hide();
  // The reconnect is remembered while the page is hidden: the frame loads nothing, and coming back
  // does, though the data is only milliseconds old.
  reconnect();
  frame();
  EXPECT_EQ(script.calls.size(), 2);
  showAgain();
  ASSERT_EQ(script.calls.size(), 3);
  script.take().complete({QStringLiteral("c")});

  // A container may call the hook itself.
  clock.advance(60s);
  // Acts at once, with no hiding and no frame. Data exactly 60 s old already counts as stale.
  screen->revisited();
  EXPECT_EQ(script.calls.size(), 4);
  script.take().complete({QStringLiteral("d")});
}

// Most screens reload nothing by themselves: not when shown again however
// old, not after a league-cache change while hidden, not on a reconnect, not
// when a container calls the hook. They load when first shown and on Retry.
TEST_F(QorScreenTest, AScreenWithoutTheRevisitRuleReloadsNothingByItself) {
  host = std::make_unique<QWidget>();
  screen = new RowsScreen(&script, host.get());
  screen->resize(480, 640);
  showAndLoad({QStringLiteral("a")});
  // Ten minutes is far beyond the 60 s limit, so a screen with the revisit rule would reload here.
  clock.advance(10min);
  hide();
  LeagueCache::instance().changes().notify();
  reconnect();
  frame();
  showAgain();
  EXPECT_EQ(script.calls.size(), 1) << "shown again, after a cache change and a reconnect";
  reconnect();
  frame();
  screen->revisited();
  frame();
  EXPECT_EQ(script.calls.size(), 1) << "a reconnect while shown, a container's hook";
  EXPECT_EQ(text("rows"), QStringLiteral("a"));

  // Built in a branch not shown, it still loads once its branch is.
  host = std::make_unique<QWidget>();
  screen = new RowsScreen(&script, host.get());
  // The call count carries over from the screen before, so it stays at 1 until this one is shown
  // and then becomes 2.
  hide();
  host->show();
  frame();
  EXPECT_EQ(script.calls.size(), 1);
  showAgain();
  ASSERT_EQ(script.calls.size(), 2);
  script.take().fail(refusal());
  hide();
  showAgain();
  EXPECT_EQ(script.calls.size(), 2) << "a failure waits for Retry";
}

// "Waiting for connection…" offers Retry, as the error line does: a screen
// without the revisit rule does not load again by itself when the connection
// is back; Retry loads it.
TEST_F(QorScreenTest, AScreenWaitingForTheConnectionOffersRetryAndLoadsOnlyOnIt) {
  host = std::make_unique<QWidget>();
  screen = new RowsScreen(&script, host.get());
  screen->resize(480, 640);
  status.reportFailure(socketError());
  host->show();
  script.take().fail(socketError());
  EXPECT_EQ(shown(), QStringLiteral("screen-offline"));
  EXPECT_EQ(text("waiting-for-connection"), QStringLiteral("Waiting for connection…"));
  status.reportAnswer();
  frame();
  EXPECT_EQ(script.calls.size(), 1) << "the connection back loads nothing by itself";
  EXPECT_EQ(shown(), QStringLiteral("screen-offline")) << "its own failure was the connection";
  auto* retry = test::find<QPushButton>(screen, QStringLiteral("load-error-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_EQ(shown(), QStringLiteral("screen-loading"));
  script.take().complete({QStringLiteral("back")});
  EXPECT_EQ(text("rows"), QStringLiteral("back"));
}

// A revisit waits for the next frame and is dropped if the page is hidden again by then. The data
// is two minutes old, so a revisit that did run would show up as a second call.
TEST_F(QorScreenTest, HiddenThenShownWithinOneTurnCallsNoRevisit) {
  showAndLoad({QStringLiteral("a")});
  clock.advance(2min);
  routing::TickerMode::setEnabled(host.get(), false);
  routing::TickerMode::setEnabled(host.get(), true);
  routing::TickerMode::setEnabled(host.get(), false);
  frame();
  EXPECT_EQ(script.calls.size(), 1);
}

TEST_F(QorScreenTest, ALeagueCacheChangeWhileHiddenReloadsOnTheNextShowHoweverYoung) {
  showAndLoad({QStringLiteral("a")});
  // A change while the page is on view leaves no reload pending, so the return a second later
  // finds fresh data and loads nothing.
  LeagueCache::instance().changes().notify();  // shown: the screen's own listeners would follow it
  clock.advance(1s);
  hide();
  showAgain();
  EXPECT_EQ(script.calls.size(), 1);

  hide();
  LeagueCache::instance().changes().notify();
  clock.advance(1s);
  EXPECT_EQ(script.calls.size(), 1) << "nothing loads while hidden";
  showAgain();
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_TRUE(script.calls[1].silent);
  script.take().complete({QStringLiteral("b")});
  EXPECT_EQ(text("rows"), QStringLiteral("b"));
  hide();
  showAgain();
  EXPECT_EQ(script.calls.size(), 2) << "the pending reload was used up";
}

TEST_F(QorScreenTest, AScreensOwnTriggersReplaceTheLeagueCache) {
  Notifier revision;
  host = std::make_unique<QWidget>();
  // The given list replaces the default trigger and is not added to it, so the league cache no
  // longer counts for this screen.
  screen = new FreshRowsScreen(&script, host.get(), QList<Notifier*>{&revision});
  showAndLoad({QStringLiteral("a")});
  hide();
  LeagueCache::instance().changes().notify();
  showAgain();
  // Only milliseconds have passed, so age can play no part: this count and the next depend on the
  // triggers alone.
  EXPECT_EQ(script.calls.size(), 1);
  hide();
  revision.notify();
  showAgain();
  EXPECT_EQ(script.calls.size(), 2);
  script.take().complete({QStringLiteral("b")});
}

TEST_F(QorScreenTest, AReconnectWhileShownReloadsAfterTheNextFrame) {
  showAndLoad({QStringLiteral("a")});
  // One second old, so the reload below can only come from the reconnect.
  clock.advance(1s);
  reconnect();
  // Pumping without moving the clock is not a frame, so the reload must still be waiting.
  test::pumpEvents();
  EXPECT_EQ(script.calls.size(), 1) << "not inside the notification";
  frame();
  ASSERT_EQ(script.calls.size(), 2);
  EXPECT_TRUE(script.calls[1].silent);
  EXPECT_EQ(shown(), QStringLiteral("content"));
  script.take().complete({QStringLiteral("b")});
  EXPECT_EQ(text("rows"), QStringLiteral("b"));
  // Then the age rule holds again.
  hide();
  showAgain();
  EXPECT_EQ(script.calls.size(), 2);
}

TEST_F(QorScreenTest, BuiltInABranchNotShownItLoadsWhenTheBranchIs) {
  // The branch is switched off before the host is shown, so the widget appears in Qt's sense while
  // its page does not.
  hide();
  host->show();
  frame();
  EXPECT_TRUE(script.calls.isEmpty());
  EXPECT_FALSE(screen->pageVisible());
  showAgain();
  ASSERT_EQ(script.calls.size(), 1);
  EXPECT_FALSE(script.calls[0].silent) << "the first load shows the loading state";
  EXPECT_EQ(shown(), QStringLiteral("screen-loading"));
  script.take().fail(refusal());

  // With no good load, every revisit loads again.
  for (int i = 0; i < 2; ++i) {
    hide();
    showAgain();
    // The first failed load was call 1, so the two revisits make calls 2 and 3. They come at once
    // because, with no good load, there is no age to call fresh.
    ASSERT_EQ(script.calls.size(), 2 + i);
    script.take().fail(refusal());
  }
  // A failure sets no load time, which is what keeps each revisit loading.
  EXPECT_FALSE(screen->lastLoadedAt());
}

TEST_F(QorScreenTest, ANewerLoadDiscardsAnOlderResult) {
  showAndLoad({QStringLiteral("first")});
  screen->reload({.force = true, .silent = true});
  screen->reload({.force = true, .silent = true});
  // The queue is first in, first out, so the first one taken belongs to the older reload.
  Completer<Rows> older = script.take();
  Completer<Rows> newer = script.take();
  newer.complete({QStringLiteral("new")});
  EXPECT_EQ(text("rows"), QStringLiteral("new"));
  // Kept to show that the late result is dropped before any view is built, not drawn and then
  // replaced.
  const int builds = screen->builds;
  older.complete({QStringLiteral("old")});
  EXPECT_EQ(text("rows"), QStringLiteral("new"));
  EXPECT_EQ(screen->data(), Rows{QStringLiteral("new")});
  EXPECT_EQ(screen->builds, builds);

  // Nor does an older failure replace a newer result.
  screen->reload();
  // The first reload is visible and the second silent; the silent one's success must still end the
  // loading view the first put up.
  screen->reload({.force = false, .silent = true});
  older = script.take();
  newer = script.take();
  newer.complete({QStringLiteral("newest")});
  older.fail(refusal());
  EXPECT_EQ(shown(), QStringLiteral("content"));
  EXPECT_FALSE(screen->lastError());
  // The newest load alone decides whether the screen is loading; the older one's end changes
  // neither this nor the error.
  EXPECT_FALSE(screen->isLoading());
}

TEST_F(QorScreenTest, PaletteChangeRebuildsContentAndStateViews) {
  QorPaletteScope scope(QorPaletteScope::Options{.applyToolkitTheme = false});
  showAndLoad({QStringLiteral("a")});
  EXPECT_EQ(screen->builds, 1);
  qorThemeModeNotifier().setValue(QorThemeMode::light);
  // The rebuild happens inside setValue and uses the rows already held, so no load is needed.
  EXPECT_EQ(screen->builds, 2);
  // Lets the replaced content be deleted; otherwise the search below could still find the old view
  // beside the new one.
  test::pumpEvents();
  auto* rows = test::find<QorStateText>(screen, QStringLiteral("rows"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->color(), QorPalette::light().textPrimary());
  EXPECT_EQ(screen->findChildren<QorStateText*>(QStringLiteral("rows")).size(), 1);

  // Not silent, so the failure replaces the content with the error view; a silent one would leave
  // the rows up.
  screen->reload();
  script.take().fail(refusal());
  auto* line = test::find<QorStateText>(screen, QStringLiteral("load-error-text"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->color(), QorPalette::light().textSecondary());
  qorThemeModeNotifier().setValue(QorThemeMode::dark);
  // Looked up again because the palette change rebuilt the error view and the earlier pointer
  // belongs to the old one.
  line = test::find<QorStateText>(screen, QStringLiteral("load-error-text"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->color(), QorPalette::dark().textSecondary());
  EXPECT_EQ(shown(), QStringLiteral("screen-error"));
}

TEST_F(QorScreenTest, AScreensOwnViewsStandForLoadingAndEveryFailure) {
  host = std::make_unique<QWidget>();
  host->resize(480, 640);
  auto* own = new OwnViewsScreen(&script, host.get());
  own->resize(480, 640);
  // The fixture's shown() looks through the screen pointer, which the new host has left stale, so
  // this test searches its own screen. A missing view and a hidden one both give false.
  const auto visible = [&](const char* name) {
    auto* view = test::find(own, QString::fromLatin1(name));
    return view && view->isVisible();
  };
  host->show();
  EXPECT_TRUE(visible("own-loading"));
  EXPECT_FALSE(visible("screen-loading"));
  script.take().fail(refusal());
  ASSERT_TRUE(visible("own-retry"));
  EXPECT_EQ(own->failures, QList<bool>{false});
  status.reportFailure(socketError());  // the connection drops: the failure view is built for offline
  // One failed load, two views: the first built while online, the second when the status changed,
  // with no new fetch.
  EXPECT_EQ(own->failures, (QList<bool>{false, true}));
  EXPECT_FALSE(visible("screen-offline"));
  status.reportAnswer();
  frame();
  EXPECT_TRUE(script.pending.empty()) << "a screen without the revisit rule waits for its Retry";
  QTest::mouseClick(test::find<QPushButton>(own, QStringLiteral("own-retry")), Qt::LeftButton);
  EXPECT_TRUE(visible("own-loading"));
  ASSERT_EQ(script.pending.size(), 1u);
  script.take().complete({QStringLiteral("x")});
  EXPECT_TRUE(visible("rows"));
}

TEST_F(QorScreenTest, ScreenDestroyedMidLoadIsNotTouched) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing" : "answering");
    host = std::make_unique<QWidget>();
    screen = new RowsScreen(&script, host.get());
    host->show();
    ASSERT_EQ(script.pending.size(), 1u);
    // Taken out before the host is destroyed, so the test alone decides when the orphaned load
    // ends.
    Completer<Rows> answer = script.take();
    host.reset();  // the screen goes while its load is in flight
    if (fails) {
      answer.fail(refusal());
    } else {
      answer.complete({QStringLiteral("late")});
    }
    // Reconnects and palette changes after it reach nothing either.
    reconnect();
    frame();
    // A screen that still listened to the status could have queued a load here. The empty queue
    // also leaves the second round to start with just its own load.
    EXPECT_TRUE(script.pending.empty());
  }
}

}  // namespace
}  // namespace qor
