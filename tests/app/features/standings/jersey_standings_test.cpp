/*
 * Checks the jersey and team standings from the value texts up to whole pages built by
 * buildStandingsBoards. The fixture shows one view at a time in a host widget, over a virtual
 * clock and in-memory preferences, so delayed writes can be stepped through. Two kinds of state
 * outlive a view: the StandingsViewState that a caller shares between builds, which keeps the
 * user's choices, and the process-wide StandingsMemory, which keeps team places for the MOVE
 * column. The tests therefore build a page, act on it, build it again and compare.
 */
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/screens/standings_boards_view.h"
#include "app/features/standings/services/standings_memory.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "app/features/standings/views/jersey_leaderboard.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/standings/views/jersey_standings_table.h"
#include "app/features/standings/views/standings_jerseys_tab.h"
#include "lib/base/prefs.h"
#include "lib/base/virtual_clock.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/reduce_motion.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The total is in milliseconds for the yellow jersey and in points for the others. Rows count as
// complete unless a test says otherwise.
JerseyStandingRow rider(const char* id, const char* jersey, double total, int position, bool complete = true) {
  JerseyStandingRow row;
  row.riderId = QString::fromLatin1(id);
  row.displayName = QStringLiteral("Rider ") + row.riderId;
  row.jersey = QString::fromLatin1(jersey);
  row.totalValue = total;
  row.position = position;
  row.complete = complete;
  return row;
}

