/*
 * Checks the rules behind the league home as plain functions, with no window or backend: which
 * stage is next, when a read is needed, zones and status in the table, stories, podium, countdown
 * texts and headlines. Small builders make a season, a table, division rules and a stage's
 * results, and the tests change copies of these to reach the edge cases. Many expected texts carry
 * numbers from the builders, so a change to the points formula or to a result row reaches several
 * tests. The last test swaps the shared preference store and has to put it back.
 */
#include "app/core/stages/stage_results_view.h"
#include "app/core/standings/stage_podium.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/home/models/league_countdown_texts.h"
#include "app/features/home/models/league_home_stages.h"
#include "app/features/home/models/league_press_headline.h"
#include "app/features/home/models/league_stories.h"
#include "app/features/home/models/league_table_rows.h"
#include "app/features/home/services/league_podium_seen.h"
#include "app/features/home/views/rl_zone_color.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/qt_printers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Ids run from s1 to s<total> in racing order, so with 2 of 5 completed the last stage raced is s2
// and the following one is s3. isEmpty is cleared by hand so that this counts as a season that was
// read.
SeasonProgress season(int total, int completed) {
  SeasonProgress p;
  p.title = QStringLiteral("Spring");
  p.totalStages = total;
  p.completedCount = completed;
  p.isEmpty = false;
  for (int i = 1; i <= total; ++i) p.stageIds << QStringLiteral("s%1").arg(i);
  return p;
}

// Name, world and distance stay unset; a test fills in what it checks.
Stage stage(const QString& id, qint64 number) {
  Stage s;
  s.id = id;
  s.stageNumber = number;
  return s;
}

TEST(LeagueHomeStages, NextAndLastFollowTheSeasonAndTheBoard) {
  EXPECT_EQ(leagueStageIds(SeasonProgress::empty(), std::nullopt).next, std::nullopt);
  const LeagueStageIds start = leagueStageIds(season(5, 0), std::nullopt);
  EXPECT_EQ(start.next, QStringLiteral("s1"));
  EXPECT_EQ(start.last, std::nullopt);
  // With 5 of 5 raced there is no stage after s5, so next is empty while last is the final one.
  const LeagueStageIds done = leagueStageIds(season(5, 5), std::nullopt);
  EXPECT_EQ(done.next, std::nullopt);
  EXPECT_EQ(done.last, QStringLiteral("s5"));
  HomeBoardModel board;
  board.nextStage = BoardStage{.stageId = QStringLiteral("board-next")};
  // The board's next stage wins over the season's own count, which would give s3 after two stages.
  // The last stage still comes from the season, as the check below shows.
  EXPECT_EQ(leagueStageIds(season(5, 2), board).next, QStringLiteral("board-next"));
  EXPECT_EQ(leagueStageIds(season(5, 2), board).last, QStringLiteral("s2"));
}

TEST(LeagueHomeStages, AHeldStageIsKeptFetchedOrDroppedOnceTheSeasonNamesNone) {
  const std::optional<Stage> held = stage(QStringLiteral("s10"), 10);
  // An id that isn't the held stage's leads to a fetch. Without an id, the held stage is dropped
  // only once the season is known; with nothing held there is nothing to drop, so the step is
  // keep.
  const struct {
    std::optional<QString> id;
    std::optional<Stage> held;
    bool seasonKnown;
    HeldStageStep expected;
  } cases[] = {
      {QStringLiteral("s10"), held, true, HeldStageStep::keep},   // the same stage: not read again
      {QStringLiteral("s11"), held, true, HeldStageStep::fetch},  // another stage
      {QStringLiteral("s1"), std::nullopt, false, HeldStageStep::fetch},
      {std::nullopt, held, false, HeldStageStep::keep},  // no season read yet: nothing is known
      {std::nullopt, held, true, HeldStageStep::drop},   // after the season's last stage: no "Next: Stage 10"
      {std::nullopt, std::nullopt, true, HeldStageStep::keep},
  };
  for (const auto& c : cases)
    EXPECT_EQ(heldStageStep(c.id, c.held, c.seasonKnown), c.expected) << c.id.value_or("-").toStdString();
}

