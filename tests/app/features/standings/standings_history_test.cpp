/*
 * Checks the rules behind the standings page with inputs built in place and results worked out by
 * hand. Backend rows are read into stages and snapshots, which computeStandingsHistory turns into
 * scores, ranks and moves for each team; the head-to-head line is then drawn from such a history.
 * The projection functions are run over the same small tables, so the place at a given score, the
 * score needed for a place and the ranges between them must agree. The rest covers the table's
 * zones and gaps, and which two teams are compared.
 */
#include "app/features/standings/models/standings_history.h"
#include "app/features/standings/views/promotion_calculator.h"
#include "app/features/standings/models/promotion_projection.h"
#include "app/features/standings/views/standings_compare_section.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "app/features/standings/services/standings_v2_source.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <limits>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Position comes before total; both are qint64, so swapping them would compile without complaint.
StandingSnapshotRow snap(const char* team, const char* stage, qint64 position, qint64 total) {
  return {QString::fromLatin1(team), QString::fromLatin1(stage), position, total};
}

// A rank is one more than the number of strictly higher scores: each 7 has one above it and gets
// 2, while 3 has three above it and gets 4. Negative scores rank the same way.
TEST(StandingsHistoryRules, RanksShareTheBetterPlaceAndLeaveAGap) {
  EXPECT_EQ(rankScores({10, 7, 7, 3}), (QList<int>{1, 2, 2, 4}));
  EXPECT_EQ(rankScores({}), QList<int>{});
  EXPECT_EQ(rankScores({-2, -5}), (QList<int>{1, 2}));
}

TEST(StandingsHistoryRules, StageScoresRanksPlacesAndCounts) {
  // Stages out of order, one cancelled, one without a number (sorts first);
  // team b misses stage 2, a's total falls on stage 3, and a second snapshot
  // of a after stage 1 replaces the first.
  const QList<SeasonStageRef> stages{{"s3", 3, false}, {"s1", 1, false}, {"s2", 2, false}, {"s0", 0, true},
                                     {"s4", 4, false}, {"s5", 5, false}};
  const QList<StandingSnapshotRow> rows{snap("a", "s1", 2, 5),  snap("b", "s1", 1, 12), snap("a", "s1", 3, 10),
                                        snap("a", "s2", 1, 30), snap("c", "s2", 2, 20), snap("a", "s3", 2, 28),
                                        snap("b", "s3", 1, 40)};
  const StandingsHistory h = computeStandingsHistory(rows, stages);
  // Only stages with a snapshot are listed, in number order; 4 and 5 are known but not yet raced.
  EXPECT_EQ(h.stageNumbers, (QList<qint64>{1, 2, 3}));
  // Six stages less the cancelled one make 5, and with three scored 5 - 3 = 2 are left.
  EXPECT_EQ(h.stageCount, 5);  // the cancelled stage does not count
  EXPECT_EQ(h.stagesScored(), 3);
  EXPECT_EQ(h.stagesLeft(), 2);
  EXPECT_EQ(h.teamOrder, (QStringList{"a", "b", "c"}));
  const TeamStageHistory& a = *h.team("a");
  EXPECT_EQ(a.totals, (QList<qint64>{10, 30, 28}));
  // A score is the difference from the team's previous total, starting from zero: 10 - 0, 30 - 10,
  // 28 - 30. A total that falls therefore gives a negative score.
  EXPECT_EQ(a.scores, (QList<qint64>{10, 20, -2}));
  // Ranks compare stage scores, not totals. On stage 1 a's 10 is behind b's 12; on stage 2 a and c
  // both score 20 and share first; on stage 3 a's -2 is behind b's 28.
  EXPECT_EQ(a.stageRanks, (QList<int>{2, 1, 2}));
  EXPECT_EQ(a.positions, (QList<qint64>{3, 1, 2}));
  EXPECT_EQ(a.best(), 20);
  // Compares the last two positions, the earlier less the later: 1 - 2 = -1, so a negative move is
  // a drop. The rise from third after stage 1 plays no part.
  EXPECT_EQ(a.move(), -1);
  // The mean of the stage scores, the negative one included: 10 + 20 - 2 = 28 over three stages.
  EXPECT_DOUBLE_EQ(a.average(), 28.0 / 3.0);
  const TeamStageHistory& b = *h.team("b");
  EXPECT_EQ(b.stageNumbers, (QList<qint64>{1, 3}));
  EXPECT_EQ(b.scores, (QList<qint64>{12, 28}));  // everything since its last snapshot
  EXPECT_EQ(b.move(), 0);                        // first after both
  EXPECT_EQ(h.team("c")->move(), 0);             // one snapshot only
}

