/*
 * Checks the two staff-side readers, TeamCoachView and RaceDesk, on JSON with missing, null and
 * wrongly typed parts. Both refuse a record they cannot identify, drop list entries without an id
 * and fill the remaining gaps with defaults. The entries that survive keep their order, so the
 * tests address them by their new index.
 */
#include "app/features/race_plan/race_plan_api.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Parses the text as the single element of an array, so "[]" reaches the reader as an empty array
// and not as an empty document.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(TeamCoachViewTest, ReadsPicksTrainingAndSkipsRidersWithoutId) {
  EXPECT_FALSE(TeamCoachView::fromJson(json(R"({"team_id": " "})")));
  const std::optional<TeamCoachView> view = TeamCoachView::fromJson(json(R"({
    "team_id": "t1", "caps": {"view_availability": true, "condition_edit": "true"},
    "next_stage": {"stage_id": "s2", "stage_number": "3"},
    "riders": [
      {"rider_id": "r1", "next": {"effective": "maybe", "pick": {"reserve": true}}, "training": {}},
      {"name": "no id"},
      {"rider_id": "r2", "next": {"pick": "yes"}, "race_load": {"races_14d": 2.7}},
      "x"
    ]})"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->teamName, "Your team");
  EXPECT_TRUE(view->canViewAvailability);
  // Only a real true grants a right; the text "true" does not. Numbers are read more freely, as
  // the stage number "3" below becomes 3.
  EXPECT_FALSE(view->canEditCondition);
  EXPECT_EQ(view->nextStageNumber, 3);
  ASSERT_EQ(view->riders.size(), 2);
  const CoachRider& first = view->riders[0];
  EXPECT_TRUE(first.picked);
  // The pick names no slot, yet the rider counts as picked: the object alone decides that.
  EXPECT_FALSE(first.slot);
  EXPECT_TRUE(first.reserve);
  EXPECT_EQ(first.effective, StageAvailability::maybe);
  ASSERT_TRUE(first.training);  // an empty object is a record of zeros
  EXPECT_FALSE(first.training->shared);
  EXPECT_EQ(first.training->rides7d, 0);
  const CoachRider& second = view->riders[1];
  EXPECT_FALSE(second.picked);  // a pick that is not an object is no pick
  EXPECT_FALSE(second.training);
  // The fraction is cut, not rounded: 2.7 races read as 2.
  EXPECT_EQ(second.races14d, 2);
  EXPECT_EQ(second.name, "Rider");
}

TEST(RaceDeskTest, ReadsStagesWithDefaultsAndKeepsTheirOrder) {
  EXPECT_FALSE(RaceDesk::fromJson(json("[]")));
  const std::optional<RaceDesk> desk = RaceDesk::fromJson(json(R"({
    "team_id": "t1", "on_hold": true, "stages": [
      {"stage_id": "s1", "availability": null},
      {"stage_number": 2},
      {"stage_id": "s3", "stage_number": 3, "plan": {"status": "published", "announced": false, "phases": 2},
       "objective": {"objective": "Win", "target": "Top 3"}, "lineup": {"state": "locked"},
       "availability": {"riders": 6, "yes": 4}}
    ]})"));
  ASSERT_TRUE(desk);
  EXPECT_TRUE(desk->onHold);
  // The entry without a stage_id is gone, so s3 moves up from the third place to index 1.
  ASSERT_EQ(desk->stages.size(), 2);
  const DeskStage& bare = desk->stages[0];
  EXPECT_EQ(bare.name, "Stage");
  EXPECT_EQ(bare.plan.status, PlanStatus::none);
  // Without a plan object the status is none but announced is true; it takes an explicit false, as
  // in s3, to turn it off.
  EXPECT_TRUE(bare.plan.announced);
  // One sum stands for three checks that a missing plan counts nothing.
  EXPECT_EQ(bare.plan.dialCount + bare.plan.phaseCount + bare.plan.momentCount, 0);
  EXPECT_EQ(bare.availability.riders + bare.availability.yes, 0);
  const DeskStage& full = desk->stages[1];
  EXPECT_EQ(full.stageId, "s3");
  EXPECT_EQ(full.plan.status, PlanStatus::published);
  EXPECT_FALSE(full.plan.announced);
  EXPECT_EQ(full.plan.phaseCount, 2);
  EXPECT_EQ(full.objective, "Win");
  EXPECT_EQ(full.target, "Top 3");
  EXPECT_EQ(full.lineup.state, LineupState::locked);
  EXPECT_EQ(full.availability.yes, 4);
}

}  // namespace
}  // namespace qor
