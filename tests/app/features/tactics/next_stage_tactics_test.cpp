// The choice of the next stage, the header's facts line, and the load of
// the next stage's tactics over the demo league.
#include "app/features/tactics/screens/tactics_screen.h"
#include "app/features/tactics/tactics_api.h"
#include "app/features/tactics/views/next_stage_header.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Tests the next stage at three levels: the choice among a list of stages, the text line made from
// one stage, and the asynchronous load over the fake backend. The first two build Stage values by
// hand and measure against one fixed moment, so the real clock plays no part. The load tests sign
// in, arrange tables, RPC answers or a single failure, and then judge both the returned value and
// the requests sent. Cached answers carry over between loads, so a test that loads more than once
// clears the cache in between.
const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0));

// Field order matters, because the cases fill it by position: {2, -kDay} is stage 2, upcoming,
// with its race date a day ago. A bare {} in the status place gives the enumerator with value
// zero; the default below applies only where the status is left out.
struct S {
  qint64 number;
  std::optional<qint64> minutesFromNow;  // the race date; none without one
  StageStatus status = StageStatus::upcoming;
  bool cancelled = false;
  // Null gives "s" plus the number. The case with two stages numbered 6 sets ids of its own, or
  // the result could not tell them apart.
  const char* id = nullptr;
};

// Cancellation is a timestamp beside the status, so a stage can be lineupOpen and cancelled at
// once. Minutes become seconds for addSecs: -1 puts the race at 11:59, one minute before kNow.
Stage stage(const S& s) {
  Stage out;
  out.id = s.id ? QString::fromLatin1(s.id) : QStringLiteral("s") + QString::number(s.number);
  out.stageNumber = s.number;
  if (s.minutesFromNow) out.raceDate = kNow.addSecs(*s.minutesFromNow * 60);
  out.status = s.status;
  if (s.cancelled) out.cancelledAt = kNow.addDays(-3);
  return out;
}

constexpr qint64 kDay = 24 * 60;

// A candidate is neither completed nor cancelled, and its race date, if it has one, is not past.
// The lowest number then wins, whatever the list order or the dates: stage 6 in nine days beats
// stage 8 tomorrow. In the first case 1, 2 and 3 drop out for one reason each, and 4 beats the
// undated 5.
TEST(NextUpcomingStageTest, PicksTheLowestNumberOfTheStagesStillToRace) {
  const struct {
    const char* name;
    std::vector<S> stages;
    const char* next;  // null: none
  } cases[] = {
      {"completed, past, cancelled, tomorrow, undated",
       {{1, -10 * kDay, StageStatus::completed}, {2, -kDay}, {3, 2 * kDay, StageStatus::upcoming, true}, {4, kDay},
        {5, std::nullopt}},
       "s4"},
      {"only completed, past or cancelled", {{1, kDay, StageStatus::completed}, {2, -1}, {3, kDay, {}, true}}, nullptr},
      {"no stages", {}, nullptr},
      {"a stage without a race date stays a candidate", {{1, -kDay}, {5, std::nullopt}}, "s5"},
      {"racing but not past its race date", {{2, 1, StageStatus::inProgress}}, "s2"},
      {"a minute past its race date and not completed", {{2, -1, StageStatus::inProgress}, {3, kDay}}, "s3"},
      {"an unknown status is no completion", {{6, kDay, StageStatus::unknown}}, "s6"},
      {"cancelled though not completed nor past", {{1, std::nullopt, StageStatus::lineupOpen, true}}, nullptr},
      {"not in number order", {{7, 3 * kDay}, {6, 9 * kDay}, {8, kDay}}, "s6"},
      {"the first of equal numbers", {{6, 9 * kDay, {}, false, "first"}, {6, 2 * kDay, {}, false, "second"}}, "first"},
  };
  for (const auto& c : cases) {
    QList<Stage> stages;
    for (const S& s : c.stages) stages.append(stage(s));
    const std::optional<Stage> next = nextUpcomingStage(stages, kNow);
    if (!c.next) {
      EXPECT_FALSE(next) << c.name;
    } else {
      // ASSERT, since the next line dereferences the optional; a failure here also ends the cases
      // that follow.
      ASSERT_TRUE(next) << c.name;
      EXPECT_EQ(next->id, QString::fromLatin1(c.next)) << c.name;
    }
  }
}

// An unknown part goes together with its separator, so nothing known gives an empty line. The
// distance has one decimal, also when it is zero (12.34 gives 12.3, 21.0 stays 21.0), and the time
// of day is not shown.
TEST(NextStageHeaderTest, TheFactsLineShowsWhatIsKnown) {
  const struct {
    std::optional<QDateTime> date;
    std::optional<QString> world;
    std::optional<double> km;
    QString line;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, QString()},
      {QDateTime(QDate(2026, 3, 25), QTime(19, 0)), QStringLiteral("Yorkshire"), 12.34,
       QStringLiteral("Wed 25 Mar  ·  Yorkshire  ·  12.3 km")},
      {std::nullopt, std::nullopt, 12.34, QStringLiteral("12.3 km")},
      {std::nullopt, std::nullopt, 21.0, QStringLiteral("21.0 km")},
      {QDateTime(QDate(2026, 4, 1), QTime(9, 0)), std::nullopt, std::nullopt, QStringLiteral("Wed 1 Apr")},
  };
  for (const auto& c : cases) {
    Stage s;
    s.raceDate = c.date;
    s.world = c.world;
    s.distanceKm = c.km;
    EXPECT_EQ(NextStageHeader::factsLine(s), c.line);
  }
}

