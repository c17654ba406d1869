/*
 * Checks how a season and its stages become one SeasonProgress, how that value counts stages and
 * days, and how a refresh publishes it. The value tests hand built seasons and stages straight to
 * progressFor, and the day tests set a virtual clock. The refresh tests script the backend's
 * replies, let the loader read the season through a cache of their own, and then look at the
 * shared notifier. That notifier outlives a single test, so the fixture puts the empty value back
 * first.
 */
#include "app/core/league/league_cache.h"
#include "app/core/league/season_progress_loader.h"

#include "lib/base/log.h"
#include "tests/app/core/league/league_backend_fixture.h"
#include "tests/app/core/league/records/record_test_json.h"

#include <chrono>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::arr;
using test::obj;
using test::ScriptedReply;

// The next stage time and the hold are left at their defaults; a test that needs them sets them
// itself.
LeagueSeason seasonIn(LeagueSeasonPhase phase) {
  LeagueSeason s;
  s.id = QStringLiteral("s1");
  s.name = QStringLiteral("Spring");
  s.phase = phase;
  return s;
}

// Stages are completed from the front, one a day from 1 March: stages(5, 2) gives st1 and st2
// completed and st3 to st5 upcoming, the last on 5 March. The index becomes the day of the month,
// so total must not go above 31.
QList<LeagueStage> stages(int total, int completed) {
  QList<LeagueStage> out;
  for (int i = 0; i < total; ++i) {
    LeagueStage s;
    s.id = QStringLiteral("st%1").arg(i + 1);
    s.stageNumber = i + 1;
    s.raceDate = QDateTime(QDate(2026, 3, 1 + i), QTime(19, 0), Qt::UTC);
    s.status = i < completed ? QStringLiteral("completed") : QStringLiteral("upcoming");
    out.append(s);
  }
  return out;
}

struct CurrentStageCase {
  LeagueSeasonPhase phase;
  int total;
  int completed;
  int current;
  int completedStages;
};

class CurrentStageTest : public ::testing::TestWithParam<CurrentStageCase> {};

TEST_P(CurrentStageTest, CountsFromTheCompletedStages) {
  const auto& c = GetParam();
  const SeasonProgress p = SeasonProgressLoader::progressFor(seasonIn(c.phase), stages(c.total, c.completed));
  EXPECT_EQ(p.currentStage, c.current);
  EXPECT_EQ(p.totalStages, c.total);
  EXPECT_EQ(p.completedStages(), c.completedStages);
  // This holds for the row without stages too: a season that exists is not the empty value.
  EXPECT_FALSE(p.isEmpty);
}

// In play, the current stage is one past the completed ones, at most the total and at least 1: 3
// of 10 gives 4, 10 of 10 stays at 10, and 0 of 0 gives 1. A completed season stands at its last
// stage. Building and preparing give 0, and the building row shows that the completed count, 2, is
// kept apart from the current stage.
INSTANTIATE_TEST_SUITE_P(Table, CurrentStageTest,
                         ::testing::Values(CurrentStageCase{LeagueSeasonPhase::inPlay, 10, 3, 4, 3},
                                           CurrentStageCase{LeagueSeasonPhase::inPlay, 10, 10, 10, 10},
                                           CurrentStageCase{LeagueSeasonPhase::inPlay, 0, 0, 1, 0},
                                           CurrentStageCase{LeagueSeasonPhase::completed, 4, 4, 4, 4},
                                           CurrentStageCase{LeagueSeasonPhase::building, 10, 2, 0, 2},
                                           CurrentStageCase{LeagueSeasonPhase::preparing, 5, 0, 0, 0}));