TEST(LeagueHomeStages, ResultsLoadOncePerStageAndDivision) {
  // The key joins stage and division, so the same stage in another division counts as a separate
  // load. Without a division there is no key.
  EXPECT_EQ(leagueResultsKey(QStringLiteral("s3"), QStringLiteral("d1")), QStringLiteral("s3/d1"));
  EXPECT_EQ(leagueResultsKey(QStringLiteral("s3"), std::nullopt), std::nullopt);
  const QString key = QStringLiteral("s3/d1");
  StageResultsView empty;
  StageResultsView full;
  full.results.append(StageResult{});
  // The first two arguments are the key wanted and the key already being loaded; when they are
  // equal, no second request starts. Then come the results held, the stage they belong to and the
  // stage wanted.
  EXPECT_FALSE(leagueResultsNeeded(key, key, std::nullopt, std::nullopt, "s3"));  // loading already
  EXPECT_TRUE(leagueResultsNeeded(key, std::nullopt, std::nullopt, std::nullopt, "s3"));
  // Results with rows for the wanted stage are enough, even though no load is running.
  EXPECT_FALSE(leagueResultsNeeded(key, std::nullopt, full, QStringLiteral("s3"), "s3"));
  EXPECT_TRUE(leagueResultsNeeded(key, std::nullopt, empty, QStringLiteral("s3"), "s3"));  // empty: again
  EXPECT_TRUE(leagueResultsNeeded(key, std::nullopt, full, QStringLiteral("s2"), "s3"));   // another stage
}

// Team i stands at place i with 100 − 6i points: Team 1 has 94, Team 2 has 88, Team 5 has 70 and
// Team 6 has 64. The expected texts below rest on these numbers.
StandingsLatest table(int teams, const QString& division = QStringLiteral("d1")) {
  StandingsLatest s;
  s.divisionId = division;
  s.divisions = {SeasonDivision{division, QStringLiteral("Division 2"), 2}};
  for (int i = 1; i <= teams; ++i)
    s.teams.append(TeamStandingRow{QStringLiteral("t%1").arg(i), QStringLiteral("Team %1").arg(i), 100 - 6 * i, i, division});
  return s;
}

// Passing false leaves a division's name unset, and the zone on that side then disappears whatever
// the number of spots. A teams value of 0 makes the number of rows stand in for the size of the
// field.
DivisionRules rules(qint64 up, qint64 down, qint64 teams, bool upName = true, bool downName = true,
                    const QString& division = QStringLiteral("d1")) {
  DivisionRules r;
  r.divisionId = division;
  r.promotionSpots = up;
  r.relegationSpots = down;
  r.teams = teams;
  if (upName) r.upName = QStringLiteral("Division 1");
  if (downName) r.downName = QStringLiteral("Division 3");
  return r;
}