TEST(JerseyValues, TextAndBarTableOfCases) {
  // 3723000 ms is 3723 s, which reads 1:02:03.
  const JerseyStandingRow gcLead = rider("a", "yellow", 3723000, 1);
  const JerseyStandingRow gcLeadIncomplete = rider("a", "yellow", 3723000, 1, false);
  const JerseyStandingRow ptsLead = rider("p", "green", 80, 1);
  const JerseyStandingRow zeroLead = rider("z", "red", 0, 1);
  // For times, the bar is the leader's time over the rider's, so the slower rider's is shorter:
  // 3723000 / 3788000 is about 0.98. For points it is the rider's over the leader's, capped at 1.
  // The text gives a gap if both times are complete, here 65000 ms as "+1:05". An incomplete
  // leader gives no gap to measure, so the rider's own 1:03:08 is shown. A missing leader, or one
  // on 0 points, gives an empty bar.
  const struct {
    const char* what;
    JerseyStandingRow row;
    std::optional<JerseyStandingRow> leader;
    QString text;
    double bar;
  } cases[] = {
      {"GC leader: its race clock", gcLead, gcLead, "1:02:03", 1.0},
      {"GC 65 s behind: the gap", rider("b", "yellow", 3788000, 2), gcLead, "+1:05", 3723000.0 / 3788000.0},
      {"GC tie with the leader: no gap", rider("c", "yellow", 3723000, 2), gcLead, "1:02:03", 1.0},
      {"GC incomplete: own clock, empty bar", rider("d", "yellow", 300000, 9, false), gcLead, "5:00", 0.0},
      {"GC with an incomplete leader: own clock, bar from the leader", rider("b", "yellow", 3788000, 2),
       gcLeadIncomplete, "1:03:08", 3723000.0 / 3788000.0},
      {"GC without a leader", rider("b", "yellow", 61000, 2), std::nullopt, "1:01", 0.0},
      {"GC negative time", rider("n", "yellow", -5000, 3), gcLead, "0:00", 0.0},
      {"points: whole", rider("q", "green", 12, 2), ptsLead, "12 pts", 12.0 / 80.0},
      {"points: a real keeps its decimals", rider("q", "green", 12.5, 2), ptsLead, "12.5 pts", 12.5 / 80.0},
      {"points: more than the first row is a full bar", rider("q", "green", 95, 2), ptsLead, "95 pts", 1.0},
      {"points: a leader on 0 gives every bar 0", rider("q", "red", 3, 2), zeroLead, "3 pts", 0.0},
      {"points: no leader", rider("q", "red", 3, 2), std::nullopt, "3 pts", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(jerseyValueText(c.row, c.leader), c.text);
    // The fractions come from a division, so they are compared with a small tolerance.
    EXPECT_NEAR(jerseyBarFraction(c.row, c.leader), c.bar, 1e-9);
  }
  // The cell: an incomplete row says so under its value.
  JerseyStandingValue incomplete(rider("d", "yellow", 300000, 9, false), gcLead, 12, 800, Qt::yellow);
  EXPECT_TRUE(incomplete.showsIncomplete());
  EXPECT_EQ(incomplete.text(), QStringLiteral("5:00"));
  JerseyStandingValue complete(gcLead, gcLead, 12, 800, Qt::yellow);
  EXPECT_FALSE(complete.showsIncomplete());
  // The note under the value needs a line of its own, so the incomplete cell has to ask for more
  // height or the note would be cut off.
  EXPECT_GT(incomplete.sizeHint().height(), complete.sizeHint().height());
}

class JerseyViews : public ::testing::Test {
 protected:
  // The clock, the preferences, the standings memory and the record of played entrances are shared
  // by the whole process, so each test starts by replacing or clearing them. Motion is reduced so
  // that the checks need not wait for animations.
  void SetUp() override {
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    clock.install();
    setPrefsForTesting(&prefs);
    StandingsMemory::instance().resetForTesting();
    QorStagger::forgetPlayedGroupsForTesting();
  }
  void TearDown() override {
    // The widgets go first, while the clock and the preferences they may use are still in place.
    // The memory is reset before its preferences are taken away.
    host.reset();
    StandingsMemory::instance().resetForTesting();
    setPrefsForTesting(nullptr);
    setClockForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  // Riders are r0, r1 and so on, with 100, 90, 80 points and places from 1, so the index in an id
  // is one less than the place.
  static QList<JerseyStandingRow> board(int n, const char* jersey = "green") {
    QList<JerseyStandingRow> rows;
    for (int i = 0; i < n; ++i)
      rows << rider(QByteArray("r").append(QByteArray::number(i)).constData(), jersey, 100 - 10 * i, i + 1);
    return rows;
  }
  QWidget* show(QWidget* w, int width = 800) {
    // Takes ownership of the new view and destroys the one before it, so pointers into an earlier
    // view are no longer valid after this call.
    host.reset(w);
    w->resize(width, 900);
    w->show();
    // Lets the layout and the pending events run, so that visibility, sizes and positions are real
    // before a test reads them.
    QApplication::processEvents();
    return w;
  }
  template <class W = QWidget>
  W* find(const QString& name) const {
    // Searches the descendants of the host and not the host itself. Widgets that are hidden are
    // passed over, so an empty result means that nothing by that name is on show.
    for (W* w : host->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QStringList podiumOrder() const {
    QList<QWidget*> columns;
    // The steps and the rider widgets share the columns' name prefix, so they are left out by
    // their longer names.
    for (QWidget* w : host->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(u"standings-podium-") &&
          !w->objectName().startsWith(u"standings-podium-step") && !w->objectName().startsWith(u"standings-podium-rider"))
        columns << w;
    // Sorted by the position on screen, not by the order of creation. Each position is mapped to
    // the host first, because x values under different parents cannot be compared.
    std::sort(columns.begin(), columns.end(), [this](QWidget* a, QWidget* b) {
      return a->mapTo(host.get(), QPoint()).x() < b->mapTo(host.get(), QPoint()).x();
    });
    QStringList names;
    // The prefix "standings-podium-" has 17 characters, so what remains is the place, such as "1".
    for (QWidget* w : columns) names << w->objectName().mid(17);
    return names;
  }

  VirtualClock clock;
  MemoryPrefs prefs;
  // Owns the view on show. It is declared after the clock and the preferences, so it would also be
  // destroyed before them.
  std::unique_ptr<QWidget> host;
};

TEST_F(JerseyViews, LeaderboardShapesByBoardSize) {
  // Empty: the empty state with the given text, no podium.
  show(new LeaderboardBody("Sprint", QStringLiteral("Spring"), Qt::green, {}, false, "No sprint standings yet."));
  ASSERT_NE(find<QorEmptyState>("standings-leaderboard-empty"), nullptr);
  EXPECT_EQ(find("standings-podium"), nullptr);
  // One rider: the gold column alone with the 100 px step, no rider rows.
  show(new LeaderboardBody("Sprint", QStringLiteral("Spring"), Qt::green, board(1), false, "none"));
  // With a single rider the places beside the winner are left out instead of standing empty.
  EXPECT_EQ(podiumOrder(), QStringList{"1"});
  EXPECT_EQ(find("standings-podium-step-1")->height(), 100);
  EXPECT_TRUE(host->findChildren<QorStagger*>().isEmpty());
  // Two: second, first.
  show(new LeaderboardBody("Sprint", QStringLiteral("Spring"), Qt::green, board(2), false, "none"));
  EXPECT_EQ(podiumOrder(), (QStringList{"2", "1"}));
  // Five: second, first, third; the fourth rider is the first row, stagger index 0.
  show(new LeaderboardBody("Sprint", QStringLiteral("Spring"), Qt::green, board(5), false, "none"));
  EXPECT_EQ(podiumOrder(), (QStringList{"2", "1", "3"}));
  EXPECT_EQ(find("standings-podium-step-2")->height(), 72);
  EXPECT_EQ(find("standings-podium-step-3")->height(), 56);
  const QList<QorStagger*> staggered = host->findChildren<QorStagger*>();
  // Three of the five riders are on the podium, which leaves r3 and r4 as rows.
  ASSERT_EQ(staggered.size(), 2);
  EXPECT_EQ(staggered[0]->property("staggerIndex").toInt(), 0);
  EXPECT_NE(staggered[0]->findChild<QWidget*>("standings-rider-row-r3"), nullptr);
  // Loading: the placeholder, not the board.
  show(new LeaderboardBody("Sprint", std::nullopt, Qt::green, board(5), true, "none"));
  // The rows are passed in as well, so this shows that the loading flag wins over data that is
  // already there.
  EXPECT_NE(find("standings-leaderboard-loading"), nullptr);
  EXPECT_EQ(find("standings-podium"), nullptr);
}

TEST_F(JerseyViews, TheSwitchFlipsAndReplaysTheBoard) {
  auto* body = new LeaderboardBody("GC", QStringLiteral("Spring"), Qt::yellow, board(4, "yellow"), false, "none");
  show(body);
  QList<bool> reported;
  QObject::connect(body, &LeaderboardBody::showSeasonChanged, [&](bool s) { reported << s; });
  // Kept just to compare addresses after the switch. It must not be used after the click, since
  // the content may be gone by then.
  QWidget* before = body->content();
  // The selected state is read from a property of the chip. A chip that is not on show counts as
  // not selected.
  const auto chipSelected = [this](const char* label) {
    QWidget* chip = find(QStringLiteral("standings-filter-chip-") + QString::fromLatin1(label));
    return chip && chip->property("selected").toBool();
  };
  EXPECT_TRUE(body->showSeason());
  EXPECT_TRUE(chipSelected("Season"));
  QTest::mouseClick(find<TapTarget>("standings-filter-toggle"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(body->showSeason());
  EXPECT_TRUE(chipSelected("Avg/Stage"));
  EXPECT_FALSE(chipSelected("Season"));
  EXPECT_NE(body->content(), before);  // built again: the entrance replays
  EXPECT_EQ(body->content()->property("showSeason").toBool(), false);
  // The toggle is looked up again because the first click rebuilt the content.
  QTest::mouseClick(find<TapTarget>("standings-filter-toggle"), Qt::LeftButton);
  // One report for each click, carrying the new state: to the average first, then back to the
  // season.
  EXPECT_EQ(reported, (QList<bool>{false, true}));
}

TEST_F(JerseyViews, TheAllTableShowsTenAtMostAndNoDataYet) {
  show(new JerseyStandingsTable(Qt::green, "POINTS", board(14), false));
  auto* table = find<AdaptiveTable>("adaptive-table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->form(), AdaptiveTable::Form::table);
  // Fourteen rows go in and ten stay.
  EXPECT_EQ(table->list()->model()->count(), 10);
  show(new JerseyStandingsTable(Qt::green, "KOM", {}, false));
  table = find<AdaptiveTable>("adaptive-table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->form(), AdaptiveTable::Form::empty);
  // The table itself is the host here, and find() looks at descendants alone, so its name is read
  // directly.
  EXPECT_EQ(host->objectName(), QStringLiteral("stats-table-KOM"));
}

// Builds the input for the jerseys tab. The yellow board starts at one hour and adds a second per
// place, and green starts at 50 points and loses one per place. No other jersey gets rows, which
// is why the KOM choice comes up empty. The view state is passed in by the caller, so two inputs
// can share it.
StandingsBoardsInput jerseyInput(std::shared_ptr<StandingsViewState> view) {
  StandingsBoardsInput in;
  in.tab = 1;
  LeagueSeason season;
  season.id = QStringLiteral("s");
  season.name = QStringLiteral("Spring");
  in.season = season;
  in.subtitle = QStringLiteral("Spring");
  in.latest.season = season;
  for (int i = 0; i < 5; ++i) {
    in.latest.yellow << rider(QByteArray("y").append(QByteArray::number(i)).constData(), "yellow",
                              3600000 + i * 1000, i + 1);
    in.latest.green << rider(QByteArray("g").append(QByteArray::number(i)).constData(), "green", 50 - i, i + 1);
  }
  in.view = std::move(view);
  return in;
}

TEST_F(JerseyViews, PickerChipsChooseTheBoardAndTheChoiceSurvivesARebuild) {
  // The test keeps its own hold on the state, so the user's choices outlive the first page.
  auto view = std::make_shared<StandingsViewState>();
  show(buildStandingsBoards(jerseyInput(view)));
  EXPECT_NE(find("standings-jersey-gc"), nullptr);
  EXPECT_NE(find("standings-podium-rider-y0"), nullptr);
  QTest::mouseClick(find<TapTarget>("standings-jersey-choice-points"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(find("standings-jersey-gc"), nullptr);
  EXPECT_NE(find("standings-jersey-points"), nullptr);
  EXPECT_NE(find("standings-podium-rider-g0"), nullptr);
  // Switches Points to Avg/Stage. The visits to KOM and to all boards that follow must not undo
  // it.
  QTest::mouseClick(find<TapTarget>("standings-filter-toggle"), Qt::LeftButton);
  QApplication::processEvents();
  QTest::mouseClick(find<TapTarget>("standings-jersey-choice-kom"), Qt::LeftButton);
  QApplication::processEvents();
  // The empty board still appears under its own choice, as an empty state and not as a missing
  // page.
  EXPECT_NE(find<QorEmptyState>("standings-leaderboard-empty"), nullptr);
  QTest::mouseClick(find<TapTarget>("standings-jersey-choice-all"), Qt::LeftButton);
  QApplication::processEvents();
  // The choice of all boards shows the three tables together, the one without rows included.
  EXPECT_NE(find("stats-table-GC"), nullptr);
  EXPECT_NE(find("stats-table-POINTS"), nullptr);
  EXPECT_NE(find("stats-table-KOM"), nullptr);
  // Goes back to Points, so that this is the choice the shared state holds when the page is built
  // again.
  QTest::mouseClick(find<TapTarget>("standings-jersey-choice-points"), Qt::LeftButton);
  QApplication::processEvents();
  // A quiet reload builds the page again from the same state: Points, on Avg/Stage.
  show(buildStandingsBoards(jerseyInput(view)));
  auto* body = find<LeaderboardBody>("standings-jersey-points");
  ASSERT_NE(body, nullptr);
  // Both the chosen jersey and the Avg/Stage switch come back, though every widget of the first
  // page is gone.
  EXPECT_FALSE(body->showSeason());
  EXPECT_EQ(find<StandingsJerseysTab>("standings-jerseys-tab")->jersey(), StandingsJersey::points);
}

TEST_F(JerseyViews, OverviewPodiumsAndTeamBars) {
  StandingsBoardsInput in = jerseyInput(std::make_shared<StandingsViewState>());
  // Tab 0 is the overview, built from the same input as the jerseys tab.
  in.tab = 0;
  // Both teams start on 0 points, which would be a division by zero if the bar were simply the
  // team's points over the leader's.
  in.latest.teams = {TeamStandingRow{"a", "Team a", 0, 1, QStringLiteral("d1")},
                     TeamStandingRow{"b", "Team b", 0, 2, QStringLiteral("d1")}};
  show(buildStandingsBoards(in), 1280);
  // Three riders with a board of five: three lines; none on the red board: its "—" card.
  QWidget* gc = find("standings-overview-gc");
  ASSERT_NE(gc, nullptr);
  EXPECT_NE(find("standings-overview-gc-rider-y2"), nullptr);
  EXPECT_EQ(find("standings-overview-gc-rider-y3"), nullptr);
  EXPECT_NE(find("standings-overview-kom"), nullptr);
  // The card is there without people on it, so a board without riders keeps its place on the page.
  EXPECT_EQ(find("standings-overview-kom")->findChildren<PersonTap*>().size(), 0);
  // A leader on 0 points gives every team bar 0.
  EXPECT_EQ(find("standings-overview-team-a")->property("barFraction").toDouble(), 0.0);
  EXPECT_EQ(find("standings-overview-team-b")->property("barFraction").toDouble(), 0.0);
  in.latest.teams[0].totalPoints = 40;
  in.latest.teams[1].totalPoints = 30;
  show(buildStandingsBoards(in), 1280);
  // The bar is the share of the leader's points: 30 / 40 = 0.75. Both numbers are exact in binary,
  // so no tolerance is needed.
  EXPECT_DOUBLE_EQ(find("standings-overview-team-b")->property("barFraction").toDouble(), 0.75);
}

// The order of the ids is the ranking: the first gets place 1 and 100 points, and each one after
// it 5 points less. Tests change places by changing the order.
QList<TeamStandingRow> teams(const QList<const char*>& order, const char* division) {
  QList<TeamStandingRow> rows;
  for (int i = 0; i < order.size(); ++i)
    rows << TeamStandingRow{QString::fromLatin1(order[i]), QStringLiteral("Team ") + order[i], 100 - 5 * i, i + 1,
                            QString::fromLatin1(division)};
  return rows;
}

TEST_F(JerseyViews, MemoryReadsOnceWritesAfterTheLastPlaceAndSkipsBadValues) {
  const QString key = StandingsMemory::keyOf(QStringLiteral("teams:d2"));
  EXPECT_EQ(key, QStringLiteral("qor_moments_standings:teams:d2"));
  // Stored before the first use of this board, since the memory reads a board's old places once
  // and measures against them from then on.
  prefs.setString(key, QStringLiteral("{\"a\":5,\"z\":2}"));
  StandingsMemory& memory = StandingsMemory::instance();
  // Each record restarts the wait of 250 ms. The second comes at 200 ms, so at 400 ms just 200
  // have passed since it and nothing is written. At 460 ms it is 260, and both places are written
  // together.
  memory.record(QStringLiteral("teams:d2"), QStringLiteral("a"), 3);
  clock.advance(200ms);
  memory.record(QStringLiteral("teams:d2"), QStringLiteral("b"), 1);
  clock.advance(200ms);
  EXPECT_EQ(*prefs.getString(key), QStringLiteral("{\"a\":5,\"z\":2}"));  // not yet: 250 ms after the last
  clock.advance(60ms);
  // The new places are merged into the stored ones: a is replaced, b is added, and z, which was
  // not recorded in this run, stays.
  EXPECT_EQ(QJsonDocument::fromJson(prefs.getString(key)->toUtf8()).object(),
            (QJsonObject{{"a", 3}, {"b", 1}, {"z", 2}}));
  // The text is written in compact form, without spaces.
  EXPECT_EQ(prefs.getString(key)->count(u' '), 0);
  // The moves of this run still measure against the places stored before it.
  EXPECT_EQ(memory.before(QStringLiteral("teams:d2"))->value(QStringLiteral("a")), 5);
  // Malformed values count as nothing stored.
  for (const char* bad : {"[1,2]", "{\"a\":\"x\"}", "not json"}) {
    prefs.setString(StandingsMemory::keyOf("teams:bad"), QString::fromLatin1(bad));
    EXPECT_FALSE(StandingsMemory::read(QStringLiteral("teams:bad"))) << bad;
  }
  EXPECT_FALSE(StandingsMemory::read(QStringLiteral("teams:none")));
}

TEST_F(JerseyViews, AnotherDivisionShowsMovesSinceTheLastVisit) {
  // The last visit stored t5 fifth and t3 third; now t5 is third.
  prefs.setString(StandingsMemory::keyOf(QStringLiteral("teams:d2")),
                  QStringLiteral("{\"t1\":1,\"t2\":2,\"t3\":3,\"t4\":4,\"t5\":5}"));
  // Showing the table is enough to record the new places. The test makes no call to the memory
  // itself.
  auto* table = new StandingsTableV2(teams({"t1", "t2", "t5", "t3", "t4"}, "d2"), StandingsV2Data{});
  show(table);
  // A move is the old place minus the new one: t5 went from 5 to 3, which is 2 up, and t3 went
  // from 3 to 4, which is -1.
  EXPECT_EQ(table->cellText(QStringLiteral("t5"), QStringLiteral("MOVE")), QStringLiteral("2"));
  EXPECT_EQ(table->cellText(QStringLiteral("t3"), QStringLiteral("MOVE")), QStringLiteral("-1"));
  EXPECT_EQ(table->cellText(QStringLiteral("t1"), QStringLiteral("MOVE")), QStringLiteral("0"));
  // Goes past the 250 ms wait, so the write has taken place before the preferences are read.
  clock.advance(300ms);
  // The new places are stored for the next visit; this run still shows +2.
  EXPECT_EQ(QJsonDocument::fromJson(prefs.getString(StandingsMemory::keyOf("teams:d2"))->toUtf8()).object(),
            (QJsonObject{{"t1", 1}, {"t2", 2}, {"t5", 3}, {"t3", 4}, {"t4", 5}}));
  auto* again = new StandingsTableV2(teams({"t1", "t2", "t5", "t3", "t4"}, "d2"), StandingsV2Data{});
  show(again);
  // Measured against the store, which now has t5 third, the move would be 0. It stays 2 because
  // the places from before this run are what counts.
  EXPECT_EQ(again->cellText(QStringLiteral("t5"), QStringLiteral("MOVE")), QStringLiteral("2"));
  // A division never stored shows no moves.
  auto* fresh = new StandingsTableV2(teams({"u1", "u2"}, "d9"), StandingsV2Data{});
  show(fresh);
  // Without stored places there is nothing to measure against, so u2 reads 0 and does not appear
  // to have risen or dropped.
  EXPECT_EQ(fresh->cellText(QStringLiteral("u2"), QStringLiteral("MOVE")), QStringLiteral("0"));
}

TEST_F(JerseyViews, ShowAllSurvivesARebuild) {
  auto view = std::make_shared<StandingsViewState>();
  // Eight teams are enough for the table to hold some back and offer the button that shows them
  // all.
  QWidget* body = standingsTeamsV2Body(teams({"a", "b", "c", "d", "e", "f", "g", "h"}, "d1"), StandingsV2Data{}, view);
  show(body);
  QTest::mouseClick(find<QPushButton>("standings-v2-show-all"), Qt::LeftButton);
  // The click is recorded in the shared state and not just in the table, which is what lets the
  // next build start expanded.
  EXPECT_TRUE(view->showAllTeams);
  show(standingsTeamsV2Body(teams({"a", "b", "c", "d", "e", "f", "g", "h"}, "d1"), StandingsV2Data{}, view));
  // The second table was never clicked, so it can have learned this from the shared state alone.
  EXPECT_TRUE(find<StandingsTableV2>("standings-v2-table")->showsAll());
}

}  // namespace
}  // namespace qor
