/*
 * Checks the data hub page: first two text helpers on their own, then the whole screen in a window
 * over the demo league. A screen test calls open, which signs in if given an email, loads the team
 * context, puts the screen behind a router and waits for its content; the test then finds widgets
 * by object name and compares what they show. Loads are steered through the fake backend, which
 * can fail, stall or change the answers for the rider_condition table. The page lives in the
 * fixture's window, so TearDown drops the router host before it closes the window.
 */
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "app/features/stage_page/views/results/stage_results_board_loader.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/team/team_tab_views.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/data_hub/models/data_hub_data.h"
#include "app/features/data_hub/screens/data_hub_screen.h"
#include "tests/app/features/journey/page_router_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

TEST(DataHubData, ShowsConditionValuesRoundedHalfAwayFromZero) {
  struct Case {
    QJsonValue value;
    const char* shown;
  };
  // -0.5 goes to -1, away from zero, and -0.4 gives "0" without a minus sign. A missing value, a
  // number written as text and a number as large as 1e300 all show the dash.
  for (const Case& c : {Case{61.5, "62"}, Case{-0.5, "-1"}, Case{-0.4, "0"}, Case{70, "70"}, Case{QJsonValue(), "—"},
                        Case{QStringLiteral("61"), "—"}, Case{1e300, "—"}})
    EXPECT_EQ(conditionValueText(c.value), QString::fromUtf8(c.shown)) << c.value.toDouble();
  // An empty name counts as no name, so the label is built from the stage number.
  EXPECT_EQ(dataHubStageName(QJsonObject{{QStringLiteral("name"), QStringLiteral("")}, {QStringLiteral("stage_number"), 3}}),
            QStringLiteral("Stage 3"));
  EXPECT_EQ(dataHubStageName(QJsonObject{{QStringLiteral("name"), QStringLiteral("Innsbruckring")}}),
            QStringLiteral("Innsbruckring"));
}

