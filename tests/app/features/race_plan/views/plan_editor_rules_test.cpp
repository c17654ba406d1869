/*
 * Checks the editor's rules on a PlanEditor built straight from its inputs, without a backend or a
 * window. The view gives the status, the rights and the draft, and the defaults stand in when
 * there is no draft. Each test then looks up widgets by object name or calls the editor itself to
 * see what is offered, enabled or changed.
 */
#include "app/features/race_plan/views/plan_editor.h"

#include "app/features/race_plan/views/plan_dial_control.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A stage without a draft or a published plan, seen by someone who may edit and publish; tests
// change only the fields they are about.
StagePlanView freshView() {
  StagePlanView view;
  view.stageId = QStringLiteral("s6");
  view.teamId = QStringLiteral("t1");
  view.canEdit = view.canPublish = true;
  return view;
}

// Gives null when no such child exists, so the tests also use it to ask whether something is there
// at all.
QLabel* label(QWidget& root, const char* key) { return root.findChild<QLabel*>(QString::fromLatin1(key)); }
QPushButton* push(QWidget& root, const char* key) { return root.findChild<QPushButton*>(QString::fromLatin1(key)); }

TEST(PlanStatusTextTest, SaysWhatTheRidersRead) {
  StagePlanView view = freshView();
  EXPECT_EQ(planStatusText(view), "No plan yet — the riders see nothing until you publish one.");
  view.status = PlanStatus::ready;
  EXPECT_EQ(planStatusText(view), "A draft — the riders see nothing until it is published.");
  view.status = PlanStatus::published;
  view.dirty = true;
  EXPECT_EQ(planStatusText(view), "Published · your changes since are a draft — publish again to share them.");
  // The view is still published and dirty here: a closed stage comes before both in the text.
  view.closed = QStringLiteral("the stage has started");
  EXPECT_EQ(planStatusText(view), "Read-only: the stage has started.");
}

TEST(PlanEditorRulesTest, ANewPlanStartsFromTheTeamDefaultsAndIsDirtyAtOnce) {
  RacePlan defaults;
  defaults.strategy = QStringLiteral("Ride for Elin");
  defaults.dials[PlanDial::aggression] = 4;
  PlanEditor::Inputs inputs;
  inputs.view = freshView();
  inputs.defaults = defaults;
  PlanEditor editor(inputs);
  EXPECT_TRUE(editor.fromDefaults());
  // Nobody has typed yet, but the defaults are not stored for this stage, so there is something to
  // save.
  EXPECT_TRUE(editor.dirty());
  EXPECT_TRUE(label(editor, "plan-defaults-notice"));
  EXPECT_TRUE(push(editor, "plan-save")->isEnabled());
  EXPECT_EQ(editor.findChild<PlanDialControl*>("dial-aggression")->value(), 4);

  PlanEditor::Inputs empty;
  empty.view = freshView();
  // Defaults with nothing in them count as no defaults: no notice, nothing to save.
  empty.defaults = RacePlan();
  PlanEditor blank(empty);
  EXPECT_FALSE(blank.fromDefaults());
  EXPECT_FALSE(blank.dirty());
  EXPECT_FALSE(push(blank, "plan-save")->isEnabled());
  EXPECT_FALSE(push(blank, "plan-publish")->isEnabled());  // nothing to publish yet
  EXPECT_TRUE(label(blank, "plan-no-phases"));
}

TEST(PlanEditorRulesTest, LimitsAndMovesFollowThePlan) {
  StagePlanView view = freshView();
  view.status = PlanStatus::draft;
  RacePlan full;
  // Twelve phases and twenty-four moments are exactly at the limits, where the editor stops
  // offering more.
  for (int i = 0; i < 12; ++i) full.phases.append(PlanPhase{QStringLiteral("P%1").arg(i), PhaseTrigger(), {}, {}});
  for (int i = 0; i < 24; ++i) {
    KeyMoment m;
    m.km = 24 - i;
    full.keyMoments.append(m);
  }
  view.draft = full;
  view.canPublish = false;
  PlanEditor::Inputs inputs;
  inputs.view = view;
  PlanEditor editor(inputs);
  EXPECT_FALSE(push(editor, "plan-add-phase")->isEnabled());
  EXPECT_FALSE(push(editor, "plan-add-moment"));  // 24 moments: no chips
  // Without the right to publish the button is absent, not just disabled, and a line says who can
  // do it.
  EXPECT_FALSE(push(editor, "plan-publish"));
  EXPECT_EQ(label(editor, "plan-publish-who")->text(), "The DS, a manager or the owner publishes it to the riders.");
  editor.movePhase(0, -1);  // nothing above the first
  // A move past the end leaves the plan untouched, so it must not count as a change either.
  EXPECT_FALSE(editor.dirty());
  editor.movePhase(0, 1);
  EXPECT_EQ(editor.plan().phases[1].name, "P0");
  EXPECT_TRUE(editor.dirty());
}

}  // namespace
}  // namespace qor
