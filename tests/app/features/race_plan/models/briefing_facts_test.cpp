/*
 * Checks how BriefingFacts::fromJson turns loosely typed JSON into facts, and how divisions and
 * jersey leaders derive links and titles from their fields. The JSON tests parse a literal through
 * json() and read the optional that comes back. A record without its id is refused or dropped,
 * while a part of the wrong type falls back to a default or stays empty. The tests share no state.
 */
#include "app/features/race_plan/race_plan_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The brackets let a caller pass a bare value as well as an object. Text that does not parse gives
// an empty array, whose at(0) is an undefined value, so a typo in a literal shows up as a refused
// record and not as a parse error.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(BriefingFactsTest, NeedsAStageWithAnId) {
  // An id of spaces counts as no id, and without a stage id there are no facts at all.
  EXPECT_FALSE(BriefingFacts::fromJson(json(R"({"stage": {"stage_id": " "}})")));
  EXPECT_FALSE(BriefingFacts::fromJson(json(R"({"stage": "s1"})")));
  const std::optional<BriefingFacts> facts =
      BriefingFacts::fromJson(json(R"({"stage": {"stage_id": "s1", "distance_km": 42.5, "elevation_m": 300},
                                       "route": "nope", "on_hold": "true"})"));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->distanceKm, 42.5);  // a route that is no object: the stage's numbers
  EXPECT_EQ(facts->elevationM, 300);
  EXPECT_EQ(facts->timezone, "Europe/Copenhagen");
  EXPECT_FALSE(facts->onHold);
  const std::optional<BriefingFacts> routed =
      BriefingFacts::fromJson(json(R"({"stage": {"stage_id": "s1", "distance_km": 42.5}, "route": {"elevation_m": 9}})"));
  // Once the route is an object its numbers stand alone: the stage's 42.5 km does not fill in for
  // the distance it leaves out.
  EXPECT_FALSE(routed->distanceKm);
  EXPECT_EQ(routed->elevationM, 9);
}

TEST(BriefingFactsTest, ReadsLinksOnlyWhenTheyAreSound) {
  const struct {
    const char* zp;
    const char* zwift;
    std::optional<QString> zid;
    bool zwiftLink;
  } cases[] = {
      {" 12345 ", "https://www.zwift.com/events/view/1", QStringLiteral("12345"), true},
      {"12a45", "http://www.zwift.com/events/view/1", std::nullopt, false},
      {"-5", "not a link", std::nullopt, false},
  };
  for (const auto& c : cases) {
    FactsDivision d;
    d.zpEventId = QString::fromLatin1(c.zp);
    d.zwiftEventUrl = QString::fromLatin1(c.zwift);
    const std::optional<QUrl> zp = d.zwiftPowerUri();
    // The zid is read back out of the built link, which shows that " 12345 " was trimmed on the
    // way in; "12a45" and "-5" give no link.
    EXPECT_EQ(zp ? std::optional<QString>(QUrlQuery(*zp).queryItemValue("zid")) : std::nullopt, c.zid) << c.zp;
    if (zp) {
      EXPECT_EQ(zp->scheme(), "https");
    }
    EXPECT_EQ(bool(d.zwiftEventUri()), c.zwiftLink) << c.zwift;
  }
  EXPECT_EQ((JerseyLeader{QStringLiteral("polka")}).title(), "Polka");
  EXPECT_EQ((JerseyLeader{QStringLiteral("red")}).title(), "Red (KOM)");
}

TEST(BriefingFactsTest, ReadsListsAndTheTeamSide) {
  const std::optional<BriefingFacts> facts = BriefingFacts::fromJson(json(R"({
    "stage": {"stage_id": "s1"},
    "divisions": [{"division_id": "d1"}, {"name": "no id"}, 4],
    "jerseys": [{"division_id": "d1", "leaders": [{"jersey": "green"}, {"rider_name": "no jersey"}]}],
    "history": [{"stage_id": "old", "race_date": 5, "winners": [{"finish_time_ms": 3723000}]}, {"stage_number": 2}],
    "team": {"team_id": "t1", "standing": {"points": 40},
             "riders": [{"rider_id": "r1", "race_role": "road_captain", "availability": "yes", "me": true},
                        {"rider_id": "r2", "race_role": "Leader"}, {"name": "x"}]}})"));
  ASSERT_TRUE(facts);
  ASSERT_EQ(facts->divisions.size(), 1);
  EXPECT_EQ(facts->divisions[0].name, "Division");
  ASSERT_EQ(facts->jerseys.size(), 1);
  EXPECT_EQ(facts->jerseys[0].leaders.size(), 1);
  ASSERT_EQ(facts->history.size(), 1);
  EXPECT_EQ(facts->history[0].stageNumber, 0);
  // A number is no date, but the entry stays because it has its stage_id; the one with only a
  // stage_number is dropped.
  EXPECT_FALSE(facts->history[0].raceDate);
  EXPECT_EQ(facts->history[0].winners[0].finishTimeMs, 3723000);
  ASSERT_TRUE(facts->team);
  EXPECT_FALSE(facts->team->standing);  // no position: no standing, whatever the points
  ASSERT_EQ(facts->team->riders.size(), 2);
  EXPECT_EQ(facts->team->riders[0].raceRole, RaceRole::roadCaptain);
  EXPECT_EQ(facts->team->riders[0].availability, StageAvailability::yes);
  EXPECT_TRUE(facts->team->riders[0].me);
  // "Leader" with a capital is not a stored key, so the rider is kept without a role.
  EXPECT_FALSE(facts->team->riders[1].raceRole);
}

}  // namespace
}  // namespace qor
