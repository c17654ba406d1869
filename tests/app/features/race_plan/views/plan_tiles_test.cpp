/*
 * Checks how phases and key moments of a plan are drawn as tiles, as marks on the stage profile
 * and in the strip that holds the chart. The tests build the widgets directly from a small
 * hand-made profile and read back labels, object names and marks. A key moment is placed by
 * matching its segmentOrd to the ord of a profile marker, and both the tile text and the chart
 * marks depend on that match.
 */
#include "app/features/race_plan/models/plan_annotations.h"
#include "app/features/race_plan/views/plan_profile_strip.h"
#include "app/features/race_plan/views/plan_tiles.h"

#include "app/core/stages/views/stage_profile_chart.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A single 40 km lap with a sprint of ord 3 at km 12.34; the finish has no ord.
StageProfile profile(bool approximate) {
  StageProfile p;
  p.totalKm = 40;
  p.lapKm = 40;
  p.lapStartsKm = {0};
  p.approximate = approximate;
  p.markers = {{.kind = ProfileMarkerKind::sprint, .atKm = 12.34, .lap = 1, .ord = 3}, {.kind = ProfileMarkerKind::finish, .atKm = 40, .lap = 1, .ord = std::nullopt}};
  return p;
}

TEST(PlanTilesTest, APhaseTileShowsItsTriggerAndTagsInDialOrder) {
  PlanPhase phase;
  phase.name = QStringLiteral("Final");
  phase.trigger = PhaseTrigger::kmToGo(10);
  phase.dials = {{PlanDial::climbing, 5}, {PlanDial::aggression, 1}};
  int taps = 0;
  // The index counts from zero and the object name from one, so index 1 becomes "phase-tile-2".
  PhaseTile tile(1, phase, nullptr, nullptr, [&] { ++taps; });
  EXPECT_EQ(tile.objectName(), "phase-tile-2");
  EXPECT_EQ(tile.findChild<QLabel*>("phase-trigger")->text(), "10 km to go");
  QStringList tags;
  for (QWidget* tag : tile.findChildren<QWidget*>("phase-dial-tag")) tags << tag->accessibleName();
  // The dials were given with climbing first, yet aggression leads the tags.
  EXPECT_EQ(tags, (QStringList{"Aggression: Passive", "Climbing: Attack"}));
  QTest::mouseClick(&tile, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
}

TEST(PlanTilesTest, AKeyMomentTileNamesItsKmOnlyWhenPlaced) {
  const StageProfile p = profile(false);
  KeyMoment sprint;
  sprint.kind = KeyMomentKind::sprint;
  sprint.segmentOrd = 3;
  // Ord 3 matches the sprint marker at 12.34, shown with one decimal.
  EXPECT_EQ(keyMomentKindLine(sprint, &p), "Sprint · km 12.3");
  sprint.segmentOrd = 9;  // not on this profile
  EXPECT_EQ(keyMomentKindLine(sprint, &p), "Sprint");
  KeyMomentTile tile(0, sprint, &p, nullptr);
  EXPECT_EQ(tile.objectName(), "key-moment-tile-1");
  EXPECT_EQ(tile.findChild<QLabel*>("key-moment-title")->text(), "Sprint");
  // An empty description creates no label at all.
  EXPECT_FALSE(tile.findChild<QLabel*>("key-moment-description"));
}

TEST(PlanTilesTest, AnnotationsSkipTheStartAndTheStripCaptionsOnlyApproximations) {
  RacePlan plan;
  plan.phases = {PlanPhase(), PlanPhase{QStringLiteral("Go"), PhaseTrigger::km(12), std::nullopt, {}}};
  KeyMoment sprint;
  sprint.kind = KeyMomentKind::sprint;
  sprint.segmentOrd = 3;
  KeyMoment nowhere;
  nowhere.kind = KeyMomentKind::kom;
  plan.keyMoments = {nowhere, sprint};
  const StageProfile p = profile(false);
  const QList<ProfileAnnotation> marks = planAnnotations(plan, p, nullptr);
  // Two phases and two moments go in, but the opening phase and the unplaced moment get no mark.
  // Labels keep the position in the plan: the sprint is "2" although it is the first moment drawn.
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0], (ProfileAnnotation{12, QStringLiteral("P2"), ProfileAnnotationKind::phase}));
  EXPECT_EQ(marks[1].label, "2");

  PlanProfileStrip recorded(p, plan, nullptr);
  EXPECT_EQ(recorded.objectName(), "plan-profile");
  EXPECT_FALSE(recorded.findChild<QLabel*>("plan-profile-approximate"));
  EXPECT_EQ(recorded.findChild<StageProfileChart*>()->height(), 160);
  EXPECT_EQ(recorded.findChild<StageProfileChart*>()->marks().size(), 2);
  // Same plan and distances; only the approximate flag differs, and it brings the caption.
  PlanProfileStrip approximate(profile(true), plan, nullptr);
  EXPECT_TRUE(approximate.findChild<QLabel*>("plan-profile-approximate"));
}

}  // namespace
}  // namespace qor
