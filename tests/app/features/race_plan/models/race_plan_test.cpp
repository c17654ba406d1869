/*
 * Covers the plan's value types from JSON to screen text: roles, dials, phases with their
 * triggers, key moments, the whole RacePlan and the StagePlanView around it. Reading is lenient
 * and writing is strict, so a text may keep its spaces in memory and lose them only in toJson().
 * The trigger and moment tests place things on the course that threeLaps() builds. The tests need
 * no backend and can run in any order.
 */
#include "app/features/race_plan/race_plan_api.h"

#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(RaceRoleTest, ParsesOnlyTheExactStoredKeyAndListsInOrder) {
  EXPECT_EQ(raceRoleTryParse(QJsonValue("road_captain")), RaceRole::roadCaptain);
  // The match is exact: the enum's own spelling, another case or a leading space each give no
  // role.
  for (const char* text : {"roadCaptain", "Leader", " leader"}) EXPECT_FALSE(raceRoleTryParse(QJsonValue(text))) << text;
  EXPECT_FALSE(raceRoleTryParse(QJsonValue()));
  EXPECT_FALSE(raceRoleTryParse(QJsonValue(1)));
  EXPECT_EQ(raceRoleLabel(RaceRole::free), "Free role");
  QStringList labels;
  for (RaceRole role : allRaceRoles()) labels << raceRoleLabel(role);
  EXPECT_EQ(labels.join(","), "Leader,Sprinter,Climber,Rouleur,Domestique,Breakaway,Free role,Road captain");
  EXPECT_EQ(raceRoleKey(RaceRole::roadCaptain), "road_captain");
}

TEST(PlanDialTest, ReadsOnlyKnownKeysWithStepsOneToFive) {
  // "3" reads as 3 and 3.9 is cut to 3. The steps 0 and 6 are dropped, not moved to the nearest
  // end, and "Aggression" is no known key because of its capital.
  const DialMap dials = readDialMap(json(R"({"aggression": "3", "climbing": 3.9, "positioning": 0,
                                             "pace_control": 6, "Aggression": 5, "breakaway": 5})"));
  EXPECT_EQ(dials, (DialMap{{PlanDial::aggression, 3}, {PlanDial::breakaway, 5}, {PlanDial::climbing, 3}}));
  EXPECT_TRUE(readDialMap(json("[1]")).empty());
  // The label is more forgiving than readDialMap: a step outside one to five still gets a text.
  EXPECT_EQ(planDialStepLabel(PlanDial::climbing, 9), "Attack");
  EXPECT_EQ(planDialStepLabel(PlanDial::climbing, 0), "Defend");
}

TEST(RacePlanTest, WritesTrimmedTextsRolesInOrderAndEqualFingerprints) {
  RacePlan plan;
  plan.strategy = QStringLiteral("  Ride for the sprint  ");
  plan.notes = QStringLiteral("   ");
  plan.roleInstructions[RaceRole::roadCaptain] = QStringLiteral(" Call it ");
  plan.roleInstructions[RaceRole::leader] = QStringLiteral("Sit in");
  // A text that trims to nothing must not reach the backend, so the climber is missing from the
  // keys below.
  plan.roleInstructions[RaceRole::climber] = QStringLiteral("   ");
  KeyMoment finish;
  finish.kind = KeyMomentKind::finish;
  finish.segmentOrd = 4;
  finish.km = 12.34567;
  plan.keyMoments = {finish};
  const QJsonObject o = plan.toJson();
  EXPECT_EQ(o.value("strategy").toString(), "Ride for the sprint");
  EXPECT_TRUE(o.value("notes").isNull());
  // QJsonObject keeps its keys sorted, so this list shows which roles were written, whatever the
  // order they were set in.
  EXPECT_EQ(o.value("role_instructions").toObject().keys(), (QStringList{"leader", "road_captain"}));
  const QJsonObject moment = o.value("key_moments").toArray().at(0).toObject();
  // Distances are written with three decimals: 12.34567 becomes 12.346.
  EXPECT_DOUBLE_EQ(moment.value("km").toDouble(), 12.346);
  // The finish is not a segment, so the ord of 4 set above is left out.
  EXPECT_FALSE(moment.contains("segment_ord"));
  EXPECT_EQ(moment.value("description").toString(), "");

  // The same two dials are set in opposite order; a fingerprint that depended on that order would
  // make equal plans look changed.
  RacePlan a, b;
  a.dials[PlanDial::climbing] = 2;
  a.dials[PlanDial::aggression] = 4;
  b.dials[PlanDial::aggression] = 4;
  b.dials[PlanDial::climbing] = 2;
  EXPECT_EQ(a.fingerprint(), b.fingerprint());
}

