// The CV record read from hostile and partial answers of "fn_rider_cv".
#include "app/core/rider/rider_cv.h"
#include "app/features/rider_cv/models/cv_parts.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

std::optional<RiderCv> read(const char* text) {
  return RiderCv::fromJson(QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0));
}

TEST(RiderCvRecord, NoCvWithoutAnObjectOrARiderId) {
  for (const char* answer : {"null", "[]", "\"cv\"", "{}", R"({"rider_id": "   "})", R"({"rider_id": 7})"})
    EXPECT_FALSE(read(answer)) << answer;
  const std::optional<RiderCv> bare = read(R"({"rider_id": " r1 ", "viewer": "x", "profile": 3, "totals": []})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->riderId, "r1");
  EXPECT_FALSE(bare->viewer.self || bare->viewer.staff || bare->viewer.admin);
  EXPECT_EQ(bare->profile.displayName, "Rider");
  EXPECT_FALSE(bare->profile.team);
  EXPECT_EQ(bare->totals.stages, 0);
  EXPECT_FALSE(bare->zrl || bare->rating || bare->training || bare->capacities || bare->zwift || cvZwift(*bare));
  EXPECT_TRUE(bare->timeline.isEmpty() && bare->trophies.isEmpty() && bare->contracts.isEmpty());
}

TEST(RiderCvRecord, NoneDiffersFromEmptyForTheSectionsTheBodyMayLeaveOut) {
  const struct {
    const char* answer;
    bool zrl, rating, training;
  } cases[] = {
      {R"({"rider_id": "r", "zrl": [], "rating": [], "training": {}})", true, true, true},
      {R"({"rider_id": "r", "zrl": null, "rating": null, "training": []})", false, false, false},
      {R"({"rider_id": "r", "zrl": {}, "rating": {}, "training": "x"})", false, false, false},
  };
  for (const auto& c : cases) {
    const std::optional<RiderCv> cv = read(c.answer);
    ASSERT_TRUE(cv) << c.answer;
    EXPECT_EQ(cv->zrl.has_value(), c.zrl) << c.answer;
    EXPECT_EQ(cv->rating.has_value(), c.rating) << c.answer;
    EXPECT_EQ(cv->training.has_value(), c.training) << c.answer;
  }
}

TEST(RiderCvRecord, ListsDropEntriesWithoutTheirRequiredKeyAndKeepTheirOrder) {
  const std::optional<RiderCv> cv = read(R"({
    "rider_id": "r",
    "viewer": {"self": "true", "staff": true, "admin": 1},
    "profile": {"display_name": "  ", "location": " Oslo ", "team": {"id": "t1", "tag": "HBF"}},
    "timeline": [{"team_name": "B", "current": "true", "seasons": ["S1", 3, " S2 "], "roles": [{"role": "captain"}, {"from_at": "2024-01-01"}]},
                 {"team_id": "x"}, 5, {"team_name": "A", "current": true, "reason": "  "}],
    "trophies": [{"id": 12, "title": "Numbered"}, {"id": "t-1", "title": "Cup", "role": "winner"}, {"id": "t-2", "role": "member"}],
    "milestones": [{"key": "  "}, {"key": "first_promotion"}, {"key": "rode_in_the_rain", "achieved_at": "nope"}],
    "totals": {"stages": "12", "wins": 12.7, "podiums": "12.5", "jersey_days": 1e30, "zrl_races": -2},
    "league": [{"results": [{"name": "no id"}, {"stage_id": "s1", "jerseys": "yellow"}]}, 7],
    "zrl": [{"event_id": "e1", "position": 3}, {"event_id": "e2"}, {"position": 1}],
    "rating": [{"velo": 1500}, {"at": "2026-03-01T10:00:00Z", "velo": "1510.5"}],
    "training": {"days": [{"day": "2026-03-30", "ctl": "x"}, {"ctl": 1}], "sessions_28d": "9"},
    "capacities": {"sprint": 80},
    "contracts": [{"club_name": "C", "status": "active", "salary": "4200"}, {"club_name": "D"}, {"status": "expired"},
                  {"club_name": "E", "status": "expired", "seasons_total": 1}]
  })");
  ASSERT_TRUE(cv);
  EXPECT_FALSE(cv->viewer.self);
  EXPECT_TRUE(cv->viewer.staff);
  EXPECT_FALSE(cv->viewer.admin);
  EXPECT_EQ(cv->profile.displayName, "Rider");
  EXPECT_EQ(cv->profile.location, "Oslo");
  EXPECT_FALSE(cv->profile.team) << "a team without a name is no team";
  ASSERT_EQ(cv->timeline.size(), 2);
  EXPECT_EQ(cv->timeline[0].team.name, "B");
  EXPECT_FALSE(cv->timeline[0].current) << "a text \"true\" is no flag";
  EXPECT_EQ(cv->timeline[0].seasons, (QStringList{"S1", " S2 "}));
  ASSERT_EQ(cv->timeline[0].roles.size(), 1);
  EXPECT_EQ(cv->timeline[1].team.name, "A");
  EXPECT_EQ(cv->timeline[1].reason, "active");
  ASSERT_EQ(cv->trophies.size(), 2);
  EXPECT_EQ(cvTrophies(*cv)[0].id, "t-1");
  EXPECT_EQ(cv->wonTrophyIds, (QSet<QString>{"t-1"}));
  ASSERT_EQ(cv->milestones.size(), 2);
  EXPECT_EQ(cv->milestones[0].label(), "Moved up a division");
  EXPECT_EQ(cv->milestones[1].label(), "Rode in the rain");
  EXPECT_FALSE(cv->milestones[1].achievedAt);
  EXPECT_EQ(cv->totals.stages, 12);
  EXPECT_EQ(cv->totals.wins, 12);
  EXPECT_EQ(cv->totals.podiums, 0);
  EXPECT_EQ(cv->totals.jerseyDays, 0) << "out of range is nothing, never undefined";
  EXPECT_EQ(cv->totalStages, 12);
  ASSERT_EQ(cv->league.size(), 2);
  EXPECT_EQ(cv->league[1].name, "Season");
  ASSERT_EQ(cv->league[0].results.size(), 1);
  EXPECT_TRUE(cv->league[0].results[0].jerseys.isEmpty());
  ASSERT_TRUE(cvZrl(*cv));
  ASSERT_EQ(cvZrl(*cv)->size(), 1);
  ASSERT_TRUE(cv->rating);
  ASSERT_EQ(cv->rating->size(), 1);
  EXPECT_EQ(cv->rating->at(0).velo, 1510.5);
  ASSERT_TRUE(cv->training);
  EXPECT_EQ(cv->training->days.size(), 1);
  EXPECT_EQ(cv->training->sessions28d, 9);
  ASSERT_TRUE(cv->capacities);
  ASSERT_EQ(cv->contracts.size(), 2);
  EXPECT_EQ(cv->contracts[0].salary, 4200);
  EXPECT_EQ(cv->contracts[1].club.name, "E");
  EXPECT_EQ(cv->contracts[1].seasonsTotal, 1);
}

