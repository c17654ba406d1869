// The watchlist page on the app's router against the local backend's demo
// league: what the manager and the rider of Harbour Flyers see, unwatching,
// and a free agent watched from a rider list arriving on the page.
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/team/views/watch_rider_action.h"
#include "app/features/team_stats/watchlist/watch_rider_button.h"
#include "app/features/team_stats/watchlist/watchlist_screen.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "tests/app/features/team_stats/watchlist/watchlist_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>


#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Built from kFlyers, an inline constant defined earlier in the included fixture header, so that
// one is initialised first.
const QString kPage = QStringLiteral("/my-team/watchlist/") + kFlyers;

class WatchlistScreenTest : public WatchlistTest {
 protected:
  // Searches the window afresh on each call and skips hidden screens, so it gives null until a
  // watchlist page is really on show. Callers that may run before that, such as waitLoaded, must
  // check for null.
  WatchlistScreen* screen() const {
    for (auto* s : window->findChildren<WatchlistScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Opens the page as `who` and waits for its first load to end.
  void open(const char* who, QSize size = {1280, 900}) {
    // Signing in comes before routing so that the page's first load already runs as `who`.
    signInAs(who);
    openRouted(kPage, size);
    waitLoaded();
  }
  // A screen that has not begun its first load is not loading either, so the idle check keeps the
  // wait from ending too early. After Retry or a refresh the old state is no longer idle, and the
  // wait then rests on isLoading alone. A timeout ends only this helper; the calling test goes on.
  void waitLoaded() {
    ASSERT_TRUE(waitFor([&] {
      WatchlistScreen* s = screen();
      return s && !s->isLoading() && s->state() != QorScreen::State::idle;
    }));
    settle();
  }
  // Keeps the order in which the window returns its cards, since the tests compare the whole list
  // and not just its members.
  QStringList shownNames() const {
    QStringList names;
    for (auto* card : window->findChildren<WatchEntryCard*>())
      if (card->isVisible()) names << card->entry().displayName;
    return names;
  }
  // Gives the texts as drawn, which can differ from the chip's label: "climber" is shown as
  // "CLIMBER". A rider without a visible card gives an empty list, so check the size before
  // indexing where the card may be absent.
  QStringList chipsOf(const QString& rider) const {
    QStringList chips;
    auto* card = shown(QStringLiteral("watch-row-") + rider);
    if (!card) return chips;
    for (auto* chip : card->findChildren<QorTagChip*>())
      if (chip->isVisible()) chips << chip->shownText();
    return chips;
  }
  // Calls press() on the target directly, without a mouse event, and returns before the backend
  // has answered. Wait for unwatchSettled before checking the result.
  void pressUnwatch(const QString& rider) {
    auto* target = shown<TapTarget>(QStringLiteral("unwatch-") + rider);
    ASSERT_NE(target, nullptr);
    target->press();
  }
  // Stand-ins for the pages a card and the empty page lead to.
  void buildRiderPages() {
    // Blank widgets are enough because the tests look only at the router's location. The gate
    // passes its child straight through, so no team check can hold up the navigation. Call this
    // before the page is opened; the fixture clears the registry after each test.
    for (const char* name : {"RiderContractScreen", "PelotonScreen", "ScoutingScreen"})
      FeatureRegistry::instance().registerScreen(QString::fromLatin1(name),
                                                 [](const ScreenRequest&) -> QWidget* { return new QWidget; });
    FeatureRegistry::instance().registerGate(
        QStringLiteral("LeagueTeamGate"),
        [](const ScreenRequest&, ScreenRegistry::ChildBuilder child) -> QWidget* { return child(); });
  }
};

// Checks the content once, then lays out the same loaded page at each width in each palette
// without opening it again.
TEST_F(WatchlistScreenTest, TheManagerSeesTheThreeWatchedRidersAtTwoWidthsInBothPalettes) {
  open("manager@demo.qorvane.test");
  ASSERT_EQ(screen()->state(), QorScreen::State::content);
  EXPECT_EQ(textOf(QStringLiteral("watchlist-title")), QStringLiteral("Watchlist"));
  EXPECT_NE(shown(QStringLiteral("watchlist-refresh-btn")), nullptr);
  EXPECT_EQ(shownNames(), (QStringList{"Greta Larsen", "Sami Petit", "Yara Jansen"}));
  const QStringList greta = chipsOf(kGreta);
  // Stops the test here if a chip is missing, because the lines below index up to 5.
  ASSERT_EQ(greta.size(), 6);
  EXPECT_EQ(greta[0], QStringLiteral("CLIMBER"));
  EXPECT_TRUE(greta[1].startsWith(QStringLiteral("FORM "))) << greta[1].toStdString();
  EXPECT_EQ(greta[2], QStringLiteral("ESTIMATED"));
  EXPECT_EQ(greta[3], QStringLiteral("OPEN"));
  EXPECT_TRUE(greta[5].startsWith(QStringLiteral("V="))) << greta[5].toStdString();
  EXPECT_EQ(chipsOf(kSami)[3], QStringLiteral("WANTS OUT"));
  // The curly quotes are added by the page around the stored note.
  EXPECT_EQ(textOf(QStringLiteral("watch-note-") + kGreta), QStringLiteral("“Climber for the hilly rounds”"));
  EXPECT_EQ(shown(QStringLiteral("watch-note-") + kSami), nullptr) << "no note, no line";
  auto* unwatch = shown(QStringLiteral("unwatch-") + kGreta);
  ASSERT_NE(unwatch, nullptr);
  // The button must be at least 44 by 44 pixels, so it stays easy to hit by touch.
  EXPECT_GE(unwatch->width(), 44);
  EXPECT_GE(unwatch->height(), 44);
  EXPECT_EQ(toolTipShownText(unwatch->toolTip()), QStringLiteral("Unwatch"));

  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activating swaps the colours and notify() tells the widgets already built about it; without
    // the second step the open page would not hear of the change.
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    // Compares addresses, which works because the loop holds pointers to the very objects that
    // dark() and light() return.
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 1280}) {
      window->resize(width, 900);
      settle();
      EXPECT_EQ(shownNames().size(), 3) << "a palette change rebuilds the same list";
      for (const QString& rider : {kGreta, kSami, kYara}) {
        QWidget* card = shown(QStringLiteral("watch-row-") + rider);
        ASSERT_NE(card, nullptr);
        // Maps the card's right edge into window coordinates: in the 600 pixel window it may not
        // lie beyond 600, so nothing is cut off or pushed sideways.
        EXPECT_LE(card->mapTo(window.get(), QPoint(card->width(), 0)).x(), width);
        // This cap matters at 1280, where a card filling the window would be wider than 1200.
        EXPECT_LE(card->width(), 1200);
        QWidget* button = shown(QStringLiteral("unwatch-") + rider);
        EXPECT_LE(button->mapTo(window.get(), QPoint(button->width(), 0)).x(), width);
      }
      grabAsShown(QStringLiteral("watchlist_screen_%1_%2").arg(width).arg(tone));
    }
  }
}