TEST(SeasonProgressValue, TheNextStageFollowsTheSeasonThenTheFirstOpenStage) {
  auto season = seasonIn(LeagueSeasonPhase::inPlay);
  const auto list = stages(5, 2);
  // The season has no time of its own yet, so the first stage that is not completed supplies it:
  // list[2], on 3 March.
  EXPECT_EQ(SeasonProgressLoader::progressFor(season, list).nextStageAt, list[2].raceDate);
  // The season's own time wins although 1 April is later than the open stage on 3 March.
  season.nextStageAt = QDateTime(QDate(2026, 4, 1), QTime(18, 0), Qt::UTC);
  EXPECT_EQ(SeasonProgressLoader::progressFor(season, list).nextStageAt, season.nextStageAt);
  // A hold hides the next stage even though the season still carries a time for it.
  season.onHold = true;
  const SeasonProgress held = SeasonProgressLoader::progressFor(season, list);
  EXPECT_FALSE(held.nextStageAt);
  EXPECT_TRUE(held.isPaused);
  EXPECT_FALSE(SeasonProgressLoader::progressFor(seasonIn(LeagueSeasonPhase::inPlay), stages(3, 3)).nextStageAt);
  // Two stages are still open here, but a completed season has no next one.
  EXPECT_FALSE(SeasonProgressLoader::progressFor(seasonIn(LeagueSeasonPhase::completed), stages(3, 1)).nextStageAt);
}

TEST(SeasonProgressValue, CarriesTitleIdsAndPhase) {
  const SeasonProgress p = SeasonProgressLoader::progressFor(seasonIn(LeagueSeasonPhase::inPlay), stages(3, 1));
  EXPECT_EQ(p.title, "Spring");
  EXPECT_EQ(p.stageIds, (QStringList{"st1", "st2", "st3"}));
  EXPECT_EQ(p.completedCount, 1);
  EXPECT_EQ(p.phase, LeagueSeasonPhase::inPlay);
}

TEST(SeasonProgressValue, TheEmptyValue) {
  const SeasonProgress e = SeasonProgress::empty();
  EXPECT_EQ(e.title, "No active season");
  EXPECT_TRUE(e.isEmpty);
  EXPECT_EQ(e.completedStages(), 0);
  // With no next stage the answer is -1, which is also the answer for a stage that was yesterday.
  // A caller that must tell them apart has to look at nextStageAt.
  EXPECT_EQ(e.daysUntilNextStage(), -1);
  EXPECT_FALSE(e.phase);
  EXPECT_FALSE(e.completedCount);
}

// Without a count, the stages before the current one are taken as completed, kept between 0 and
// the total: 4 gives 3, 9 gives 8 and is cut to 5, and 0 gives -1 and is raised to 0.
TEST(SeasonProgressValue, CompletedStagesWithoutACountComeFromTheCurrentStage) {
  SeasonProgress p;
  p.totalStages = 5;
  p.currentStage = 4;
  EXPECT_EQ(p.completedStages(), 3);
  p.currentStage = 9;
  EXPECT_EQ(p.completedStages(), 5);
  p.currentStage = 0;
  EXPECT_EQ(p.completedStages(), 0);
}

// The clock's local day against the stage's local day (tests run in UTC).
struct DaysUntilCase {
  const char* now;
  const char* stage;
  int days;
};

// WithParamInterface adds the parameter to a fixture that already has the test base; TestWithParam
// would bring in a second one.
class DaysUntilTest : public test::VirtualTimeTest, public ::testing::WithParamInterface<DaysUntilCase> {};

TEST_P(DaysUntilTest, CountsLocalCalendarDays) {
  // daysUntilNextStage takes no time as an argument and reads the present from the clock, so the
  // clock is set first.
  clock.setNow(fromDateTime(QDateTime::fromString(QString::fromLatin1(GetParam().now), Qt::ISODate)));
  SeasonProgress p;
  p.nextStageAt = QDateTime::fromString(QString::fromLatin1(GetParam().stage), Qt::ISODate);
  EXPECT_EQ(p.daysUntilNextStage(), GetParam().days) << GetParam().now << " -> " << GetParam().stage;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DaysUntilTest,
    ::testing::Values(DaysUntilCase{"2026-03-10T23:00:00Z", "2026-03-11T01:00:00Z", 1},  // two hours, but tomorrow
                      DaysUntilCase{"2026-03-10T01:00:00Z", "2026-03-10T23:00:00Z", 0},  // later today
                      DaysUntilCase{"2026-03-10T20:00:00Z", "2026-03-10T08:00:00Z", 0},  // earlier today
                      DaysUntilCase{"2026-03-10T00:30:00Z", "2026-03-11T23:30:00Z", 1},  // 47 h, still tomorrow
                      DaysUntilCase{"2026-03-10T08:00:00Z", "2026-03-12T07:00:00Z", 2},
                      DaysUntilCase{"2026-03-10T00:10:00Z", "2026-03-09T23:50:00Z", -1},  // twenty minutes, yesterday
                      DaysUntilCase{"2026-03-10T12:00:00Z", "2026-03-07T12:00:00Z", -3}));