// The counts are summed and printed, the places ranked, the vELO rounded:
// a number from outside that is no count, no place or no rating is absent,
// never a negative count, a wrapped int or an undefined cast.
TEST(RiderCvRecord, NumbersOutsideTheirRangeReadAsAbsent) {
  const struct {
    const char* value;
    std::optional<qint64> amount;  // a count (0 when absent) or a salary
    std::optional<qint64> place;   // a place or a stage number
    std::optional<double> velo;
  } cases[] = {
      {"7", 7, 7, 7},
      {"1656.9", 1656, 1656, 1656.9},
      {"\"12\"", 12, 12, 12},
      {"0", 0, std::nullopt, 0},
      {"-0.5", 0, std::nullopt, std::nullopt},
      {"-2", std::nullopt, std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt, std::nullopt},
      {"\"nan\"", std::nullopt, std::nullopt, std::nullopt},
      {"\"inf\"", std::nullopt, std::nullopt, std::nullopt},
      {"10000.5", 10000, 10000, std::nullopt},
  };
  for (const auto& c : cases) {
    const QByteArray answer = QStringLiteral(R"({"rider_id": "r", "totals": {"wins": %1, "zrl_races": %1},
      "league": [{"stages_raced": %1, "results": [{"stage_id": "s", "finish_position": %1, "stage_number": %1}]}],
      "training": {"sessions_28d": %1},
      "contracts": [{"club_name": "C", "status": "active", "salary": %1}],
      "rating": [{"at": "2026-03-01T10:00:00Z", "velo": %1}]})")
                                  .arg(QString::fromLatin1(c.value))
                                  .toUtf8();
    const std::optional<RiderCv> cv = read(answer.constData());
    ASSERT_TRUE(cv) << c.value;
    const qint64 count = c.amount.value_or(0);
    EXPECT_EQ(cv->totals.wins, count) << c.value;
    EXPECT_EQ(cv->totals.zrlRaces, count) << c.value;
    EXPECT_EQ(cv->league[0].stagesRaced, count) << c.value;
    EXPECT_EQ(cv->training->sessions28d, count) << c.value;
    EXPECT_EQ(cv->contracts[0].salary, c.amount) << c.value;
    ASSERT_EQ(cv->league[0].results.size(), 1) << c.value;
    EXPECT_EQ(cv->league[0].results[0].finishPosition, c.place) << c.value;
    EXPECT_EQ(cv->league[0].results[0].stageNumber, c.place) << c.value;
    ASSERT_EQ(cv->rating->size(), 1) << "a reading without a rating is still a reading: " << c.value;
    EXPECT_EQ(cv->rating->at(0).velo, c.velo) << c.value;
  }
}