// The data hub over the demo league (the seed tools/run serves).
class DataHubScreenTest : public ViewWindowTest {
 protected:
  // Runs the service fixture's SetUp directly, not that of ViewWindowTest, and opens the window
  // itself once the league is loaded, in the size these tests measure against.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1024, 1400});
  }
  // The order matters: the pages sit in the window's layout, so the host goes first. Installing an
  // empty factory removes the one the staff test registers, which would otherwise stay in the
  // static registry for later tests.
  void TearDown() override {
    host.reset();
    closeWindow();
    TeamTabViews::install(TeamTabView::numbers, {});
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Opens the hub as the given account, or signed out when email is null. The wait is only an
  // EXPECT, so after a timeout the test goes on and the returned page may be null.
  DataHubScreen* open(const char* email) {
    if (email) {
      signInAs(email);
      // The team context is loaded before the screen is built, so the screen's first load already
      // finds the user's team and role.
      run(TeamContextService::instance().load());
    }
    host = std::make_unique<PageRouterHost>(layout, [] { return new DataHubScreen(); });
    host->router->start();
    EXPECT_TRUE(waitFor([&] { return host->page<DataHubScreen>() && host->page<DataHubScreen>()->state() ==
                                                                        QorScreen::State::content; }));
    settle();
    return host->page<DataHubScreen>();
  }
  // An index past the shown labels gives an invalid colour, which fails the comparison instead of
  // reading out of range.
  QColor colourOf(const QString& name, int index) const {
    const QList<QLabel*> labels = allShown<QLabel>(name);
    return index < labels.size() ? labels[index]->palette().color(QPalette::WindowText) : QColor();
  }
  // The app bar's Refresh, pressed as a user does.
  void pressRefresh() {
    QWidget* button = shown(QStringLiteral("data-hub-refresh"));
    // These asserts leave only this helper. The calling test continues even when the button was
    // missing or disabled.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // A missing button reads as disabled too, so a false result alone does not prove that the button
  // is there.
  bool refreshEnabled() const {
    QWidget* button = shown(QStringLiteral("data-hub-refresh"));
    return button && button->isEnabled();
  }
  // Owns the router and the page on it. Each open replaces it, so a page pointer from an earlier
  // open must not be used afterwards.
  std::unique_ptr<PageRouterHost> host;
};

TEST_F(DataHubScreenTest, ARiderSeesTheClassificationTheLatestStageAndHisForm) {
  open("rider@demo.qorvane.test");
  EXPECT_EQ(textOf(QStringLiteral("data-hub-subtitle")).startsWith(QStringLiteral("Season 4")), true);
  ASSERT_NE(shown(QStringLiteral("hub-gc")), nullptr);
  const QStringList positions = textsOf(QStringLiteral("hub-gc-position"));
  ASSERT_GE(positions.size(), 4);
  EXPECT_EQ(positions.mid(0, 4), (QStringList{"1", "2", "3", "4"}));
  // The index counts from zero, so the colour changes between position 3 and position 4.
  EXPECT_EQ(colourOf(QStringLiteral("hub-gc-position"), 2), QorColors::jerseyYellow());
  EXPECT_EQ(colourOf(QStringLiteral("hub-gc-position"), 3), QorColors::textMuted());
  EXPECT_EQ(textOf(QStringLiteral("hub-stage-label")), QStringLiteral("LATEST STAGE — INNSBRUCKRING"));
  // The stage page's own results board, for the rider's division.
  ASSERT_TRUE(waitFor([&] {
    // The loader, its board and the board's rows appear one after the other, so each is checked
    // before the next is touched.
    auto* loader = shown<StageResultsBoardLoader>(QStringLiteral("stage-results-board-loader"));
    return loader && loader->board() && loader->board()->rowCount() > 0;
  }));
  StageResultsBoard* board = shown<StageResultsBoardLoader>(QStringLiteral("stage-results-board-loader"))->board();
  EXPECT_TRUE(board->byDivision());
  EXPECT_EQ(board->rowText(0).place, QStringLiteral("1"));
  EXPECT_TRUE(board->rowText(0).timeBold);
  EXPECT_EQ(shown(QStringLiteral("hub-numbers-30000000-0000-4000-8000-000000000001")), nullptr)
      << "a rider without a staff role sees no team numbers";
  // The form readout: the newest row, its match load rounded half away from zero.
  ASSERT_NE(shown(QStringLiteral("hub-form")), nullptr);
  // Values are collected in the order of the column names, so the comparison below also ties each
  // number to its tile.
  QStringList values;
  for (const char* column : {"fitness", "fatigue", "sharpness", "morale", "match_load"})
    values << shown(QStringLiteral("hub-form-") + QLatin1String(column))->findChild<QLabel*>(QStringLiteral("hub-form-value"))->text();
  EXPECT_EQ(values, (QStringList{"82", "24", "70", "76", "62"}));
  EXPECT_EQ(toolTipShownText(shown(QStringLiteral("data-hub-form-estimated"))->toolTip()),
            QStringLiteral("Estimated — the form model is being rebuilt."));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("hub-energy-empty")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("hub-energy-empty-text")),
            QStringLiteral("No ride recorded yet. Your energy trace shows after your next ride."));
  // In a narrow window the five tiles wrap onto a second line.
  window->resize(360, 1400);
  settle();
  // Both tiles are measured in window coordinates, because positions relative to different parents
  // could not be compared.
  const int firstTop = shown(QStringLiteral("hub-form-fitness"))->mapTo(window.get(), QPoint()).y();
  const int lastTop = shown(QStringLiteral("hub-form-match_load"))->mapTo(window.get(), QPoint()).y();
  EXPECT_GT(lastTop, firstTop);
  const QWidget* card = shown(QStringLiteral("hub-form"));
  // The bottom edge of the last tile must lie inside the card: a card that did not grow with the
  // second line would cut it off.
  EXPECT_LE(shown(QStringLiteral("hub-form-match_load"))->mapTo(card, QPoint()).y() +
                shown(QStringLiteral("hub-form-match_load"))->height(),
            card->height());
  // The wide size comes back before the export link is clicked, so the click does not depend on
  // the narrow layout.
  window->resize(1024, 1400);
  settle();
  // The export lives in Privacy & Data.
  click(QStringLiteral("data-hub-export-link"));
  EXPECT_TRUE(waitFor([&] { return host->location() == u"/settings/privacy"; }));
}

TEST_F(DataHubScreenTest, StaffSeeTheirTeamsNumbersFirst) {
  // The label spells out its arguments, so its text shows which team the hub asked for and that it
  // asked for the compact form. The factory is installed before open, since the hub creates the
  // view while it loads.
  TeamTabViews::install(TeamTabView::numbers, [](const QString& team, bool compact) -> QWidget* {
    auto* view = new QLabel(QStringLiteral("numbers of %1%2").arg(team, compact ? QStringLiteral(" (compact)") : QString()));
    return view;
  });
  open("manager@demo.qorvane.test");
  const QString team = QStringLiteral("30000000-0000-4000-8000-000000000001");
  QLabel* numbers = shown<QLabel>(QStringLiteral("hub-numbers-") + team);
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->text(), QStringLiteral("numbers of %1 (compact)").arg(team));
  EXPECT_NE(shown(QStringLiteral("hub-history")), nullptr);
  // The season history is headed once: by its own caption.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("team-history-caption")) != nullptr; }));
  // Only visible labels count. Exactly one is expected, so a missing heading fails as well as a
  // doubled one.
  int headings = 0;
  for (QLabel* label : host->page<DataHubScreen>()->findChildren<QLabel*>())
    if (label->isVisible() && label->text() == u"SEASON HISTORY") ++headings;
  EXPECT_EQ(headings, 1);
  // The hub has no line of its own standing in for the numbers view.
  for (QLabel* label : host->page<DataHubScreen>()->findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains(u"numbers show here")) << label->text().toStdString();
}