// The refresh reads the season through the league cache: each test gets a fresh one.
class SeasonProgressRefreshTest : public test::LeagueBackendTest {
 protected:
  void SetUp() override {
    LeagueBackendTest::SetUp();
    cache = std::make_unique<LeagueCache>();
    LeagueCache::setInstanceForTesting(cache.get());
    seasonProgressNotifier().setValue(SeasonProgress::empty());
  }
  void TearDown() override {
    // The shared pointer is cleared before the cache is destroyed, so that nothing can reach a
    // cache that is gone.
    LeagueCache::setInstanceForTesting(nullptr);
    cache.reset();
    LeagueBackendTest::TearDown();
  }
  std::unique_ptr<LeagueCache> cache;
};

TEST_F(SeasonProgressRefreshTest, SetsTheProgressOfTheCurrentSeason) {
  reply("fn_league_season", obj(R"({"id":"s1","name":"Spring","status":"active"})"));
  reply("stages",
        arr(R"([{"id":"a","stage_number":1,"name":"A","race_date":"2026-03-01T19:00:00Z","status":"completed"},
                          {"id":"b","stage_number":2,"name":"B","race_date":"2026-03-08T19:00:00Z"}])"));
  await(SeasonProgressLoader::instance().refresh());
  const SeasonProgress& p = seasonProgressNotifier().value();
  EXPECT_EQ(p.title, "Spring");
  // Stage a is completed and b, which has no status, counts as open, so the current stage is 1 + 1
  // = 2.
  EXPECT_EQ(p.currentStage, 2);
  EXPECT_EQ(p.stageIds, (QStringList{"a", "b"}));
  // The second query parameter shows that the stages are asked for with the id of the season just
  // read.
  EXPECT_EQ(query(to("stages").first()).section(u'&', 1, 1), "season_id=eq.s1");
}

TEST_F(SeasonProgressRefreshTest, NoSeasonGivesTheEmptyValueAndAFailureKeepsTheLast) {
  // A value that is not empty goes in first; otherwise the check below would pass even if the
  // refresh set nothing.
  seasonProgressNotifier().setValue(
      SeasonProgressLoader::progressFor(seasonIn(LeagueSeasonPhase::inPlay), stages(2, 0)));
  reply("fn_league_season", QJsonValue());
  await(SeasonProgressLoader::instance().refresh());
  EXPECT_TRUE(seasonProgressNotifier().value().isEmpty);

  const SeasonProgress before = SeasonProgressLoader::progressFor(seasonIn(LeagueSeasonPhase::inPlay), stages(2, 1));
  seasonProgressNotifier().setValue(before);
  replies.clear();
  // The cache still holds the "no season" answer from the first half, and without this the refresh
  // would not get as far as the failing stages read.
  cache->invalidateSeason();
  // The season read succeeds and only the stages fail, so this also shows that half a result is
  // not published.
  reply("fn_league_season", obj(R"({"id":"s1"})"));
  reply("stages", ScriptedReply::json(500, obj(R"({"message":"down"})")));
  LogCapture logs;
  await(SeasonProgressLoader::instance().refresh());
  EXPECT_EQ(seasonProgressNotifier().value(), before);
  EXPECT_TRUE(logs.contains(u"[SeasonProgress] refresh failed: "));
}

TEST_F(SeasonProgressRefreshTest, ConcurrentRefreshesShareOne) {
  Completer<> gate;
  ScriptedReply held = ScriptedReply::json(200, obj(R"({"id":"s1","name":"Spring"})"));
  // The gate keeps the season reply back, so the second refresh begins while the first is still
  // waiting.
  held.gate = gate;
  reply("fn_league_season", held);
  auto first = SeasonProgressLoader::instance().refresh();
  auto second = SeasonProgressLoader::instance().refresh();
  gate.complete();
  await(std::move(first));
  await(std::move(second));
  EXPECT_EQ(to("rpc/fn_league_season").size(), 1);
  EXPECT_EQ(to("stages").size(), 1);
}

}  // namespace
}  // namespace qor