// The load over the demo league: the manager of Harbour Flyers, whose stages
// 1 to 3 are raced.
class LoadNextStageTacticsTest : public test::StagePageTest {
 protected:
  static constexpr const char* kSeason = "10000000-0000-4000-8000-000000000002";
  NextStageTactics load() { return await(loadNextStageTactics()); }
  void dropRosterRowsOf(const char* rider) {
    QJsonArray kept;
    for (const QJsonValue& row : backend.table(QStringLiteral("team_riders")))
      if (row[u"rider_id"].toString() != QLatin1String(rider)) kept.append(row);
    backend.setTable(QStringLiteral("team_riders"), kept);
  }
  // Only on_hold varies; the phase stays "in_play", so a pause seen by the load comes from the
  // flag alone.
  QJsonObject season(bool onHold) {
    return QJsonObject{{"season_id", kSeason}, {"name", "Spring 2026"}, {"status", "active"},
                       {"phase", "in_play"},   {"on_hold", onHold}};
  }
};

TEST_F(LoadNextStageTacticsTest, TheRosterTeamAndItsNextStage) {
  signInAs("manager@demo.qorvane.test");
  const NextStageTactics t = load();
  EXPECT_TRUE(t.hasSeason);
  EXPECT_FALSE(t.onHold);
  EXPECT_EQ(t.teamId, QString::fromLatin1(kTeam));
  ASSERT_TRUE(t.stage);
  EXPECT_EQ(t.stage->id, QString::fromLatin1(kStage4));
  // The filter value carries its operator, hence "eq." before the season id.
  EXPECT_EQ(tableRequests(QStringLiteral("team_riders")).last().queryValue(u"season_id"),
            QStringLiteral("eq.") + kSeason);
  EXPECT_TRUE(tableRequests(QStringLiteral("teams")).isEmpty()) << "no owned-club lookup for a roster team";
}

TEST_F(LoadNextStageTacticsTest, WithoutARosterRowTheOwnedClubIsPlanned) {
  signInAs("manager@demo.qorvane.test");
  dropRosterRowsOf("60000000-0000-4000-8000-000000000001");
  const NextStageTactics t = load();
  EXPECT_EQ(t.teamId, QString::fromLatin1(kTeam)) << "Harbour Flyers is the manager's club";
  EXPECT_EQ(t.stage->id, QString::fromLatin1(kStage4));
}

// The RPC's prepared answer is another season, ending in 0009, but its one call fails. Finding
// kSeason in the roster filter shows that the lookup fell back to the league's season.
TEST_F(LoadNextStageTacticsTest, AFailedRosterSeasonLooksTheTeamUpForTheSeason) {
  signInAs("manager@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_roster_season"), QStringLiteral("10000000-0000-4000-8000-000000000009"));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_roster_season"), 500, R"({"message":"boom"})", 1);
  const NextStageTactics t = load();
  EXPECT_EQ(t.teamId, QString::fromLatin1(kTeam));
  EXPECT_EQ(tableRequests(QStringLiteral("team_riders")).last().queryValue(u"season_id"),
            QStringLiteral("eq.") + kSeason);
}

TEST_F(LoadNextStageTacticsTest, APausedSeasonHasNoStageButStillAsksForTheStagesAndTheTeam) {
  signInAs("newcomer@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_league_season"), season(true));
  const NextStageTactics t = load();
  EXPECT_TRUE(t.hasSeason);
  EXPECT_TRUE(t.onHold);
  EXPECT_FALSE(t.stage);
  EXPECT_FALSE(t.teamId);
  EXPECT_EQ(tableRequests(QStringLiteral("stages")).size(), 1);

  // Without this the second load could be answered from the cache and never meet the failure.
  cache.clear();
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message":"boom"})", 1);
  EXPECT_ANY_THROW(load()) << "a failed stage read fails the load while paused too";
}

TEST_F(LoadNextStageTacticsTest, NoSeasonIsTheConstantAndAFailedReadFails) {
  signInAs("manager@demo.qorvane.test");
  const struct {
    const char* name;
    const char* failing;  // the request path that fails once; null: the season is none
  } cases[] = {{"no season", nullptr},
               {"season", "/rest/v1/rpc/fn_league_season"},
               {"stages", "/rest/v1/stages"},
               {"team", "/rest/v1/team_riders"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache.clear();
    backend.clearFaults();
    // A JSON null is the backend's way to say that there is no season; the other cases need a
    // running one to get as far as the failing request.
    backend.setRpcResult(QStringLiteral("fn_league_season"), c.failing ? QJsonValue(season(false)) : QJsonValue());
    if (!c.failing) {
      EXPECT_EQ(load(), NextStageTactics::noSeason());
      continue;
    }
    backend.failWith(QString::fromLatin1(c.failing), 500, R"({"message":"boom"})", 1);
    EXPECT_ANY_THROW(load());
  }
}

// Unlike a failed roster season, this failure is not bridged: reading it as "no team" would tell a
// club owner something untrue.
TEST_F(LoadNextStageTacticsTest, AFailedOwnedClubLookupFails) {
  signInAs("manager@demo.qorvane.test");
  dropRosterRowsOf("60000000-0000-4000-8000-000000000001");
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500, R"({"message":"boom"})", 1);
  EXPECT_ANY_THROW(load());
}

}  // namespace
}  // namespace qor