// One zone rule for the TV table and the team report card.
TEST(LeagueTableRows, ZonesFollowTheOneRule) {
  const QColor up = QorColors::success();
  const QColor down = QorColors::error();
  using Z = std::optional<QColor>;
  const Z none = std::nullopt;
  // The lower zone starts at field − spots + 1. Ten teams with three down give 8, so places 8 to
  // 10 are marked. With two down in a field of twelve it starts at 11, below the five rows shown,
  // so no row is marked. Rules for another division mark nothing.
  const struct {
    const char* name;
    int rows;
    DivisionRules rules;
    QList<Z> expected;  // by position 1..rows
  } cases[] = {
      {"10 teams, 2 up, 3 down", 10, rules(2, 3, 10), {up, up, none, none, none, none, none, down, down, down}},
      {"field from the rows", 5, rules(1, 1, 0), {up, none, none, none, down}},
      {"field from the rules, more than shown", 5, rules(1, 2, 12), {up, none, none, none, none}},
      {"no up name", 4, rules(2, 1, 4, false), {none, none, none, down}},
      {"no down name", 4, rules(2, 1, 4, true, false), {up, up, none, none}},
      {"another division's rules", 4, rules(2, 1, 4, true, true, "d9"), {none, none, none, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = leagueTableRows(table(c.rows), {}, std::nullopt, c.rules);
    // Asserted because the loop reads the expected list by the row's index.
    ASSERT_EQ(rows.size(), c.expected.size());
    for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].zone, c.expected[i]) << "position " << i + 1;
  }
  // Place 0 (a team without a place yet) is in no zone, even with every place promoted.
  StandingsLatest zero = table(3);
  zero.teams[2].position = 0;
  const auto rows = leagueTableRows(zero, {}, std::nullopt, rules(3, 3, 3));
  EXPECT_EQ(rows[2].zone, none);
  // The move has to agree with the zone. A bare "place ≤ 3" would let 0 through as promoted, so
  // the place needs a lower bound of 1 too. In the next two checks, 10 lies beyond 10 − 3 = 7 and
  // goes down, and 2 is within the two spots and goes up.
  EXPECT_EQ(rlDivisionMove(0, rlZonesOf(rules(3, 3, 3), 3)), DivisionMove::stay);
  EXPECT_EQ(rlDivisionMove(10, rlZonesOf(rules(2, 3, 10), 10)), DivisionMove::down);
  EXPECT_EQ(rlDivisionMove(2, rlZonesOf(rules(2, 3, 10), 10)), DivisionMove::up);
  EXPECT_EQ(divisionMoveText(DivisionMove::stay), QStringLiteral("DivisionMove.stay"));
}

TEST(LeagueTableRows, MineAndMovesComeFromTheTeamAndTheLastStage) {
  // Moves are looked up by team id. A team that isn't in the map has no move at all, which is
  // different from a move of 0.
  const auto rows = leagueTableRows(table(3), {{QStringLiteral("t2"), 2}}, QStringLiteral("t2"), std::nullopt);
  EXPECT_FALSE(rows[0].mine);
  EXPECT_TRUE(rows[1].mine);
  EXPECT_EQ(rows[1].move, 2);
  EXPECT_EQ(rows[0].move, std::nullopt);
}

TEST(LeagueTableRows, TheStatusLineSaysWhereTheTeamStands) {
  StandingsLatest s = table(10);
  // With two promotion spots the gap is measured to 2nd place: 52 − 40 = 12. The table's own
  // points, 88 and 64, would have given 24.
  s.teams[5].totalPoints = 40;  // 6th
  s.teams[1].totalPoints = 52;  // 2nd
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t6"), rules(2, 3, 10)), QStringLiteral("You're 6th · 12 pts off promotion"));
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t2"), rules(2, 3, 10)), QStringLiteral("You're 2nd · in the promotion zone"));
  // First place gets its own wording with the division's name, even when there are no rules.
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t1"), std::nullopt), QStringLiteral("You lead Division 2"));
  // A team that isn't in the table gets a line about the leader instead, with 100 − 6 = 94 points.
  EXPECT_EQ(standingsStatus(s, QStringLiteral("nobody"), std::nullopt), QStringLiteral("Team 1 lead · 94 pts"));
  // Rules of another division, or without an up name, give the gap to the team above.
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t6"), rules(2, 3, 10, true, true, "d9")),
            QStringLiteral("You're 6th · 30 pts behind 5th"));
  // Team 5 keeps the table's 70 points, so the gap to the place above is 70 − 40 = 30.
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t6"), rules(2, 3, 10, false)), QStringLiteral("You're 6th · 30 pts behind 5th"));
  // Two teams now share 4th and nobody holds 5th, so there is no team to measure against and the
  // text ends after the place.
  s.teams[4].position = 4;  // nobody at 5th
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t6"), std::nullopt), QStringLiteral("You're 6th"));
  // Without a division entry there is no name to add, so the sentence stops after the verb.
  s.divisions.clear();
  EXPECT_EQ(standingsStatus(s, QStringLiteral("t1"), std::nullopt), QStringLiteral("You lead"));
  LeagueSeason final;
  final.name = QStringLiteral("Spring");
  // Once the standings are final, the subtitle names the season and leaves out the team's own
  // status, although t6 is in the table.
  final.isFinalStandings = true;
  s.season = final;
  EXPECT_EQ(standingsSubtitle(s, QStringLiteral("t6"), std::nullopt), QStringLiteral("Spring · final standings"));
}