// Stages left are the counted stages less the scored ones, held at zero: 0 - 0, then 2 - 0 = 2,
// and last 1 - 2, which would be -1 and gives 0.
TEST(StandingsHistoryRules, EmptyAndOverfullSeasons) {
  EXPECT_EQ(computeStandingsHistory({}, {}).stagesLeft(), 0);
  const StandingsHistory none = computeStandingsHistory({}, {{"s1", 1, false}, {"s2", 2, false}});
  EXPECT_TRUE(none.teams.isEmpty());
  EXPECT_EQ(none.stagesLeft(), 2);
  // More scored stages than counted ones (a cancelled stage was scored): 0 left.
  const StandingsHistory over =
      computeStandingsHistory({snap("a", "s1", 1, 5), snap("a", "s2", 1, 9)}, {{"s1", 1, true}, {"s2", 2, false}});
  EXPECT_EQ(over.stagesScored(), 2);
  EXPECT_EQ(over.stagesLeft(), 0);
}

TEST(StandingsHistoryRules, RowsReadLenientlyAndOtherSeasonsFallAway) {
  // Two of the four rows survive. A number as id and a bare string drop their rows, whereas a
  // missing stage number only reads as 0. The fraction in 1.9 is cut off, and a cancelled_at time
  // marks the stage as cancelled.
  const QJsonArray stageRows{QJsonObject{{"id", "s1"}, {"stage_number", 1.9}},
                             QJsonObject{{"id", "s2"}, {"cancelled_at", "2026-01-01T00:00:00Z"}},
                             QJsonObject{{"id", 7}}, QJsonValue("junk")};
  const QList<SeasonStageRef> stages = SupabaseStandingsV2Source::stagesFrom(stageRows);
  ASSERT_EQ(stages.size(), 2);
  EXPECT_EQ(stages[0].stageNumber, 1);
  EXPECT_FALSE(stages[0].cancelled);
  EXPECT_EQ(stages[1].stageNumber, 0);
  EXPECT_TRUE(stages[1].cancelled);
  const QJsonArray rows{
      QJsonObject{{"team_id", "a"}, {"after_stage_id", "s1"}, {"position", 2.7}, {"total_points", 10.5}},
      QJsonObject{{"team_id", "a"}, {"after_stage_id", "old-season-stage"}, {"total_points", 99}},
      QJsonObject{{"team_id", "b"}, {"after_stage_id", "s2"}, {"total_points", 1e300}},
      QJsonObject{{"team_id", 3}, {"after_stage_id", "s1"}}};
  // The stage list doubles as the season filter: a snapshot whose stage is not in it is dropped,
  // as is the row whose team id is a number.
  const QList<StandingSnapshotRow> snaps = SupabaseStandingsV2Source::snapshotsFrom(rows, stages);
  ASSERT_EQ(snaps.size(), 2);
  // Positions are cut to whole numbers while points are rounded: 2.7 becomes 2, but 10.5 becomes
  // 11. A total too large for qint64 keeps its row and reads as 0.
  EXPECT_EQ(snaps[0].position, 2);
  EXPECT_EQ(snaps[0].totalPoints, 11);  // half away from zero
  EXPECT_EQ(snaps[1].totalPoints, 0);   // out of range
}