TEST(RiderCvRecord, LabelsOfRolesStintsAndMilestones) {
  const struct {
    const char* key;
    const char* label;
  } roles[] = {{"manager", "Manager"}, {"vice_captain", "Vice-captain"}, {"directeur_sportif", "Directeur sportif"},
               {"team_doctor_on_call", "Team doctor on call"}};
  for (const auto& r : roles) EXPECT_EQ(CvRole{QString::fromLatin1(r.key)}.label(), QString::fromLatin1(r.label));
  CvStint s;
  s.current = true;
  EXPECT_FALSE(s.endLabel());
  s.current = false;
  EXPECT_EQ(s.endLabel(), "Left");
  s.reason = QStringLiteral("released");
  EXPECT_EQ(s.endLabel(), "Released");
  s.reason = QStringLiteral("mutual_agreement");
  EXPECT_EQ(s.endLabel(), "Mutual agreement");
  EXPECT_EQ(CvMilestone{QStringLiteral("first_team_join")}.label(), "First team");
  EXPECT_EQ(CvMilestone{QStringLiteral("first_top_ten")}.label(), "First top ten");
}

TEST(RiderCvRecord, ATeamDesignThatDoesNotReadGivesThePlainLook) {
  const std::optional<CvTeam> team = CvTeam::fromJson(
      QJsonDocument::fromJson(R"({"name": "Harbour Flyers", "tag": "HBF", "card_design": {"primary": 5, "sponsors": "x"}})").object());
  ASSERT_TRUE(team);
  EXPECT_EQ(cvTeamIdentity(*team).name(), "Harbour Flyers");
}

class RiderCvLoadTest : public FakeBackendServiceTest {};

TEST_F(RiderCvLoadTest, CallsTheProcedureForTheRiderAndPassesFailuresOn) {
  signIn();
  backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(R"({"rider_id": "a b/c", "profile": {"display_name": "Ana"}})"));
  const std::optional<RiderCv> cv = await(SupabaseRiderCvApi::load(QStringLiteral("a b/c")));
  ASSERT_TRUE(cv);
  EXPECT_EQ(cv->profile.displayName, "Ana");
  EXPECT_EQ(fakeParseJson(rpcRequests(QStringLiteral("fn_rider_cv")).last().body).toObject(),
            (QJsonObject{{"p_rider", "a b/c"}}));
  backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(R"({"rider_id": "  "})"));
  EXPECT_FALSE(await(SupabaseRiderCvApi::load(QStringLiteral("r1")))) << "a blank rider id is no CV";
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})");
  EXPECT_ANY_THROW(await(SupabaseRiderCvApi::load(QStringLiteral("r1"))));
}

}  // namespace
}  // namespace qor::test
