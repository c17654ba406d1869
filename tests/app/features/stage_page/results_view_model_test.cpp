// The stage results' pure rules: who counts for the team, the team table,
// the jersey holders, the GC impact, the places-moved text, freshness, the
// reveal rows and the podium choice with its user-bound timer.
#include "app/core/moments/moment_ledger.h"
#include "app/core/stages/stage_results_view.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/stage_page/views/results/result_moments.h"
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Builds a result whose rider id and name derive from the result id, so row("a", ...) rides as
// "rider-a". A nullopt team leaves the row without one, and a missing counted argument leaves the
// row unflagged, which differs from false.
StageResult row(const char* id, std::optional<const char*> team, std::optional<qint64> points,
                std::optional<qint64> divisionPosition, std::optional<bool> counted = std::nullopt) {
  StageResult r;
  r.id = QString::fromLatin1(id);
  r.riderId = QStringLiteral("rider-") + QString::fromLatin1(id);
  r.riderName = QStringLiteral("Rider ") + QString::fromLatin1(id);
  if (team) r.teamId = QString::fromLatin1(*team);
  r.stagePoints = points;
  r.divisionPosition = divisionPosition;
  r.teamCounted = counted;
  return r;
}

// A QSet iterates in no fixed order, so the indexes are sorted before they are compared with a
// list.
QList<int> sorted(const QSet<int>& s) {
  QList<int> out(s.cbegin(), s.cend());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(StageResultsCountedRows, FollowTheLineupSizeOrTheRowsOwnFlags) {
  // The expected numbers are indexes into this list. Row g has no team and row h has no points, so
  // neither counts in any case, although g has the most points.
  const QList<StageResult> rows{row("a", "t1", 30, 1),       row("b", "t1", 20, 2), row("c", "t1", 10, 3),
                                row("d", "t2", 25, 4, false), row("e", "t2", 5, 5, true), row("f", "t2", 1, 6),
                                row("g", std::nullopt, 40, 7), row("h", "t1", std::nullopt, 8)};
  const struct {
    const char* name;
    qint64 size;
    bool lineup;
    // With size 2, t1 gives indexes 0 and 1 and t2 gives 3 and 4. Under the line-up rule d's false
    // flag drops 3 and e's true flag keeps 4; f has no flag and is third in t2, past the two
    // places, so 5 stays out.
    QList<int> counted;
  } cases[] = {
      {"best two of each team", 2, false, {0, 1, 3, 4}},
      {"line-up size 0 counts nobody", 0, false, {}},
      {"line-up rule: flags decide, an unflagged row falls back to its place", 2, true, {0, 1, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(countedRows(rows, c.size, c.lineup)), c.counted) << c.name;
}

TEST(StageResultsCountedRows, EqualPointsWithoutPlacesGoByResultId) {
  EXPECT_LT(scorerOrder(row("a", "t", 5, std::nullopt), row("b", "t", 5, std::nullopt)), 0);
  EXPECT_LT(scorerOrder(row("a", "t", 5, 3), row("b", "t", 5, std::nullopt)), 0) << "an absent place goes after";
  // The ids run the other way here: z comes before b, so the place must decide before the id does.
  EXPECT_LT(scorerOrder(row("z", "t", 5, 3), row("b", "t", 5, 4)), 0);
}

TEST(StageResultsTeamTable, SortsByPointsThenPlaceWithMissingPlacesLast) {
  // Each team tests one source: t1 is in both snapshots and the rows, t2 in the rows alone, t3 and
  // t4 in the current standings alone. t5 is in the previous standings alone and gets no row,
  // hence four.
  StandingsSnapshot current{{"t1", {QStringLiteral("One"), 2, 100}},
                            {"t3", {QStringLiteral("Three"), 1, 120}},
                            {"t4", {std::nullopt, std::nullopt, std::nullopt}}};
  StandingsSnapshot previous{{"t1", {std::nullopt, 4, 80}}, {"t5", {QStringLiteral("Five"), 1, 1}}};
  // With 30 points t1 leads t2 with 20. t3 and t4 scored nothing on the stage, so t3's 1st place
  // in the standings does not lift it above either.
  const QList<StageResult> rows{row("a", "t1", 30, 1), row("b", "t2", 20, 2)};
  const QList<TeamStageRow> table = teamStageTable(current, previous, 8, false, rows);
  ASSERT_EQ(table.size(), 4);
  EXPECT_EQ(table[0].teamId, "t1");
  EXPECT_EQ(table[0].placesGained, 2) << "4th before, 2nd now";
  EXPECT_EQ(table[0].countedRiders, 1);
  EXPECT_EQ(table[1].teamId, "t2");
  EXPECT_EQ(table[1].teamName, "Team") << "named nowhere";
  EXPECT_FALSE(table[1].place);
  EXPECT_EQ(table[2].teamId, "t3") << "no points, ranked";
  EXPECT_FALSE(table[2].placesGained) << "new to the standings";
  EXPECT_EQ(table[3].teamId, "t4") << "no points and no place: last, never a place 0";
  EXPECT_FALSE(table[3].place);
}

TEST(StageResultsJerseys, OnlyLeadersOfTheThreeJerseysInOrder) {
  // Red is given before yellow, so the expected order can't come from the input. The second yellow
  // row falls out by its position, and the white one because that jersey is not shown. The yellow
  // leader has no name and reads "Rider".
  const QJsonArray rows = QJsonDocument::fromJson(R"([
    {"jersey": "red", "rider_id": "r", "position": 1, "total_value": 12, "riders": {"display_name": "Red Rider"}},
    {"jersey": "yellow", "rider_id": "y2", "position": 2, "total_value": 9},
    {"jersey": "white", "rider_id": "w", "position": 1},
    {"jersey": "yellow", "rider_id": "y", "position": 1, "total_value": 3600000}])")
                            .array();
  const QList<JerseyHolder> holders = jerseyHolders(rows);
  ASSERT_EQ(holders.size(), 2);
  EXPECT_EQ(holders[0].jersey, "yellow");
  EXPECT_EQ(holders[0].displayName, "Rider");
  EXPECT_EQ(holders[0].totalValue, 3600000);
  EXPECT_EQ(holders[1].displayName, "Red Rider");
  EXPECT_EQ(holders[1].title(), "Red · KOM");
}

TEST(StageResultsGcImpact, OneChangePerRiderByGcPlace) {
  QList<StageResult> rows{row("a", "t1", 10, 1), row("b", "t1", 5, 2), row("a", "t1", 1, 3), row("c", "t1", 1, 4)};
  // Rider a now has two results, yet must give one change. Rider c has no GC place in either map
  // and is left out, so two riders remain.
  rows[2].riderId = rows[0].riderId;
  const GcPlaces now{{"rider-a", 7}, {"rider-b", 3}};
  const GcPlaces before{{"rider-a", 5}};
  const GcImpact impact = gcImpact({}, {}, now, before, rows, QStringLiteral("t1"));
  EXPECT_EQ(impact.teamName, "Your team");
  ASSERT_EQ(impact.riders.size(), 2);
  EXPECT_EQ(impact.riders[0].riderId, "rider-b");
  EXPECT_FALSE(impact.riders[0].placesMoved);
  // The move is the earlier place minus the present one: 5 - 7 = -2, two places lost. Rider b has
  // no earlier place, so its move is empty and not 0.
  EXPECT_EQ(impact.riders[1].placesMoved, -2);
  EXPECT_FALSE(impact.isEmpty());
  // Without GC places there is no impact, even though the team has results.
  EXPECT_TRUE(gcImpact({}, {}, {}, {}, rows, QStringLiteral("t1")).isEmpty());
}

TEST(StageResultsPlacesLabel, ReadsEveryMove) {
  // No value and 0 are different texts: "new" means no earlier place to compare with, the dash
  // means no move. A loss shows the down arrow and drops the minus sign.
  EXPECT_EQ(placesLabel(std::nullopt), "new");
  EXPECT_EQ(placesLabel(0), "\u2013");
  EXPECT_EQ(placesLabel(3), "\u25B2 3");
  EXPECT_EQ(placesLabel(-2), "\u25BC 2");
}

class StageResultMomentsTest : public test::StagePageTest {};

TEST_F(StageResultMomentsTest, ResultsAreFreshForSevenDaysFromTheRace) {
  const QDateTime now = clock.nowDateTime();
  EXPECT_FALSE(resultsAreFresh(std::nullopt));
  EXPECT_FALSE(resultsAreFresh(now.addSecs(60))) << "not raced yet";
  // The limit is exact: one second short of 7 days is fresh, and exactly 7 days is no longer.
  EXPECT_TRUE(resultsAreFresh(now.addSecs(-(7 * 86400 - 1))));
  EXPECT_FALSE(resultsAreFresh(now.addSecs(-7 * 86400)));
}

TEST_F(StageResultMomentsTest, TheRevealShowsTenRowsAndDnfOnlyToFillThem) {
  QList<StageResult> twelve, mixed;
  // Filled from 12th to 1st, so a first row with place "1" proves that the reveal sorts. The
  // temporary byte array lives until the statement ends, and row() copies its text before that.
  for (int i = 12; i >= 1; --i) twelve.append(row(QByteArray::number(i).constData(), "t", 1, i));
  // Four riders have a place and eight have none, so the ten rows take the four finishers and six
  // of the DNFs.
  for (int i = 1; i <= 12; ++i)
    mixed.append(row(QByteArray::number(i).constData(), "t", 1, i <= 4 ? std::optional<qint64>(i) : std::nullopt));
  const auto full = stageRevealData(QStringLiteral("d1"), QStringLiteral("Pro"), true, std::nullopt, std::nullopt,
                                    twelve, QStringLiteral("s"), QStringLiteral("Stage"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->rows.size(), 10);
  EXPECT_EQ(full->rows.first().place, "1");
  EXPECT_EQ(full->countLine, "12 finishers");
  EXPECT_EQ(full->onceKey, "result_reveal:stage:s:d1");
  EXPECT_EQ(full->eyebrow, "League · Pro");
  const auto part = stageRevealData(QStringLiteral("d1"), std::nullopt, true, std::nullopt, std::nullopt, mixed,
                                    QStringLiteral("s"), QStringLiteral("Stage"));
  ASSERT_EQ(part->rows.size(), 10);
  EXPECT_EQ(part->rows[3].place, "4");
  EXPECT_EQ(part->rows[4].place, "DNF");
  EXPECT_FALSE(part->rows[4].timeMs);
  // Without a division the key ends in "all", where the call above ended in "d1".
  EXPECT_EQ(stageRevealKey(QStringLiteral("s"), std::nullopt), "result_reveal:stage:s:all");
}

TEST_F(StageResultMomentsTest, ThePodiumTimerIsDroppedWhenTheUserChanges) {
  signInAs("manager@demo.qorvane.test");
  int fired = 0;
  schedulePodium([&fired] { ++fired; });
  // The delay is 1200 ms: nothing may fire at 1199, and one more millisecond sets it off.
  clock.advance(std::chrono::milliseconds(1199));
  test::pumpEvents();
  EXPECT_EQ(fired, 0);
  clock.advance(std::chrono::milliseconds(1));
  test::pumpEvents();
  EXPECT_EQ(fired, 1) << "the same user: it plays";

  schedulePodium([&fired] { ++fired; });
  signInAs("rider@demo.qorvane.test");
  clock.advance(std::chrono::milliseconds(1200));
  test::pumpEvents();
  // The count stays at the 1 from the first timer, although the full delay has passed again.
  EXPECT_EQ(fired, 1) << "another user signed in meanwhile: dropped";
}

TEST_F(StageResultMomentsTest, ATeammatesPodiumIsChosenWhenTheUserIsOffIt) {
  signInAs("manager@demo.qorvane.test");
  const QString me = SupabaseService::currentUser()->id;
  QList<StageResult> rows{row("w", "t2", 40, 1), row("m", "t1", 30, 2), row("y", "t1", 20, 4)};
  // The user's own row is 4th and so off the podium. The winner rides for t2, which leaves rider-m
  // in 2nd as the teammate to celebrate.
  rows[2].riderId = me;
  ResultMomentsContext c{QStringLiteral("s9"), QStringLiteral("Stage 9"), QStringLiteral("d"), std::nullopt, true,
                         me, QStringLiteral("t1")};
  c.maybePodium(rows, true);
  clock.advance(std::chrono::milliseconds(1200));
  test::pumpEvents();
  EXPECT_TRUE(ledger.isSeen(QStringLiteral("podium:s9:rider-m"))) << "the teammate in 2nd";
}

TEST(StageResultsBoardRows, DnfDashesAndGaps) {
  QList<StageResult> rows{row("a", "t", 40, 1), row("b", "t", 30, 2), row("c", "t", std::nullopt, std::nullopt)};
  rows[0].finishTimeMs = 2400000;
  // The gap to the winner is 2407000 - 2400000 = 7000 ms, shown as "+0:07".
  rows[1].finishTimeMs = 2407000;
  rows[1].bonusSeconds = 12;
  rows[1].greenPoints = 3;
  rows[2].riderId.clear();
  StageResultsBoard board(rows, true, true, QStringLiteral("rider-b"));
  EXPECT_EQ(board.rowText(0).place, "1");
  EXPECT_TRUE(board.rowText(0).timeBold);
  EXPECT_EQ(board.rowText(1).time, "+0:07");
  EXPECT_TRUE(board.rowText(1).isMe);
  // The green points come first, then the bonus seconds with a true minus sign (U+2212), not a
  // hyphen.
  EXPECT_EQ(board.rowText(1).chips, (QStringList{"3", "\u221212s"}));
  EXPECT_EQ(board.rowText(2).place, "DNF");
  EXPECT_EQ(board.rowText(2).time, "—");
  EXPECT_TRUE(board.rowKey(2).isEmpty()) << "no rider: no tap, no key";
  EXPECT_EQ(podiumColor(1), QorColors::jerseyYellow());
  EXPECT_FALSE(podiumColor(4));
}

}  // namespace
}  // namespace qor