TEST(RacePlanTest, SaveFormCarriesTheBaseInUtcWithAllItsDigits) {
  const RacePlan plan;
  // 13:00 at +01:00 is 12:00 UTC. The six digits have to survive the shift, and a QDateTime holds
  // milliseconds only, so going through one alone would cut .123456 to .123.
  const QJsonObject with = plan.saveJson(QStringLiteral("2030-01-01T13:00:00.123456+01:00"));
  EXPECT_EQ(with.value("base_updated_at").toString(), "2030-01-01T12:00:00.123456Z");
  const QJsonObject without = plan.saveJson(std::nullopt);
  // Without a base the key is still written, as an explicit null.
  EXPECT_TRUE(without.contains("base_updated_at") && without.value("base_updated_at").isNull());
}

TEST(RacePlanTest, ReadsLenientlyAndCopiesWithoutClearing) {
  const std::optional<RacePlan> plan = RacePlan::fromJson(json(R"({
    "strategy": "Go", "notes": " ", "dials": {"aggression": 2},
    "phases": [{"trigger_type": "nope"}, 3, {"name": "Final", "trigger_type": "km_to_go", "trigger_value": "10"}],
    "key_moments": [{"kind": "odd", "description": null}, {"kind": "kom", "segment_ord": "4", "lap": 0}],
    "role_instructions": {"leader": "Win", "Leader": "x", "sprinter": 3, "road_captain": " Calm "}})"));
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->strategy, "Go");
  EXPECT_FALSE(plan->notes);
  // The bare 3 is dropped, while the object with an unknown trigger type stays as a phase with a
  // default name that begins at the start.
  ASSERT_EQ(plan->phases.size(), 2);
  EXPECT_EQ(plan->phases[0].name, "Phase");
  EXPECT_EQ(plan->phases[0].trigger.type, PhaseTriggerType::start);
  EXPECT_EQ(plan->phases[1].trigger.type, PhaseTriggerType::kmToGo);
  ASSERT_EQ(plan->keyMoments.size(), 2);
  EXPECT_EQ(plan->keyMoments[0].kind, KeyMomentKind::custom);
  EXPECT_EQ(plan->keyMoments[0].description, "");  // null is no description, not a broken plan
  EXPECT_EQ(plan->keyMoments[1].segmentOrd, 4);
  EXPECT_EQ(plan->keyMoments[1].lap, 0);
  // Two of the four entries survive: "Leader" is no stored key, and the sprinter's 3 is no text.
  EXPECT_EQ(plan->roleInstructions.size(), 2u);
  // Reading keeps the spaces; toJson() is where they are trimmed.
  EXPECT_EQ(plan->roleInstructions.at(RaceRole::roadCaptain), " Calm ");
  EXPECT_FALSE(RacePlan::fromJson(json("[]")));
  // A description of the wrong type is the exception to lenient reading: a number there throws for
  // the whole plan.
  EXPECT_THROW(RacePlan::fromJson(json(R"({"key_moments": [{"description": 5}]})")), RecordFormatError);

  // A field that is named replaces the old value even when it is empty, and a field left out is
  // kept. That is how notes and phases can be emptied while the strategy stays "Go".
  const RacePlan copy = plan->copyWith({.notes = QString(), .phases = QList<PlanPhase>{}});
  EXPECT_EQ(copy.strategy, "Go");
  EXPECT_EQ(copy.notes, "");
  EXPECT_TRUE(copy.phases.isEmpty());
  EXPECT_EQ(copy.keyMoments, plan->keyMoments);
  EXPECT_TRUE(RacePlan().isEmpty());
  EXPECT_FALSE(plan->isEmpty());
  EXPECT_TRUE(plan->hasBriefing());
}

