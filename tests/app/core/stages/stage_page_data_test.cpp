// The stage page data: only the stage row is required; every other part
// fails on its own and is read only when the stage gives what it needs.
#include "app/core/stages/stage_page_data.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Signs a user in and seeds the tables that the loader reads. Stage s3 belongs to season "se" and
// has divisions, results and the user's team; stage "loose" has no season, so nothing that depends
// on a season can be looked up for it.
class StagePageDataTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    me = signIn();
    backend.setTable("stages", rows(R"([{"id": "s3", "season_id": "se", "stage_number": 3},
                                       {"id": "loose", "stage_number": 9}])"));
    backend.setTable("divisions", rows(R"([{"id": "d1", "name": "Pro", "tier": 1, "season_id": "se"},
      {"id": "d2", "name": "Continental", "tier": 2, "season_id": "se"}, {"id": "d3", "name": "Amateur", "tier": 2, "season_id": "se"}])"));
    // The rows are stored as d3, d2, d1 and one without a division, so an answer that merely kept
    // the stored order would fail. The event id is a JSON number here, which the reader has to
    // turn into text.
    backend.setTable("stage_divisions", rows(R"([{"stage_id": "s3", "division_id": "d3", "zp_category": "C",
      "zp_event_id": 4512873, "zwift_event_url": "https://www.zwift.com/events/view/4512873"},
      {"stage_id": "s3", "division_id": "d2"}, {"stage_id": "s3", "division_id": "d1"}, {"stage_id": "s3"}])"));
    // Names and tiers live only in divisions, so the fake has to join them over division_id = id.
    // Stage divisions and team enrollments are separate relations, and each needs its own join.
    backend.rest().joinEmbed(QStringLiteral("stage_divisions"), QStringLiteral("divisions"), QStringLiteral("division_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("team_division_enrollments"), QStringLiteral("divisions"),
                             QStringLiteral("division_id"), QStringLiteral("id"), false);
    // Built as objects rather than parsed from text because the rider id is known only after the
    // sign-in.
    backend.setTable("team_riders", QJsonArray{QJsonObject{{"team_id", "t1"}, {"rider_id", me}, {"season_id", "se"},
                                                           {"status", "active"}}});
    backend.setTable("team_division_enrollments",
                     rows(R"([{"team_id": "t1", "division_id": "d2", "season_id": "se", "status": "active"}])"));
    backend.setTable("stage_results", rows(R"([{"id": "r1", "stage_id": "s3", "rider_id": "x"}])"));
  }
  // Text that does not parse gives an empty array and no error, so a typo in a seed shows up as
  // absent rows in the expectations.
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
  // Index 1 is Amateur only through the order checked above: tier 2 comes after Pro's tier 1, and
  // "Amateur" sorts before "Continental".
  const StageDivisionInfo amateur = data->divisions[1];
  EXPECT_EQ(amateur.zpCategory, QStringLiteral("C"));
  EXPECT_EQ(amateur.zwiftEventUri(), QUrl(QStringLiteral("https://www.zwift.com/events/view/4512873")));
  EXPECT_EQ(amateur.zwiftPowerUri(), QUrl(QStringLiteral("https://zwiftpower.com/events.php?zid=4512873")))
      << "a numeric event id reads as its text";
  // Pro has no event id, so the argument is used, with its surrounding spaces trimmed: " 456 "
  // becomes 456.
  EXPECT_EQ(data->divisions[0].zwiftPowerUri(QStringLiteral(" 456 ")),
            QUrl(QStringLiteral("https://zwiftpower.com/events.php?zid=456")))
      << "without an id of its own the stage's id stands in";
  // A fallback that is not a number gives no link at all.
  EXPECT_FALSE(data->divisions[0].zwiftPowerUri(QStringLiteral("abc")));

  EXPECT_FALSE(await(loadStagePageData(QStringLiteral("nope")))) << "an unknown stage is none, not a failure";
}

TEST_F(StagePageDataTest, AFailingPartIsAbsentAndOnlyTheStageReadFailsTheLoad) {
  backend.failWith(QStringLiteral("/rest/v1/stage_divisions"), 500, R"({"message": "down"})", 1);
  backend.failWith(QStringLiteral("/rest/v1/stage_results"), 500, R"({"message": "down"})", 1);
  const auto data = await(loadStagePageData(QStringLiteral("s3")));
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->divisions.isEmpty());
  EXPECT_FALSE(data->hasResults);
  // The id comes from the enrollment, which was still read, while myDivision() looks that id up in
  // the list of divisions. The two can therefore disagree, and a set id does not promise a
  // division.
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
  // The requests are checked as well as the result, because an absent team could also come from a
  // read that was sent and found nothing.
  EXPECT_TRUE(tableRequests(QStringLiteral("team_riders")).isEmpty());
  EXPECT_TRUE(tableRequests(QStringLiteral("team_division_enrollments")).isEmpty());
}

// The derived values: the paused flag and the swap of re-read route facts.
TEST(StagePageDataDerivedTest, PausedOnlyForTheHeldSeasonsOpenStages) {
  // The stage is in season s1 throughout, and each later row changes one field of the first: the
  // status, the season or the hold. Paused thus needs a loaded season that is on hold, is the
  // stage's own, and a stage that is not completed.
  const struct {
    const char* name;
    bool onHold;
    const char* seasonId;
    StageStatus status;
    bool paused;
  } cases[] = {
      {"held, its stage, upcoming", true, "s1", StageStatus::upcoming, true},
      {"held, its stage, completed", true, "s1", StageStatus::completed, false},
      {"held, another season's stage", true, "s2", StageStatus::upcoming, false},
      {"not held", false, "s1", StageStatus::upcoming, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StagePageData d;
    d.stage.seasonId = QStringLiteral("s1");
    d.stage.status = c.status;
    LeagueSeason season;
    season.id = QString::fromLatin1(c.seasonId);
    season.onHold = c.onHold;
    d.season = season;
    EXPECT_EQ(d.paused(), c.paused);
  }
  StagePageData none;
  none.stage.seasonId = QStringLiteral("s1");
  EXPECT_FALSE(none.paused()) << "no season loaded";
}

TEST(StagePageDataDerivedTest, CopyWithSwapsOnlyTheRouteFacts) {
  StagePageData d;
  d.stage.id = QStringLiteral("st");
  d.stage.laps = 2;
  d.hasResults = true;
  d.timezone = QStringLiteral("Europe/London");
  EXPECT_FALSE(d.profile()) << "no facts, no profile";
  RouteFacts facts;
  facts.id = 7;
  facts.distanceKm = 10;
  facts.elevationM = 100;
  // Returns a new value with the facts replaced and the rest carried over, so a page can take
  // re-read facts without loading its other parts again.
  const StagePageData copy = d.copyWith(facts);
  ASSERT_TRUE(copy.routeFacts);
  EXPECT_EQ(copy.routeFacts->id, 7);
  EXPECT_TRUE(copy.hasResults);
  EXPECT_EQ(copy.timezone, "Europe/London");
  ASSERT_TRUE(copy.profile());
  // 2 laps × 10 km is 20 km; a copy that lost the stage's lap count would give about 10 and fail.
  EXPECT_GT(copy.profile()->totalKm, 19.0) << "two laps of the route";
  EXPECT_FALSE(d.routeFacts) << "the original stays as it was";
}

}  // namespace
}  // namespace qor::test