TEST_F(DataHubScreenTest, SignedOutTheHubStillShowsTheLeague) {
  open(nullptr);
  EXPECT_EQ(textOf(QStringLiteral("hub-form-empty-text")), QStringLiteral("Sign in to see your form."));
  EXPECT_EQ(textOf(QStringLiteral("hub-energy-empty-text")), QStringLiteral("Sign in to see your energy trace."));
  // No request at all was sent for the conditions: the hub skips the read when signed out and does
  // not merely hide its result.
  EXPECT_TRUE(tableRequests(QStringLiteral("rider_condition")).isEmpty());
}

TEST_F(DataHubScreenTest, RefreshLoadsPastTheCacheAndAFailureOffersRetry) {
  auto* screen = open("rider@demo.qorvane.test");
  // Opening the page has already read the table, so the refresh is measured against this count.
  const int reads = int(tableRequests(QStringLiteral("rider_condition")).size());
  pressRefresh();
  // Checked straight after the click, without waiting, while the load is still under way.
  EXPECT_FALSE(refreshEnabled()) << "disabled while the visible load runs";
  // The content state alone would not prove that the load is over, so isLoading is checked too.
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  EXPECT_EQ(tableRequests(QStringLiteral("rider_condition")).size(), reads + 1);
  EXPECT_TRUE(refreshEnabled());
  // A failing condition read fails the visible load: the header and the error card with Retry.
  backend.failWith(QStringLiteral("/rest/v1/rider_condition"), 500, R"({"code":"XX000","message":"down"})", 1);
  pressRefresh();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("data-hub-retry")) != nullptr; }));
  EXPECT_NE(shown(QStringLiteral("data-hub-header")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("hub-gc")), nullptr);
  // The failure was set for one request only, so the read behind Retry succeeds and the page comes
  // back.
  click(QStringLiteral("data-hub-retry"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("hub-gc")) != nullptr; }));
}

TEST_F(DataHubScreenTest, OnlyTheNewestLoadChangesWhatIsShown) {
  auto* screen = open("rider@demo.qorvane.test");
  // Gives an empty string while the tile is missing, so that waitFor can poll it during a load.
  auto fitness = [&] {
    QWidget* tile = shown(QStringLiteral("hub-form-fitness"));
    return tile ? tile->findChild<QLabel*>(QStringLiteral("hub-form-value"))->text() : QString();
  };
  // Writes the value into every row, so it does not matter which one the screen picks as the
  // newest. The array is a copy and has to be stored back.
  auto setFitness = [&](int value) {
    QJsonArray rows = backend.table(QStringLiteral("rider_condition"));
    for (int i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      row.insert(QStringLiteral("fitness"), value);
      rows[i] = row;
    }
    backend.setTable(QStringLiteral("rider_condition"), rows);
  };
  // A quiet load (a league cache change) whose condition read hangs ...
  backend.stallReplies(QStringLiteral("/rest/v1/rider_condition"), 1);
  LeagueCache::instance().changes().notify();
  // Waiting for the held reply proves that the quiet load has sent its read before the forced load
  // starts. Without it the two could begin in the other order.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // ... then a forced load that answers with newer values.
  setFitness(90);
  screen->reload({.force = true, .silent = true});
  ASSERT_TRUE(waitFor([&] { return fitness() == u"90"; }));
  // The older quiet answer arrives last: it is dropped.
  setFitness(12);
  // Whether the held reply carries the seed's 82 or the 12 just stored, it cannot be mistaken for
  // 90, so applying it would show.
  backend.releaseStalled();
  settle();
  // Moves the test clock on, so that work delayed by less than a second also falls due before the
  // check.
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(fitness(), QStringLiteral("90"));
  EXPECT_FALSE(screen->isLoading());
}

TEST_F(DataHubScreenTest, ThePageFitsEveryWidthInBothPalettes) {
  open("rider@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    // The palette is switched before the listeners are told, so they read the new colours when
    // they repaint.
    qorThemeChanges().notify();
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1400);
      settle();
      for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible()) {
          // The right edge of each visible button, in window coordinates, may touch the window's
          // width but not pass it.
          EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << b->objectName().toStdString();
        }
      // Takes one picture for each width and palette, named for example data_hub_600_dark.
      grabAsShown(QStringLiteral("data_hub_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  // The active palette is global and outlives the test, so the dark one is put back for the tests
  // that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
