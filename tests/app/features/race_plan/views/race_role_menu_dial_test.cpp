/*
 * Checks two input widgets on their own: the menu that picks a rider's race role and the control
 * that sets one plan dial. Both report a choice through a callback with an optional value, where
 * empty means no role or no value of one's own. The tests trigger actions or click steps, then
 * compare what was reported with what the widget shows.
 */
#include "app/features/race_plan/views/plan_dial_control.h"
#include "app/features/race_plan/views/race_role_menu.h"

#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(RaceRoleMenuTest, ListsNoRoleThenTheOfferedRolesAndReportsTheChoice) {
  // The outer optional tells whether the callback ran and the inner one holds the role, so a
  // reported "No role" differs from no report at all.
  std::optional<std::optional<RaceRole>> chosen;
  RaceRoleMenu menu(RaceRole::climber, [&](std::optional<RaceRole> r) { chosen = r; });
  QStringList keys;
  for (QAction* action : menu.menu()->actions()) keys << action->objectName();
  EXPECT_EQ(keys.join(","),
            "race-role-menu-none,race-role-menu-leader,race-role-menu-sprinter,race-role-menu-climber,"
            "race-role-menu-rouleur,race-role-menu-domestique,race-role-menu-breakaway,race-role-menu-free,"
            "race-role-menu-road_captain");
  EXPECT_EQ(menu.toolTip(), "Race role");
  EXPECT_GE(menu.minimumWidth(), 44);
  menu.findChild<QAction*>("race-role-menu-road_captain")->trigger();
  EXPECT_EQ(chosen, std::optional<std::optional<RaceRole>>(RaceRole::roadCaptain));
  menu.findChild<QAction*>("race-role-menu-none")->trigger();
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(*chosen);  // "No role" reports none

  QList<RaceRole> seven = allRaceRoles();
  seven.removeAll(RaceRole::roadCaptain);
  RaceRoleMenu readOnly(std::nullopt, {}, seven);
  // Seven offered roles plus the "No role" entry make eight actions.
  EXPECT_EQ(readOnly.menu()->actions().size(), 8);
  readOnly.findChild<QAction*>("race-role-menu-leader")->trigger();  // no callback: nothing happens
  EXPECT_FALSE(readOnly.role());
}

TEST(PlanDialControlTest, APlanValueShowsAsPlanAndTappingSetsThenClears) {
  // Starts at -1, so the 4 expected after the first click can only come from the callback.
  std::optional<int> reported = -1;
  PlanDialControl::Options options;
  options.dial = PlanDial::climbing;
  // Only the plan's value is set, so the control shows step 4 as its effective step and marks the
  // text with "(plan)".
  options.planValue = 4;
  options.unsetLabel = QStringLiteral("As the plan");
  options.keyPrefix = QStringLiteral("phase-dial");
  options.onChanged = [&](std::optional<int> v) { reported = v; };
  PlanDialControl control(options);
  // The control is never shown, so it gets a size here for the step's rectangle and the click at
  // its centre.
  control.resize(400, control.sizeHint().height());
  EXPECT_EQ(control.objectName(), "phase-dial-climbing");
  EXPECT_EQ(control.stateText(), "Set the pace (plan)");
  EXPECT_EQ(control.effectiveStep(), 4);
  QWidget* four = control.findChild<QWidget*>("phase-dial-climbing-4");
  ASSERT_TRUE(four);
  EXPECT_EQ(four->toolTip(), "Climbing: Set the pace");
  QTest::mouseClick(four, Qt::LeftButton, {}, four->rect().center());
  EXPECT_EQ(reported, 4);
  // The reported value is handed back as the control's own. It equals the plan's 4, yet the
  // "(plan)" mark goes, because an own value takes precedence. Finishing the motion first keeps
  // the checks independent of animation time.
  control.setValue(4);
  control.finishMotion();
  EXPECT_EQ(control.stateText(), "Set the pace");
  QTest::mouseClick(four, Qt::LeftButton, {}, four->rect().center());
  EXPECT_EQ(reported, std::nullopt);  // tapping the chosen step clears it
}

TEST(PlanDialControlTest, StepsCarryLabelsFrom436PixelsAndReadOnlyHasNoSteps) {
  PlanDialControl::Options options;
  // The callback does nothing but must be set: a control without one is read-only, as the summary
  // below shows.
  options.onChanged = [](std::optional<int>) {};
  PlanDialControl control(options);
  // The two widths lie on either side of the limit: 435 is still too narrow and 436 is enough.
  control.resize(435, control.height());
  EXPECT_FALSE(control.stepsCarryLabels());
  control.resize(436, control.height());
  EXPECT_TRUE(control.stepsCarryLabels());

  PlanDialControl::Options read;
  read.value = 2;
  PlanDialControl summary(read);
  EXPECT_FALSE(summary.editable());
  // An editable control with the default dial and prefix would have a step of this name.
  EXPECT_FALSE(summary.findChild<QWidget*>("dial-aggression-1"));
  EXPECT_EQ(summary.shownFill(), 2);
  EXPECT_EQ(summary.stateText(), "Cautious");
  EXPECT_LT(summary.sizeHint().height(), control.sizeHint().height());
}

}  // namespace
}  // namespace qor