// The stamp joins team:total pairs with commas in row order, so one point more for b is enough to
// change it.
TEST(StandingsHistoryRules, StampFollowsEveryTotal) {
  TeamStandingRow a{.teamId = "a", .totalPoints = 10};
  TeamStandingRow b{.teamId = "b", .totalPoints = 7};
  EXPECT_EQ(standingsStamp({a, b}), QStringLiteral("a:10,b:7"));
  b.totalPoints = 8;
  EXPECT_EQ(standingsStamp({a, b}), QStringLiteral("a:10,b:8"));
  EXPECT_EQ(standingsStamp({}), QString());
}

// The promotion calculator's projections, one line a case.
TEST(PromotionProjection, TableOfCases) {
  // Each entry is id, points now and average per stage. Rivals are projected with their average,
  // the team in question with the score being tried. Over two stages them ends on 110 + 2 * 20 =
  // 150. Over three, a ends on 60 + 45 = 105, b on 55 + 36 = 91 and c on 20 + 15 = 35.
  const QList<ProjectionTeam> two{{"me", 100, 10.0}, {"them", 110, 20.0}};
  const QList<ProjectionTeam> field{{"me", 40, 10.0}, {"a", 60, 15.0}, {"b", 55, 12.0}, {"c", 20, 5.0}};
  // In the first table 25 a stage gives 100 + 50 = 150, a tie that the rival wins, and 26 gives
  // 152. In the second, 17 gives 91 and ties b, 18 gives 94, 21 gives 103, still under a's 105,
  // and 22 gives 106.
  const struct {
    const char* what;
    const QList<ProjectionTeam>* table;
    qint64 perStage;
    int stagesLeft;
    int place;
  } finishes[] = {
      {"tie goes to the other team", &two, 25, 2, 2},
      {"one more passes them", &two, 26, 2, 1},
      {"no stages left keeps today's order", &two, 500, 0, 2},
      {"zero a stage", &field, 0, 3, 3},
      {"ties b at 91: the tie goes to b", &field, 17, 3, 3},
      {"passes b, short of a (105)", &field, 18, 3, 2},
      {"one short of a", &field, 21, 3, 2},
      {"passes everyone", &field, 22, 3, 1},
  };
  for (const auto& c : finishes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(projectFinish(*c.table, QStringLiteral("me"), c.perStage, c.stagesLeft), c.place);
  }

  // The answer is the smallest score per stage that reaches the target place: 0 when the place is
  // held without scoring, and no value when no stages are left, the target is 0 or more than 1000
  // would be needed. Since a tie goes to the rival, the answer is one past the tying score: 25
  // ties in the first table, so 26 is needed.
  const struct {
    const char* what;
    const QList<ProjectionTeam>* table;
    int stagesLeft;
    int target;
    std::optional<qint64> needed;
  } reaches[] = {
      {"first place needs 26", &two, 2, 1, 26},
      {"second place needs nothing", &two, 2, 2, 0},
      {"no stages left", &two, 0, 1, std::nullopt},
      {"no target", &two, 2, 0, std::nullopt},
      {"third of four", &field, 3, 3, 0},
      {"second of four", &field, 3, 2, 18},
      {"out of reach within 1000", new QList<ProjectionTeam>{{"me", 0, 0}, {"x", 5000, 0}}, 1, 1, std::nullopt},
  };
  for (const auto& c : reaches) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pointsToReach(*c.table, QStringLiteral("me"), c.stagesLeft, c.target), c.needed);
  }
  // Only the last case allocates its table; the others point at the locals above. The index has to
  // follow that case when cases are added or moved.
  delete reaches[6].table;

  // The ends are multiples of ten here, with room above the best score of 41, and a negative score
  // does not pull the low end below 0.
  EXPECT_EQ(projectionBand({23, 41, 30}), (std::pair<qint64, qint64>{10, 60}));
  EXPECT_EQ(projectionBand({0, 0}), (std::pair<qint64, qint64>{0, 50}));
  EXPECT_EQ(projectionBand({-4}), (std::pair<qint64, qint64>{0, 100}));

  EXPECT_EQ(stagesLeftText(-1), QStringLiteral("season raced"));
  EXPECT_EQ(stagesLeftText(0), QStringLiteral("season raced"));
  EXPECT_EQ(stagesLeftText(1), QStringLiteral("1 stage left"));
  EXPECT_EQ(stagesLeftText(3), QStringLiteral("3 stages left"));

  // Ranges from 20 to 30 with two stages left against a 150 projection: up to 25 second, 26 on first.
  EXPECT_EQ(projectionRanges(two, QStringLiteral("me"), 2, 30, 20),
            (QList<ProjectionRange>{{20, 25, 2}, {26, std::nullopt, 1}}));
  // One place over the whole band: a single open range.
  EXPECT_EQ(projectionRanges(two, QStringLiteral("me"), 2, 10, 0), (QList<ProjectionRange>{{0, std::nullopt, 2}}));
  // A band up to a stage score of 10^12 from the backend: the same runs, found without walking every score.
  EXPECT_EQ(projectionRanges(field, QStringLiteral("me"), 3, 1'000'000'000'000, 0),
            (QList<ProjectionRange>{{0, 17, 3}, {18, 21, 2}, {22, std::nullopt, 1}}));
}