// Takes one open page through a refusal, a failed retry, a good retry and a failed refresh. The
// account changes underneath it, so Retry has to read with the session of that moment.
TEST_F(WatchlistScreenTest, TheRiderIsRefusedAndAFailedLoadOffersRetry) {
  open("rider@demo.qorvane.test", {600, 900});
  EXPECT_EQ(screen()->state(), QorScreen::State::error);
  EXPECT_EQ(textOf(QStringLiteral("watchlist-error-text")),
            QStringLiteral("The watchlist is for the team's owner, managers, DS and coach."));
  // A refusal must not leave any card visible beside the message.
  EXPECT_TRUE(shownNames().isEmpty());
  grabAsShown(QStringLiteral("watchlist_screen_refused_600_dark"));

  // The manager's failed load says so; Retry reads again and shows the list.
  signInAs("manager@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_watchlist_enriched"), 500, R"({"code":"XX000","message":"boom"})");
  // The fault is set before the click so that this very read meets it.
  click(QStringLiteral("watchlist-retry"));
  waitLoaded();
  EXPECT_EQ(textOf(QStringLiteral("watchlist-error-text")),
            QStringLiteral("Couldn't load your watchlist. Check your connection and try again."));
  EXPECT_TRUE(shownNames().isEmpty()) << "a failure is never an empty list";
  backend.clearFaults();
  click(QStringLiteral("watchlist-retry"));
  waitLoaded();
  EXPECT_EQ(shownNames().size(), 3);

  // A failed refresh shows the error in place of the list.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_watchlist_enriched"), 500, R"({"code":"XX000","message":"boom"})");
  shown<QorRefreshButton>(QStringLiteral("watchlist-refresh-btn"))->trigger();
  waitLoaded();
  EXPECT_EQ(textOf(QStringLiteral("watchlist-error-text")),
            QStringLiteral("Couldn't load your watchlist. Check your connection and try again."));
  EXPECT_TRUE(shownNames().isEmpty()) << "the entries are not shown while an error is set";
  // The failure is told in the page alone; a snack bar on top would say it twice.
  EXPECT_TRUE(snackText().isEmpty());
}

