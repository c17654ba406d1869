// The stage results read when a part of it fails: the rows are required,
// while the scoring inputs, the standings and the jerseys are each
// failure-quiet, so the podium and the board still show.
#include "app/core/stages/stage_results_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class StageResultsServiceTest : public FakeBackendServiceTest {
 protected:
  // Writes the result rows every time and each other table only when its flag is set. A false flag
  // leaves a table as it was, so a caller that wants it gone has to remove it first.
  void seed(bool seasons, bool stages, bool standings, bool jerseys) {
    backend.setTable(QStringLiteral("stage_results"),
                     QJsonArray{QJsonObject{{"id", "a"}, {"stage_id", "s2"}, {"division_id", "d1"}, {"rider_id", "r1"},
                                            {"rider_name", "Ana"}, {"division_position", 1}, {"stage_points", 30}},
                                QJsonObject{{"id", "b"}, {"stage_id", "s2"}, {"division_id", "d1"}, {"rider_id", "r2"},
                                            {"rider_name", "Bo"}, {"division_position", 2}, {"stage_points", 20}}});
    if (seasons) backend.setTable(QStringLiteral("seasons"), QJsonArray{QJsonObject{{"id", "season"}, {"max_race_lineup", 6}}});
    if (stages)
      backend.setTable(QStringLiteral("stages"),
                       QJsonArray{QJsonObject{{"id", "s1"}, {"season_id", "season"}, {"stage_number", 1}},
                                  QJsonObject{{"id", "s2"}, {"season_id", "season"}, {"stage_number", 2}}});
    if (standings)
      backend.setTable(QStringLiteral("team_standings"),
                       QJsonArray{QJsonObject{{"team_id", "t1"}, {"division_id", "d1"}, {"after_stage_id", "s2"},
                                              {"position", 1}, {"total_points", 50}}});
    if (jerseys)
      backend.setTable(QStringLiteral("jersey_standings"),
                       QJsonArray{QJsonObject{{"rider_id", "r1"}, {"jersey", "yellow"}, {"division_id", "d1"},
                                              {"after_stage_id", "s2"}, {"position", 1}, {"total_value", 3600000}}});
  }
  // Reads the second stage for division d1, matching the stage and division in the seeded
  // standings and jerseys.
  StageResultsView read() {
    Stage stage;
    stage.id = QStringLiteral("s2");
    stage.seasonId = QStringLiteral("season");
    stage.stageNumber = 2;
    return run(StagePageService::results(stage, QStringLiteral("d1"), std::nullopt));
  }
};

// Knocks out one table at a time and checks that both riders still come through, with only the
// values fed by that table changing.
TEST_F(StageResultsServiceTest, EachOptionalPartThatFailsIsLeftOutAndTheRestShows) {
  struct Case {
    const char* name;
    bool seasons, stages, standings, jerseys;
    qint64 lineup;
    bool scoringKnown;
    qsizetype jerseyHolders;
  };
  // The seeded lineup is 6, so the 8 in the row without seasons is the fallback. The scoring
  // counts as known only when seasons and stages were both read: losing the stages keeps the 6 but
  // still clears the flag.
  const Case cases[] = {
      {"everything read", true, true, true, true, 6, true, 1},
      {"no standings table", true, true, false, true, 6, true, 1},
      {"no jerseys table", true, true, true, false, 6, true, 0},
      {"no seasons table", false, true, true, true, 8, false, 1},
      {"no stages table", true, false, true, true, 6, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tables seeded by the case before would otherwise still be there, and a part meant to fail
    // would be read after all.
    for (const char* table : {"seasons", "stages", "team_standings", "jersey_standings"})
      backend.rest().removeTable(QString::fromLatin1(table));
    seed(c.seasons, c.stages, c.standings, c.jerseys);
    const StageResultsView view = read();
    ASSERT_EQ(view.results.size(), 2);
    EXPECT_EQ(view.results[0].riderName, QStringLiteral("Ana"));
    EXPECT_EQ(view.maxRaceLineup, c.lineup);
    EXPECT_EQ(view.scoringKnown, c.scoringKnown);
    EXPECT_EQ(view.jerseys.size(), c.jerseyHolders);
  }
}

// Everything else is seeded first, so the failure can only come from the result rows replaced
// below.
TEST_F(StageResultsServiceTest, TheRowsAreRequired) {
  seed(true, true, true, true);
  // A bare number where a row object belongs: the read has to throw instead of skipping the entry
  // and returning an empty board.
  backend.setTable(QStringLiteral("stage_results"), QJsonArray{QJsonValue(7)});
  Stage stage;
  stage.id = QStringLiteral("s2");
  EXPECT_ANY_THROW(run(StagePageService::results(stage, std::nullopt, std::nullopt)));
  // A text where a number belongs fails the read too: the board shows its error, not a guess.
  backend.setTable(
      QStringLiteral("stage_results"),
      QJsonArray{QJsonObject{{"id", "a"}, {"stage_id", "s2"}, {"rider_id", "r1"}, {"finish_position", "3"}}});
  EXPECT_ANY_THROW(run(StagePageService::results(stage, std::nullopt, std::nullopt)));
}

}  // namespace
}  // namespace qor::test