// Both 1e300 and the largest qint64 come out as 9999. Without that limit the first could not be
// converted to an integer, and the second would overflow once multiplied by the stages left.
TEST(PromotionProjection, TheCalculatorHoldsOutsideScoresToAStagesMost) {
  PromotionCalculatorInput in;
  in.table = {{"me", 100, 1e300}, {"them", 110, 20.0}};
  in.teamId = QStringLiteral("me");
  in.stagesLeft = 2;
  in.teamCount = 2;
  in.average = 1e300;
  in.best = std::numeric_limits<qint64>::max();
  PromotionCalculator calc(in);
  // The label is read straight after construction, so the constructor itself has to fill it in;
  // the widget is never shown.
  EXPECT_EQ(calc.findChild<QLabel*>(QStringLiteral("calc-facts"))->text(),
            QStringLiteral("Your average 9999 \u00b7 your best 9999 \u00b7 19998 pts at the end"));
}

// Spots and neighbour names are set separately, so a case can offer spots that lead to no
// division.
StandingsV2Data myDivision(qint64 up, qint64 down, bool upName = true, bool downName = true) {
  StandingsV2Data data;
  data.isMyDivision = true;
  DivisionRules rules;
  rules.divisionId = QStringLiteral("d1");
  rules.promotionSpots = up;
  rules.relegationSpots = down;
  if (upName) rules.upName = QStringLiteral("Division 1");
  if (downName) rules.downName = QStringLiteral("Division 3");
  data.rules = rules;
  return data;
}

// Totals fall by ten a place, so t1 has 190 and t12 has 80. With no ties, list order, position and
// points agree for the board sizes used here.
QList<TeamStandingRow> board(int count) {
  QList<TeamStandingRow> rows;
  for (int i = 1; i <= count; ++i)
    rows.append({.teamId = QStringLiteral("t%1").arg(i), .totalPoints = 200 - 10 * i, .position = i});
  return rows;
}

