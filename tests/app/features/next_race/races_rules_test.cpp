// The races overview's rules: a stage's live state, the next stage's
// neighbour the last completed stage, the caption under "ALL STAGES" and
// when the season opener may play.
#include "app/features/next_race/models/races_rules.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Feeds hand-built Stage and LeagueSeason values to the rules in races_rules.h and compares what
// they return, with no window, backend or real clock involved. The stage() and season() helpers
// fill in only the fields these tests pass in or read, and single tests then change one more field
// where they need to. Time is always an argument or a stored date, so kStart, a fixed UTC moment,
// serves as the reference point that the other moments are offset from.
const QDateTime kStart(QDate(2027, 1, 6), QTime(19, 0), Qt::UTC);

// The id comes from the number, so two stages with the same number also share an id unless a test
// changes it. Cancellation is set apart from the status, which lets a stage be both completed and
// cancelled.
Stage stage(qint64 number, StageStatus status, std::optional<QDateTime> date = kStart, bool cancelled = false) {
  Stage s;
  s.id = QStringLiteral("s%1").arg(number);
  s.stageNumber = number;
  s.status = status;
  s.raceDate = date;
  if (cancelled) s.cancelledAt = kStart.addDays(-1);
  return s;
}

TEST(StageRowStateTest, FollowsTheStatusTheClockAndTheCancellation) {
  struct Case {
    const char* what;
    Stage stage;
    QDateTime now;
    std::optional<StageRowState> state;
  };
  // The limit is inclusive: 7200 seconds after the start still counts as racing, 7201 does not. An
  // expected std::nullopt means the row has no live state and shows the stage's type instead.
  const Case cases[] = {
      {"two hours after the start it still races", stage(1, StageStatus::inProgress), kStart.addSecs(7200),
       StageRowState::racing},
      {"one second later it waits for results", stage(1, StageStatus::inProgress), kStart.addSecs(7201),
       StageRowState::resultsPending},
      {"in progress without a date races", stage(1, StageStatus::inProgress, std::nullopt), kStart.addDays(30),
       StageRowState::racing},
      {"cancelled whatever its status", stage(1, StageStatus::completed, kStart, true), kStart,
       StageRowState::cancelled},
      {"cancelled in progress", stage(1, StageStatus::inProgress, kStart, true), kStart.addSecs(9000),
       StageRowState::cancelled},
      {"completed shows its type", stage(1, StageStatus::completed), kStart.addDays(1), std::nullopt},
      {"line-up open shows its type", stage(1, StageStatus::lineupOpen), kStart.addDays(-1), std::nullopt},
      {"upcoming shows its type", stage(1, StageStatus::upcoming), kStart.addDays(-1), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(stageRowState(c.stage, c.now), c.state) << c.what;
  EXPECT_EQ(stageRowStateName(StageRowState::resultsPending), "StageRowState.resultsPending");
}

TEST(RacesDatesTest, ShortDatesAreEnglishWithADashForNone) {
  EXPECT_EQ(fmtDate(QDateTime(QDate(2027, 1, 6), QTime(19, 0))), "Wed 6 Jan");
  EXPECT_EQ(fmtDate(std::nullopt), "\u2014");
}

TEST(LastCompletedStageTest, TakesTheHighestCompletedNumberThatWasNotCalledOff) {
  const Stage firstFive = stage(5, StageStatus::completed);
  // Both stages would be "s5" from the helper, so this one gets its own id; otherwise the test
  // could not tell which of the two was returned.
  Stage secondFive = stage(5, StageStatus::completed);
  secondFive.id = QStringLiteral("other-5");
  const QList<Stage> stages{stage(3, StageStatus::completed), firstFive, secondFive,
                            stage(6, StageStatus::completed, kStart, true), stage(7, StageStatus::upcoming)};
  ASSERT_TRUE(lastCompletedStage(stages));
  EXPECT_EQ(lastCompletedStage(stages)->id, firstFive.id) << "the first of equal numbers; never a cancelled one";
  EXPECT_FALSE(lastCompletedStage({stage(1, StageStatus::upcoming)}));
}

// A season on hold gets both the paused status and the onHold flag, while its phase stays as
// passed, so an in-play season can be paused.
LeagueSeason season(LeagueSeasonPhase phase, bool onHold = false, std::optional<QDateTime> next = std::nullopt) {
  LeagueSeason s;
  s.id = QStringLiteral("season");
  s.name = QStringLiteral("Winter 2027");
  s.status = onHold ? SeasonStatus::paused : SeasonStatus::active;
  s.phase = phase;
  s.onHold = onHold;
  s.nextStageAt = next;
  return s;
}

TEST(SeasonCaptionTest, SaysPausedOrTheFirstRaceBeforeTheLaunch) {
  Stage next = stage(1, StageStatus::upcoming, QDateTime(QDate(2027, 1, 13), QTime(19, 0)));
  EXPECT_FALSE(seasonCaption(std::nullopt, next));
  EXPECT_EQ(*seasonCaption(season(LeagueSeasonPhase::inPlay, true), next),
            "Winter 2027 \u00b7 paused \u2014 race dates move when racing resumes");
  // The title part is taken from leagueSeasonTitle, so these checks pin only what the caption adds
  // after it.
  EXPECT_EQ(*seasonCaption(season(LeagueSeasonPhase::building), next),
            leagueSeasonTitle(season(LeagueSeasonPhase::building)) + " \u00b7 first race Wed 13 Jan")
      << "without the season's own next stage time, the next stage's date";
  // The season's own 8 January wins over the 13 January of the stage passed beside it.
  EXPECT_EQ(*seasonCaption(season(LeagueSeasonPhase::preparing, false, QDateTime(QDate(2027, 1, 8), QTime(19, 0))), next),
            leagueSeasonTitle(season(LeagueSeasonPhase::preparing)) + " \u00b7 first race Fri 8 Jan");
  EXPECT_EQ(*seasonCaption(season(LeagueSeasonPhase::building), std::nullopt),
            leagueSeasonTitle(season(LeagueSeasonPhase::building)));
  EXPECT_EQ(*seasonCaption(season(LeagueSeasonPhase::inPlay), next), leagueSeasonTitle(season(LeagueSeasonPhase::inPlay)));
}

TEST(RacesOpenerTest, PlaysInPlayOrPreparingWithARouteThatIsNotCalledOff) {
  Stage routed = stage(1, StageStatus::upcoming);
  routed.routeId = 12;
  Stage cancelledRoute = routed;
  cancelledRoute.cancelledAt = kStart;
  EXPECT_TRUE(openerAvailable(season(LeagueSeasonPhase::inPlay), {routed}));
  EXPECT_TRUE(openerAvailable(season(LeagueSeasonPhase::preparing), {routed}));
  EXPECT_FALSE(openerAvailable(season(LeagueSeasonPhase::building), {routed}));
  EXPECT_FALSE(openerAvailable(season(LeagueSeasonPhase::inPlay, true), {routed}));
  // One stage has a route but is cancelled, the other is live but has no route, so neither can
  // carry the opener.
  EXPECT_FALSE(openerAvailable(season(LeagueSeasonPhase::inPlay), {cancelledRoute, stage(2, StageStatus::upcoming)}));
  EXPECT_FALSE(openerAvailable(std::nullopt, {routed}));
}

}  // namespace
}  // namespace qor
