// Where a stage stands on its timeline at a given instant, and the header's
// chip and countdown that follow it.
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/views/timeline/stage_timeline.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// A fixed instant in UTC that is passed to each call, so the results depend neither on the
// machine's clock nor on its time zone.
const QDateTime kNow = QDateTime(QDate(2026, 3, 25), QTime(12, 0), Qt::UTC);

// Times are minutes relative to kNow, and negative ones lie in the past: -121 puts the race at
// 09:59. An empty value leaves the date unset, which differs from 0, the instant itself.
Stage stage(StageStatus status, std::optional<qint64> raceInMin, std::optional<qint64> deadlineInMin) {
  Stage s;
  s.id = QStringLiteral("s");
  s.status = status;
  if (raceInMin) s.raceDate = kNow.addSecs(*raceInMin * 60);
  if (deadlineInMin) s.lineupDeadline = kNow.addSecs(*deadlineInMin * 60);
  return s;
}

TEST(StageTimelineTest, MomentAwaitingAndNextEventByTheClock) {
  using M = StageMoment;
  // The rows pin down which fact wins. Results or a completed status beat any date, and an
  // in-progress status beats a date still ahead. A race date or a deadline equal to now already
  // counts as reached. Awaiting results starts after two full hours: -120 minutes is not yet
  // awaiting, -121 is. Pausing keeps the moment but drops the next event.
  const struct {
    const char* name;
    Stage stage;
    bool hasResults;
    bool paused;
    M moment;
    bool awaiting;
    std::optional<QString> next;
    std::optional<qint64> nextInMin;
  } cases[] = {
      {"completed with its date ahead", stage(StageStatus::completed, 600, std::nullopt), false, false, M::results, false,
       std::nullopt, std::nullopt},
      {"results whatever the status", stage(StageStatus::upcoming, -600, std::nullopt), true, false, M::results, false,
       std::nullopt, std::nullopt},
      {"in progress before its date", stage(StageStatus::inProgress, 30, std::nullopt), false, false, M::racing, false,
       std::nullopt, std::nullopt},
      {"upcoming at its date", stage(StageStatus::upcoming, 0, std::nullopt), false, false, M::racing, false,
       std::nullopt, std::nullopt},
      {"deadline passed, race ahead", stage(StageStatus::lineupOpen, 60, -5), false, false, M::locked, false,
       QStringLiteral("Race starts"), 60},
      {"deadline equal to now", stage(StageStatus::lineupOpen, 60, 0), false, false, M::locked, false,
       QStringLiteral("Race starts"), 60},
      {"line-ups open, deadline ahead", stage(StageStatus::lineupOpen, 120, 30), false, false, M::lineupsOpen, false,
       QStringLiteral("Line-ups lock"), 30},
      {"nothing known", stage(StageStatus::upcoming, std::nullopt, std::nullopt), false, false, M::announced, false,
       std::nullopt, std::nullopt},
      {"two hours after the start", stage(StageStatus::upcoming, -120, std::nullopt), false, false, M::racing, false,
       std::nullopt, std::nullopt},
      {"just past two hours", stage(StageStatus::upcoming, -121, std::nullopt), false, false, M::racing, true,
       std::nullopt, std::nullopt},
      {"paused: no next event", stage(StageStatus::lineupOpen, 120, 30), false, true, M::lineupsOpen, false,
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StageTimeline t = stageTimeline(c.stage, c.hasResults, kNow, c.paused);
    EXPECT_EQ(t.moment, c.moment);
    EXPECT_EQ(t.awaitingResults, c.awaiting);
    EXPECT_EQ(t.nextLabel, c.next);
    // Compared first, so an event missing on one side fails here and the guarded block below never
    // reads an empty value.
    EXPECT_EQ(t.nextAt.has_value(), c.nextInMin.has_value());
    if (c.nextInMin && t.nextAt) {
      EXPECT_EQ(*t.nextAt, kNow.addSecs(*c.nextInMin * 60));
    }
  }
}

TEST(StageTimelineTest, ACancelledStageKeepsItsMomentButNothingElse) {
  // Ten hours past its start, the same stage would be awaiting results if it were not cancelled.
  Stage s = stage(StageStatus::upcoming, -600, std::nullopt);
  s.cancelledAt = kNow.addDays(-1);
  const StageTimeline late = stageTimeline(s, false, kNow, false);
  EXPECT_EQ(late.moment, StageMoment::racing);
  EXPECT_FALSE(late.awaitingResults);
  // With these times an uncancelled stage announces "Line-ups lock" in 30 minutes, so the empty
  // label comes from the cancellation.
  Stage ahead = stage(StageStatus::lineupOpen, 120, 30);
  ahead.cancelledAt = kNow;
  EXPECT_FALSE(stageTimeline(ahead, false, kNow, false).nextLabel);
}

TEST(StageTimelineTest, TheRacingMomentReadsRacing) {
  const QStringList labels{stageMomentLabel(StageMoment::announced), stageMomentLabel(StageMoment::lineupsOpen),
                           stageMomentLabel(StageMoment::locked), stageMomentLabel(StageMoment::racing),
                           stageMomentLabel(StageMoment::results)};
  EXPECT_EQ(labels, QStringList({"Announced", "Line-ups open", "Locked", "Racing", "Results"}));
}

// Parts are cut off, not rounded: 119 s is still "in 1 min", and 93540 s, which is 1 d 1 h 59 min,
// reads "in 1 d 1 h" because minutes are dropped once days are shown. Parts that are zero are left
// out, so 7200 s is "in 2 h". Less than a minute ahead, or a time already past, reads "now".
TEST(StageTimelineTest, CountdownLabels) {
  const struct {
    qint64 secs;
    const char* label;
  } cases[] = {{59, "now"},        {119, "in 1 min"},           {7200, "in 2 h"},  {5400, "in 1 h 30 min"},
               {86340, "in 23 h 59 min"}, {86400, "in 1 d"}, {93540, "in 1 d 1 h"}, {172800, "in 2 d"},
               {-600, "now"}};
  for (const auto& c : cases) EXPECT_EQ(countdownLabel(kNow.addSecs(c.secs), kNow), c.label) << c.secs;
}

}  // namespace
}  // namespace qor