// Six finishers with deliberate gaps: r3 has a team id but no team name, r5 has no points, r7 has
// no team and nobody is 6th. Team 1's 70 points are r1's 40 plus r4's 30. The last number in a
// team row is the places gained: 0 for Team 1, 2 for Team 3 and −2 for Team 2.
StageResultsView results() {
  StageResultsView v;
  v.results = {
      {"r1", "Ana", QStringLiteral("t1"), QStringLiteral("Team 1"), 1, 40, 600000},
      {"r2", "Bo", QStringLiteral("t2"), QStringLiteral("Team 2"), 2, 37, 600000},
      {"r3", "Cy", QStringLiteral("t3"), std::nullopt, 3, 35, 601500},
      {"r4", "Di", QStringLiteral("t1"), QStringLiteral("Team 1"), 4, 30, 600000},
      {"r5", "Ed", QStringLiteral("t2"), QStringLiteral("Team 2"), 5, std::nullopt, 662000},
      {"r7", "Fi", std::nullopt, std::nullopt, 7, 10, 700000},
  };
  v.jerseys = {{"yellow", "Ana", std::nullopt}, {"red", "Cy", std::nullopt}};
  v.teamTable = {{"t1", "Team 1", 70, 1, 180, 0}, {"t3", "Team 3", 35, 2, 160, 2}, {"t2", "Team 2", 37, 3, 150, -2}};
  return v;
}

TEST(LeagueStories, TellTheResultTheTableTheJerseysAndTheMove) {
  // The user's team is t2. It is 2nd in table(3) but 3rd in the results' team table, and the move
  // story expects 3rd, so the place comes from the results. The order of the stories is part of
  // the check.
  const auto stories = leagueStories(QStringLiteral("t2"), stage("s4", 4), table(3), results());
  const QList<LeagueStory> expected = {
      {"Result", "Ana wins Stage 4 for Team 1"},
      {"Table", "Team 1 stay top after Stage 4 · 94 pts"},
      {"Jersey", "Ana leads the GC"},
      {"Jersey", "Cy leads the mountains"},
      {"Move", "Team 2 drop to 3rd after Stage 4"},
  };
  EXPECT_EQ(stories, expected);
  // Without the user's team, the best climber when it gained a place.
  EXPECT_EQ(leagueStories(QStringLiteral("none"), stage("s4", 4), std::nullopt, results()).last(),
            (LeagueStory{"Move", "Team 3 climb to 2nd after Stage 4"}));
  // Standings alone: the table story without a stage.
  EXPECT_EQ(leagueStories(std::nullopt, std::nullopt, table(2), std::nullopt),
            (QList<LeagueStory>{{"Table", "Team 1 lead · 94 pts"}}));
  // With nothing loaded the list is empty; no placeholder story is made up.
  EXPECT_TRUE(leagueStories(std::nullopt, std::nullopt, std::nullopt, std::nullopt).isEmpty());
}

TEST(LeagueStories, PlacesFourToSixWithTheirGaps) {
  const StageResultsView v = results();
  const auto rows = leagueRestRows(v);
  // Places 4 to 6 are wanted, but nobody is 6th, so two rows remain; the rider in 7th doesn't move
  // up to fill the gap.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(leagueRestGap(rows[0], v), QStringLiteral("—"));  // the winner's time
  // 662000 − 600000 = 62000 ms, which reads as 1 minute and 2 seconds.
  EXPECT_EQ(leagueRestGap(rows[1], v), QStringLiteral("+1:02"));
  StageResultsView noWinnerTime = v;
  // Without the winner's time there is nothing to subtract from, so the gap becomes a dash and not
  // the rider's own full time.
  noWinnerTime.results[0].finishTimeMs.reset();
  EXPECT_EQ(leagueRestGap(rows[1], noWinnerTime), QStringLiteral("—"));
}