// A 40 km course with a lead-in of 1 km and three laps of 13 km, starting at 1, 14 and 27. The
// same KOM, ord 4, is passed at 6 and again at 19, one lap later. The sprint at 0.8 lies in the
// lead-in, which counts as lap 0.
StageProfile threeLaps() {
  StageProfile p;
  p.totalKm = 40;
  p.leadInKm = 1;
  p.lapKm = 13;
  p.laps = 3;
  p.lapStartsKm = {1, 14, 27};
  p.markers = {{.kind = ProfileMarkerKind::sprint, .atKm = 0.8, .lap = 0, .ord = 2},
               {.kind = ProfileMarkerKind::kom, .atKm = 6, .lap = 1, .ord = 4},
               {.kind = ProfileMarkerKind::kom, .atKm = 19, .lap = 2, .ord = 4},
               {.kind = ProfileMarkerKind::finish, .atKm = 40, .lap = 3, .ord = std::nullopt}};
  return p;
}

TEST(PhaseTriggerTest, FactoriesAndGettersReadTheValue) {
  EXPECT_EQ(PhaseTrigger::km(12.0).value, "12");
  EXPECT_EQ(PhaseTrigger::km(12.26).value, "12.3");
  EXPECT_EQ(PhaseTrigger::kmToGo(0.0).value, "0");
  const PhaseTrigger twoParts{PhaseTriggerType::segment, QStringLiteral("7@3")};
  EXPECT_EQ(twoParts.segmentOrd(), 7);
  // A segment's value is its ord, then optionally "@" and the lap: "7@3" is segment 7 on lap 3.
  EXPECT_EQ(twoParts.segmentLap(), 3);
  const PhaseTrigger three{PhaseTriggerType::segment, QStringLiteral("7@3@1")};
  EXPECT_EQ(three.segmentOrd(), 7);
  // With a third part the lap is no longer readable, but the ord before the first "@" still is.
  EXPECT_FALSE(three.segmentLap());
  EXPECT_FALSE((PhaseTrigger{PhaseTriggerType::segment, QStringLiteral("7")}).segmentLap());
  EXPECT_FALSE((PhaseTrigger{PhaseTriggerType::lap, QStringLiteral("last")}).lapNumber());
}

TEST(PhaseTriggerTest, PlacesTriggersOnTheProfile) {
  const StageProfile p = threeLaps();
  RouteFacts route;
  route.segments = {RouteSegment{.ord = 4, .fromKm = 5.0, .toKm = 6.0, .name = QStringLiteral("Epic KOM")}};
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::lap, QStringLiteral("last")}).kmOn(p, nullptr), 27);
  // There is no lap 9 on a course of three, so the trigger falls on the start of the last lap.
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::lap, QStringLiteral("9")}).kmOn(p, nullptr), 27);
  // 50 km to go on a 40 km course would be at -10, which is held at the start line.
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::kmToGo, QStringLiteral("50")}).kmOn(p, nullptr), 0);
  // The route gives the segment's first passage, from km 5; lap 2 lies 13 km further on, at 18.
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::segment, QStringLiteral("4@2")}).kmOn(p, &route), 18);
  // The segment's start is known from the route alone, so without one there is no place, even
  // though the profile has a marker with ord 4.
  EXPECT_FALSE((PhaseTrigger{PhaseTriggerType::segment, QStringLiteral("4@2")}).kmOn(p, nullptr));
  EXPECT_FALSE((PhaseTrigger{PhaseTriggerType::km, QStringLiteral("x")}).kmOn(p, nullptr));
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::segment, QStringLiteral("4@2")}).label(&route), "Epic KOM · lap 2");
  // The route has no segment 5, so the label falls back to the number.
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::segment, QStringLiteral("5")}).label(&route), "Segment 5");
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::kmToGo, std::nullopt}).label(), "? km to go");
  EXPECT_EQ((PhaseTrigger{PhaseTriggerType::lap, QStringLiteral("last")}).label(), "Last lap");
}

