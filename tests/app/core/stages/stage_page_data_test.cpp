// The stage page data: only the stage row is required; every other part
// fails on its own and is read only when the stage gives what it needs.
#include "app/core/stages/stage_page_data.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class StagePageDataTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    me = signIn();
    backend.setTable("stages", rows(R"([{"id": "s3", "season_id": "se", "stage_number": 3},
                                       {"id": "loose", "stage_number": 9}])"));
    backend.setTable("divisions", rows(R"([{"id": "d1", "name": "Pro", "tier": 1, "season_id": "se"},
      {"id": "d2", "name": "Continental", "tier": 2, "season_id": "se"}, {"id": "d3", "name": "Amateur", "tier": 2, "season_id": "se"}])"));
    backend.setTable("stage_divisions", rows(R"([{"stage_id": "s3", "division_id": "d3"},
      {"stage_id": "s3", "division_id": "d2"}, {"stage_id": "s3", "division_id": "d1"}, {"stage_id": "s3"}])"));
    backend.rest().joinEmbed(QStringLiteral("stage_divisions"), QStringLiteral("divisions"), QStringLiteral("division_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("team_division_enrollments"), QStringLiteral("divisions"),
                             QStringLiteral("division_id"), QStringLiteral("id"), false);
    backend.setTable("team_riders", QJsonArray{QJsonObject{{"team_id", "t1"}, {"rider_id", me}, {"season_id", "se"},
                                                           {"status", "active"}}});
    backend.setTable("team_division_enrollments",
                     rows(R"([{"team_id": "t1", "division_id": "d2", "season_id": "se", "status": "active"}])"));
    backend.setTable("stage_results", rows(R"([{"id": "r1", "stage_id": "s3", "rider_id": "x"}])"));
  }
  static QJsonArray rows(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).array(); }
  QString me;
};

TEST_F(StagePageDataTest, ThePartsOfAStageAndTheUsersPlaceInItsSeason) {
  const auto data = await(loadStagePageData(QStringLiteral("s3")));
  ASSERT_TRUE(data);
  QStringList divisions;
  for (const StageDivisionInfo& d : data->divisions) divisions << d.name;
  EXPECT_EQ(divisions, (QStringList{"Pro", "Amateur", "Continental"})) << "by tier, then name; a row without id is skipped";
  EXPECT_TRUE(data->hasResults);
  EXPECT_EQ(data->myTeamId, QStringLiteral("t1"));
  EXPECT_EQ(data->myDivisionId, QStringLiteral("d2"));
  ASSERT_TRUE(data->myDivision());
  EXPECT_EQ(data->myDivision()->name, QStringLiteral("Continental"));

  EXPECT_FALSE(await(loadStagePageData(QStringLiteral("nope")))) << "an unknown stage is none, not a failure";
}

TEST_F(StagePageDataTest, AFailingPartIsAbsentAndOnlyTheStageReadFailsTheLoad) {
  backend.failWith(QStringLiteral("/rest/v1/stage_divisions"), 500, R"({"message": "down"})", 1);
  backend.failWith(QStringLiteral("/rest/v1/stage_results"), 500, R"({"message": "down"})", 1);
  const auto data = await(loadStagePageData(QStringLiteral("s3")));
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->divisions.isEmpty());
  EXPECT_FALSE(data->hasResults);
  EXPECT_EQ(data->myDivisionId, QStringLiteral("d2"));
  EXPECT_FALSE(data->myDivision()) << "the user's division is not among the (unread) divisions";

  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message": "down"})", 1);
  EXPECT_ANY_THROW(await(loadStagePageData(QStringLiteral("s3"))));
}

TEST_F(StagePageDataTest, AStageWithoutASeasonReadsNoTeamOrDivision) {
  const auto data = await(loadStagePageData(QStringLiteral("loose")));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->myTeamId);
  EXPECT_FALSE(data->myDivisionId);
  EXPECT_TRUE(tableRequests(QStringLiteral("team_riders")).isEmpty());
  EXPECT_TRUE(tableRequests(QStringLiteral("team_division_enrollments")).isEmpty());
}

}  // namespace
}  // namespace qor::test