TEST(StandingsTableRules, ZonesLinesAndGaps) {
  // A zone needs both spots and a named division to move to; without the name its count is 0. The
  // lines depend on what is visible: folded, twelve teams show six, so the promotion cut after
  // second is drawn, but the relegation cut after tenth is not. When all four go up there is
  // nobody below the cut, and no line either.
  const struct {
    const char* what;
    int count;
    StandingsV2Data data;
    bool showAll;
    int p, r, shown;
    bool promotionLine, relegationLine;
  } cases[] = {
      {"twelve, folded", 12, myDivision(2, 2), false, 2, 2, 6, true, false},
      {"twelve, open", 12, myDivision(2, 2), true, 2, 2, 12, true, true},
      {"top division: no up name", 8, myDivision(2, 2, false, true), true, 0, 2, 8, false, true},
      {"bottom division: no down name", 8, myDivision(2, 2, true, false), true, 2, 0, 8, true, false},
      {"every team goes up", 4, myDivision(4, 0), true, 4, 0, 4, false, false},
      {"another division: no rules", 8, StandingsV2Data{}, true, 0, 0, 8, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto z = StandingsTableV2::zonesOf(board(c.count), c.data, c.showAll);
    EXPECT_EQ(z.promotion, c.p);
    EXPECT_EQ(z.relegation, c.r);
    EXPECT_EQ(z.shown, c.shown);
    EXPECT_EQ(z.promotionLine, c.promotionLine);
    EXPECT_EQ(z.relegationLine, c.relegationLine);
  }
  // Gaps: the leader, inside the zone, short of the cut, and a team below the
  // cut on more points than it (a tie-break) reads 0 short, not "−-3".
  EXPECT_EQ(StandingsTableV2::gapText(1, 52, 2, 40), QStringLiteral("leader"));
  // The arguments are position, points, promotion spots and the points at the cut. Being in the
  // zone goes by position: second of two spots is in.
  EXPECT_EQ(StandingsTableV2::gapText(2, 40, 2, 40), QStringLiteral("in the zone"));
  EXPECT_EQ(StandingsTableV2::gapText(4, 31, 2, 40), QStringLiteral("\u22129"));
  EXPECT_EQ(StandingsTableV2::gapText(3, 43, 2, 40), QStringLiteral("\u22120"));
}

TEST(StandingsCompareRules, DefaultsPicksAndHeadToHead) {
  const QList<TeamStandingRow> rows = board(4);
  StandingsV2Data data = myDivision(2, 0);
  using Pair = std::pair<QString, QString>;
  // Without picks or a team of the user's own, the first two rows are compared.
  EXPECT_EQ(StandingsCompareSection::resolve(rows, data, std::nullopt, std::nullopt), (Pair{"t1", "t2"}));
  data.myTeamId = QStringLiteral("t3");
  // The user's own team takes the first side. The other side is t2 rather than the leader; with
  // two spots, t2 is both the last team in the zone and the one just above t3.
  EXPECT_EQ(StandingsCompareSection::resolve(rows, data, std::nullopt, std::nullopt), (Pair{"t3", "t2"}));
  data.myTeamId = QStringLiteral("t1");
  EXPECT_EQ(StandingsCompareSection::resolve(rows, data, std::nullopt, std::nullopt), (Pair{"t1", "t2"}));
  // The same team twice: B falls back to the first other team; a team off the board is ignored.
  EXPECT_EQ(StandingsCompareSection::resolve(rows, data, QStringLiteral("t2"), QStringLiteral("t2")),
            (Pair{"t2", "t1"}));
  // The unknown pick counts as no pick, so the user's team t1 fills the first side again.
  EXPECT_EQ(StandingsCompareSection::resolve(rows, data, QStringLiteral("gone"), std::nullopt), (Pair{"t1", "t2"}));
  // A comparison needs two teams, so a board of one does not show the section.
  EXPECT_FALSE(StandingsCompareSection::shows(board(1), data));
  // a wins stage 1, b stage 3, equal on 2; b has no score on 4.
  const StandingsHistory h = computeStandingsHistory(
      {snap("a", "s1", 1, 10), snap("b", "s1", 2, 5), snap("a", "s2", 1, 15), snap("b", "s2", 2, 10),
       snap("a", "s3", 1, 17), snap("b", "s3", 2, 20), snap("a", "s4", 1, 30)},
      {{"s1", 1, false}, {"s2", 2, false}, {"s3", 3, false}, {"s4", 4, false}});
  // Stage scores decide, not totals: a has 10, 5, 2 and 13 against b's 5, 5 and 10. That is one
  // win each, the tie on stage 2 goes to neither, and stage 4 is left out because only a scored
  // there. The points apart are passed in by the caller as the last argument.
  EXPECT_EQ(StandingsCompareSection::headToHead(h, "a", "b", 10),
            QStringLiteral("Head to head: 1–1 in stages · 10 pts apart"));
}

}  // namespace
}  // namespace qor