TEST(StagePodium, NeedsTheFirstThreePlacesWithTeams) {
  const StageResultsView v = results();
  const auto podium = stagePodiumOf(v.results, true, v.jerseys);
  ASSERT_TRUE(podium.has_value());
  EXPECT_EQ(podium->places[0].riderName, QStringLiteral("Ana"));
  // Third place has a team id but no team name, so the general word "Team" fills in and the podium
  // still stands.
  EXPECT_EQ(podium->places[2].teamName, QStringLiteral("Team"));
  ASSERT_EQ(podium->jerseys.size(), 2);
  EXPECT_EQ(podium->jerseys[1].label, QStringLiteral("Mountains"));
  QList<StageResult> noThird = v.results;
  // Here the id itself is missing. That takes away the whole podium, not just the third step.
  noThird[2].teamId.reset();
  EXPECT_EQ(stagePodiumOf(noThird, true, {}), std::nullopt);
}

TEST(StageResults, TheTeamTableGainsAgainstTheLatestEarlierStage) {
  const StandingsSnapshot current{{"a", {QStringLiteral("A"), 1, 99}}, {"b", {QStringLiteral("B"), 2, 98}},
                                  {"c", {QStringLiteral("C"), 3, 97}}};
  // In the earlier snapshot A and B share 2nd. A moving to 1st gains 2 − 1 = 1, while B stays 2nd
  // and gains 0.
  const StandingsSnapshot previous{{"a", {QStringLiteral("A"), 2, 98}}, {"b", {QStringLiteral("B"), 2, 98}}};
  // The one result passed in belongs to team a, which is where its 12 stage points come from.
  const auto out = teamStageTable(current, previous, 8, false, {{"r", "R", QStringLiteral("a"), {}, 1, 12, {}}});
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out[0].teamId, QStringLiteral("a"));
  EXPECT_EQ(out[0].placesGained, 1);
  EXPECT_EQ(out[0].stagePoints, 12);
  EXPECT_EQ(out[1].placesGained, 0);
  EXPECT_EQ(out[2].placesGained, std::nullopt);  // no earlier place
}

TEST(LeagueCountdown, TextsFromTheRecordThenTheBoard) {
  EXPECT_EQ(rlWhen(QDateTime(QDate(2026, 1, 6), QTime(19, 5))), QStringLiteral("Tue 6 Jan · 19:05"));
  Stage record = stage("s4", 4);
  record.name = QStringLiteral("Alpe");
  record.distanceKm = 42;
  record.world = QStringLiteral("Watopia");
  BoardStage board;
  board.stageId = QStringLiteral("s4");
  board.routeName = QStringLiteral("Road to Sky");
  board.raceDate = QDateTime(QDate(2026, 1, 6), QTime(19, 5));
  const LeagueNextStage next = LeagueNextStage::of(record, board);
  EXPECT_EQ(leagueCountdownTitle(season(5, 3), next), QStringLiteral("Next: Stage 4 · Alpe"));
  // Date and route come from the board, world and distance from the stage's record. The distance
  // is given one decimal, so 42 reads as 42.0.
  EXPECT_EQ(leagueCountdownDetails(next), QStringLiteral("Tue 6 Jan · 19:05 · Watopia · 42.0 km · Road to Sky"));
  // From here on there is no next stage, so the title describes the state of the season: paused,
  // complete or nothing scheduled.
  SeasonProgress paused = season(5, 3);
  paused.isPaused = true;
  EXPECT_EQ(leagueCountdownTitle(paused, {}), QStringLiteral("The season is paused"));
  SeasonProgress complete = season(5, 5);
  // The season builder doesn't set a phase, so the completed one is set here as well as the full
  // count of stages.
  complete.phase = LeagueSeasonPhase::completed;
  EXPECT_EQ(leagueCountdownTitle(complete, {}), QStringLiteral("Spring is complete"));
  EXPECT_EQ(leagueCountdownTitle(SeasonProgress::empty(), {}), QStringLiteral("No stage scheduled yet"));
  EXPECT_EQ(leagueCountdownEyebrow(SeasonProgress::empty(), true), QStringLiteral("Qorvane Dizuro · League"));
  EXPECT_EQ(leagueCountdownEyebrow(season(5, 0), false), QStringLiteral("League · Spring"));
}