TEST(KeyMomentTest, SuggestsMarkersThenTheFinishAndPlacesMoments) {
  StageProfile flat;
  flat.totalKm = 30;
  flat.markers = {{.kind = ProfileMarkerKind::finish, .atKm = 30, .lap = 1, .ord = std::nullopt}};
  const QList<KeyMoment> only = suggestedKeyMoments(flat);
  ASSERT_EQ(only.size(), 1);
  EXPECT_EQ(only[0].kind, KeyMomentKind::finish);
  EXPECT_EQ(only[0].kmMark, "Finish");

  const StageProfile p = threeLaps();
  const QList<KeyMoment> moments = suggestedKeyMoments(p);
  // Four markers give four moments; the finish among them is not added a second time.
  ASSERT_EQ(moments.size(), 4);
  EXPECT_EQ(moments[0].kind, KeyMomentKind::sprint);
  EXPECT_EQ(moments[0].lap, 0);
  EXPECT_EQ(moments[2].kmMark, "km 19.0");
  KeyMoment kom;
  kom.kind = KeyMomentKind::kom;
  kom.segmentOrd = 4;
  kom.lap = 2;
  EXPECT_EQ(kom.kmOn(&p), 19);
  EXPECT_EQ(kom.title(), "KOM · lap 2");
  EXPECT_TRUE(kom.samePlace(moments[2]));
  // The segment is the same but the lap is 1 and not 2, so it is another place.
  EXPECT_FALSE(kom.samePlace(moments[1]));
  KeyMoment a, b;
  a.kind = b.kind = KeyMomentKind::finish;
  a.km = 1;
  // A course has one finish, so two finish moments match even though only one of them has a km.
  EXPECT_TRUE(a.samePlace(b));
  // The profile decides where the finish is; the moment's own km of 1 is passed over.
  EXPECT_EQ(a.kmOn(&p), 40);
}

TEST(KeyMomentTest, SwappingExchangesEveryField) {
  KeyMoment a{.kind = KeyMomentKind::sprint,
              .segmentOrd = 3,
              .lap = 1,
              .km = 12.5,
              .kmMark = "km 12.5",
              .description = "Lead out"};
  KeyMoment b{.description = "Attack"};
  // The copies are taken first because the swap overwrites both sides. Since a has every field set
  // and b little more than a description, a field that was not exchanged would show in the
  // comparisons.
  const KeyMoment oldA = a, oldB = b;
  using std::swap;
  swap(a, b);
  EXPECT_EQ(a, oldB);
  EXPECT_EQ(b, oldA);
}

TEST(StagePlanViewTest, ReadsTheViewAndKeepsTheExactBase) {
  EXPECT_FALSE(StagePlanView::fromJson(json(R"({"stage_id": "s1"})")));
  const std::optional<StagePlanView> view = StagePlanView::fromJson(json(R"({
    "stage_id": "s1", "team_id": "t1", "team_name": " ", "status": "Published", "announced": "yes",
    "updated_at": "2026-12-27T10:00:00.123456+00:00", "writers": ["A", " ", 3, "B"],
    "caps": {"edit": true, "publish": 1}, "draft": {"strategy": "x"}})"));
  ASSERT_TRUE(view);
  // The answer does not say whether the team races, and silence counts as yes.
  EXPECT_TRUE(view->races);
  EXPECT_EQ(view->teamName, "Your team");
  // The status is matched by its exact spelling, so "Published" falls back to none.
  EXPECT_EQ(view->status, PlanStatus::none);
  EXPECT_FALSE(view->announced);
  // The text is kept beside the parsed time because it goes back as the base of the next save,
  // where a lost digit would no longer match the stored version.
  EXPECT_EQ(view->updatedAtText, "2026-12-27T10:00:00.123456+00:00");
  EXPECT_TRUE(view->updatedAt);
  EXPECT_EQ(view->writers, (QStringList{"A", "B"}));
  EXPECT_TRUE(view->canEdit);
  EXPECT_FALSE(view->canPublish);
  ASSERT_TRUE(view->draft);
  EXPECT_FALSE(view->published);
}

TEST(RaceTimeLabelTest, WritesHoursOnlyFromOneHour) {
  // 3723 seconds are one hour, two minutes and three seconds; below the hour the minutes lose
  // their leading zero.
  EXPECT_EQ(raceTimeLabel(3723000), "1:02:03");
  EXPECT_EQ(raceTimeLabel(754000), "12:34");
  // Milliseconds are cut, not rounded: 59999 does not become a full minute.
  EXPECT_EQ(raceTimeLabel(59999), "0:59");
  EXPECT_EQ(raceTimeLabel(3600000), "1:00:00");
}

}  // namespace
}  // namespace qor