// Holds back the backend's reply to look at the page between the press and the answer, then lets
// it through, and after that tries an unwatch that fails.
TEST_F(WatchlistScreenTest, UnwatchHasNoBusyStateAndTakesTheRiderOffOnceAnswered) {
  open("manager@demo.qorvane.test");
  // The count runs on through the whole test: 1 after the first unwatch and 2 after the failed
  // one, so the signal has to fire on failure as well.
  QSignalSpy settled(screen(), &WatchlistScreen::unwatchSettled);
  backend.stallReplies(kWatchlistTable);
  pressUnwatch(kSami);
  // Waits until the request is really being held; checking sooner could pass just because nothing
  // had been sent.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown(QStringLiteral("unwatch-") + kSami)->isEnabled()) << "no busy state";
  EXPECT_EQ(shownNames().size(), 3) << "he stays until the backend has answered";
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return settled.size() == 1; }));
  settle();
  // One press makes exactly one write, and the row is gone from the backend as well as from the
  // page.
  EXPECT_EQ(watchlistWrites(), 1);
  EXPECT_TRUE(rowsOf(kFlyers, kSami).isEmpty());
  EXPECT_EQ(shownNames(), (QStringList{"Greta Larsen", "Yara Jansen"}));

  // A failed unwatch keeps the rider and says why, in the plain bar.
  backend.failWith(kWatchlistTable, 500, R"({"code":"XX000","message":"boom"})");
  pressUnwatch(kYara);
  ASSERT_TRUE(waitFor([&] { return settled.size() == 2; }));
  settle();
  // Only the start is compared, because the reason that follows depends on the error.
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Couldn't unwatch: "))) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure());
  EXPECT_EQ(shownNames(), (QStringList{"Greta Larsen", "Yara Jansen"}));
  EXPECT_TRUE(shown(QStringLiteral("unwatch-") + kYara)->isEnabled());
}

// Does the steps of open() by hand, because the team context is loaded and the target pages are
// registered between signing in and routing.
TEST_F(WatchlistScreenTest, ACardOpensTheRidersContract) {
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  buildRiderPages();
  openRouted(kPage);
  waitLoaded();
  auto* greta = shown<WatchEntryCard>(QStringLiteral("watch-row-") + kGreta);
  ASSERT_NE(greta, nullptr);
  // Guards the route checked below: with no season left the card would lead to the peloton instead
  // of the contract page.
  ASSERT_GE(greta->entry().contractSeasonsRemaining, 1);
  // Clicks at half the card's width, 4 pixels above its bottom edge.
  QTest::mouseClick(greta, Qt::LeftButton, {}, QPoint(greta->width() / 2, greta->height() - 4));
  settle();
  // The name travels in the query, with its space written as %20.
  EXPECT_EQ(appRouter().currentLocation(),
            QStringLiteral("/rider/") + kGreta + QStringLiteral("/contract?name=Greta%20Larsen"));
}

TEST_F(WatchlistScreenTest, AnEmptyListPointsToScoutingAndThePeloton) {
  buildRiderPages();
  // The table is emptied before the page opens, so the first load already finds no rows.
  backend.setTable(QStringLiteral("rider_watchlist"), QJsonArray());
  open("manager@demo.qorvane.test", {600, 900});
  EXPECT_EQ(textOf(QStringLiteral("watchlist-empty-title")), QStringLiteral("No riders on your watchlist yet."));
  EXPECT_NE(shown(QStringLiteral("watchlist-open-scouting")), nullptr);
  grabAsShown(QStringLiteral("watchlist_screen_empty_600_dark"));
  click(QStringLiteral("watchlist-open-peloton"));
  settle();
  // The empty page's link names no rider, so the location has no query, unlike the link of a free
  // agent's card.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/peloton"));
}

// Follows one rider through two parts of the app: the button writes the row, and the page, opened
// afterwards in the same window, must read it back.
TEST_F(WatchlistScreenTest, TheManagerWatchesAFreeAgentFromARiderListAndFindsHimOnTheWatchlist) {
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));

  // The recruitment list's watch action, as its scout cards place it.
  openWindow({1280, 900});
  auto* action = place(new WatchRiderAction(kTove, QStringLiteral("Tove Berg"), std::nullopt, {}, std::nullopt, 0, true));
  auto* watch = shown<WatchRiderButton>(QStringLiteral("watch-rider-") + kTove);
  ASSERT_NE(watch, nullptr);
  // The button has to know that the rider is not watched yet before it is clicked, since the click
  // is meant to add him and not to remove him.
  ASSERT_TRUE(waitFor([&] { return watch->look() == WatchRiderButton::Look::notWatched; }));
  watch->click();
  ASSERT_TRUE(waitFor([&] { return watch->look() == WatchRiderButton::Look::watched; }));
  EXPECT_EQ(snackText(), QStringLiteral("Tove Berg is on your watchlist."));
  // The action goes before the router view is added, so the window holds only the watchlist page
  // from here on.
  delete action;

  // Routes inside the window that is already open; openRouted would open another one.
  installSignedInRouter(kPage);
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  waitLoaded();
  // The new rider comes after the three who were watched before.
  EXPECT_EQ(shownNames(), (QStringList{"Greta Larsen", "Sami Petit", "Yara Jansen", "Tove Berg"}));
  EXPECT_EQ(chipsOf(kTove)[4], QStringLiteral("FREE AGENT"));
}

}  // namespace
}  // namespace qor::test