TEST(PressHeadline, EveryForm) {
  const std::optional<QString> none;
  // A smaller place is better, so going from 6 to 4 climbs and from 2 to 4 slips; without an
  // earlier place the wording is neutral. A headline needs a place of at least 1, a team name that
  // isn't blank, and either a completed stage or a finished season. The first row also covers the
  // singular "pt".
  const struct {
    bool final;
    std::optional<qint64> place;
    qint64 points;
    std::optional<qint64> before;
    qint64 completed;
    const char* team;
    std::optional<QString> expected;
  } cases[] = {
      {false, 1, 1, std::nullopt, 3, "Flyers", QStringLiteral("Flyers lead the division after stage 3 · 1 pt")},
      {false, 1, 9, 2, 3, "Flyers", QStringLiteral("Flyers take the lead after stage 3 · 9 pts")},
      {false, 1, 9, 1, 3, "Flyers", QStringLiteral("Flyers stay top after stage 3 · 9 pts")},
      {false, 4, 9, 6, 3, "Flyers", QStringLiteral("Flyers climb to 4th after stage 3 · 9 pts")},
      {false, 4, 9, 2, 3, "Flyers", QStringLiteral("Flyers slip to 4th after stage 3 · 9 pts")},
      {false, 4, 9, 4, 3, "Flyers", QStringLiteral("Flyers hold 4th after stage 3 · 9 pts")},
      {false, 4, 9, std::nullopt, 3, "Flyers", QStringLiteral("Flyers are 4th after stage 3 · 9 pts")},
      {true, 2, 9, 4, 0, "Flyers", QStringLiteral("Flyers finish Spring in 2nd · 9 pts")},
      {false, 2, 9, 4, 0, "Flyers", none},
      {false, 0, 9, 4, 3, "Flyers", none},
      {false, std::nullopt, 9, 4, 3, "Flyers", none},
      {false, 2, 9, 4, 3, "  ", none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pressHeadline(c.final, c.place, c.points, c.before, QStringLiteral("Spring"), c.completed,
                            QString::fromLatin1(c.team)),
              c.expected);
  // Without a season name the sentence falls back to "the season".
  EXPECT_EQ(pressHeadline(true, 1, 2, std::nullopt, std::nullopt, 0, QStringLiteral("F")),
            QStringLiteral("F finish the season in 1st · 2 pts"));
}

TEST(LeaguePodiumSeen, RemembersTwentyOneStagesTheNewestLast) {
  MemoryPrefs store;
  setPrefsForTesting(&store);
  // The call both asks and records: the first answers false and stores the id, so the same
  // question answers true on the next line.
  EXPECT_FALSE(leaguePodiumSeen(QStringLiteral("s1")));
  EXPECT_TRUE(leaguePodiumSeen(QStringLiteral("s1")));
  QStringList full;
  for (int i = 0; i < 21; ++i) full << QStringLiteral("old%1").arg(i);
  // Written straight to the store, so the list is already at its limit of 21 before the next call
  // adds an id.
  store.setStringList(QStringLiteral("league_home.podium_seen"), full);
  EXPECT_FALSE(leaguePodiumSeen(QStringLiteral("new")));
  const QStringList kept = *store.getStringList(QStringLiteral("league_home.podium_seen"));
  EXPECT_EQ(kept.size(), 21);
  // The length stays at 21: old0 to old19 keep their order, and the new id takes the last slot in
  // place of old20.
  EXPECT_EQ(kept.mid(0, 20), full.mid(0, 20));
  EXPECT_EQ(kept.last(), QStringLiteral("new"));
  // The store is a local object, so the shared pointer to it has to be withdrawn before the test
  // returns.
  setPrefsForTesting(nullptr);
}

}  // namespace
}  // namespace qor
