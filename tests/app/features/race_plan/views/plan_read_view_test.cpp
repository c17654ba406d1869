/*
 * Checks the widgets that show a team's stage plan for reading, with no backend: the tests fill a
 * StagePlanView by hand, build a widget or call a static helper from it, and look up child labels
 * by object name to compare their text. In the view, status, canReadDraft and dirty decide which
 * plan and chip appear, while canPublish, gate, announced and closed decide the publish notice.
 * The PlanReadPartsTest cases cover the smaller pieces: splitting notes into paragraphs, the
 * status chip and that notice.
 */
#include "app/features/race_plan/views/plan_read_parts.h"
#include "app/features/race_plan/views/plan_read_view.h"

#include "app/core/theme/qor_colors.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Only one role gets text; all other fields of the plan keep their defaults.
RacePlan planWith(RaceRole role, const char* text) {
  RacePlan plan;
  plan.roleInstructions[role] = QString::fromUtf8(text);
  return plan;
}

QString subtitleOf(const QWidget& card) { return card.findChild<QLabel*>("plan-read-subtitle")->text(); }

TEST(PlanReadViewTest, ARiderOfAnUnpublishedPlanSeesWhoCanWriteIt) {
  StagePlanView view;
  view.status = PlanStatus::draft;
  view.draft = planWith(RaceRole::leader, "Win");  // not readable by a rider
  view.writers = {"A", "B", "C"};
  PlanReadView card(view, "Stage 4", std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(subtitleOf(card), "No plan yet — A, B or C can write one.");
  // canReadDraft is left at its default, so the draft gives this reader neither a text nor a chip.
  EXPECT_FALSE(card.findChild<PlanStatusChip*>());
  EXPECT_EQ(card.findChild<QLabel*>("plan-read-title")->text(), "TEAM PLAN · STAGE 4");
  // subtitle() works from the view alone, so the case without writers needs no second card.
  view.writers.clear();
  EXPECT_EQ(PlanReadView::subtitle(view), "No plan yet for this stage.");
  // Commas join the names except before the last, which gets "or"; one name stands alone and an
  // empty list gives an empty string.
  EXPECT_EQ(planWriterNames({"A", "B"}), "A or B");
  EXPECT_EQ(planWriterNames({"A"}), "A");
  EXPECT_EQ(planWriterNames({}), "");
}

TEST(PlanReadViewTest, StaffSeeThePublishedPlanUntilTheDraftChanges) {
  StagePlanView view;
  view.canReadDraft = true;
  view.status = PlanStatus::published;
  view.draft = view.published = planWith(RaceRole::climber, "Go");
  view.publishedBy = QStringLiteral("Mara");
  EXPECT_FALSE(PlanReadView::showsDraft(view));
  PlanReadView published(view, "Stage 1", std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(subtitleOf(published), "Published by Mara.");
  EXPECT_EQ(published.findChild<PlanStatusChip*>()->text(), "PUBLISHED");
  // Both plans are still equal here, so it is the dirty flag, not a comparison of their contents,
  // that moves staff from the published plan to the draft.
  view.dirty = true;
  PlanReadView draft(view, "Stage 1", std::nullopt, std::nullopt, std::nullopt);
  // Just the fixed beginning is compared; what follows "published" is left open.
  EXPECT_TRUE(subtitleOf(draft).startsWith("The staff's draft — the riders read the version published "));
  EXPECT_EQ(draft.findChild<PlanStatusChip*>()->text(), "DRAFT");
}

TEST(PlanReadViewTest, TheRidersOwnRoleShowsOnTopAndFirstAmongTheRoles) {
  StagePlanView view;
  view.status = PlanStatus::published;
  RacePlan plan = planWith(RaceRole::leader, "Sit in");
  plan.roleInstructions[RaceRole::climber] = QStringLiteral("Attack on the last climb");
  view.published = plan;
  PlanReadView card(view, "Stage 2", std::nullopt, std::nullopt, RaceRole::climber);
  // The reader's own role appears twice, once on top and once in the list of roles, and both boxes
  // carry the "YOUR ROLE" mark.
  const QList<QWidget*> boxes = card.findChildren<QWidget*>("role-instruction-climber");
  ASSERT_EQ(boxes.size(), 2);
  for (QWidget* box : boxes)
    EXPECT_EQ(box->findChild<QLabel*>("role-instruction-title")->text(), "CLIMBER · YOUR ROLE");
  RoleInstructionsView list(plan.roleInstructions, RaceRole::climber);
  // Direct children come back in the order they were added, so their names give the display order,
  // and the labels nested in each box stay out. The climber must come first although the leader
  // was put into the plan before it.
  const QList<QWidget*> order = list.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QStringList keys;
  for (QWidget* w : order) keys << w->objectName();
  EXPECT_EQ(keys, (QStringList{"role-instruction-climber", "role-instruction-leader"}));
  RoleInstructionsView captain(planWith(RaceRole::roadCaptain, "Call it").roleInstructions, std::nullopt);
  ASSERT_TRUE(captain.findChild<QWidget*>("role-instruction-road_captain"));
  EXPECT_EQ(captain.findChild<QLabel*>("role-instruction-title")->text(), "ROAD CAPTAIN");
  RoleInstructionsView none({}, std::nullopt);
  EXPECT_EQ(none.findChild<QLabel*>()->text(), "No role instructions yet.");
}

TEST(PlanReadPartsTest, NotesSplitAtBlankLinesAndTheChipMarksChanges) {
  // A line holding just spaces or tabs counts as blank, and a note made of blank lines yields no
  // paragraphs rather than empty ones.
  EXPECT_EQ(PlanNotesView::paragraphs("One\n  \nTwo\n\t\nThree"), (QStringList{"One", "Two", "Three"}));
  EXPECT_TRUE(PlanNotesView::paragraphs("\n \n\n").isEmpty());
  PlanNotesView notes("**Go** early\n\n<b>x</b>");
  const QList<QLabel*> paragraphs = notes.findChildren<QLabel*>("plan-notes-paragraph");
  ASSERT_EQ(paragraphs.size(), 2);
  EXPECT_FALSE(paragraphs[1]->text().contains("<b>x"));  // outside mark-up is escaped
  // A note of any length shows a bounded part, never half a character.
  const QString huge = QString(PlanNotesView::kShownNoteLength - 1, u'a') + QStringLiteral("\U0001F600 and more");
  // The emoji takes two UTF-16 units and starts at the last shown position, so a plain cut at
  // kShownNoteLength would split its surrogate pair. It is dropped whole and the ellipsis follows
  // the letters.
  const QStringList cut = PlanNotesView::paragraphs(huge);
  ASSERT_EQ(cut.size(), 1);
  EXPECT_EQ(cut[0], QString(PlanNotesView::kShownNoteLength - 1, u'a') + QStringLiteral("\u2026"));
  PlanStatusChip changed(PlanStatus::published, true);
  EXPECT_EQ(changed.text(), "PUBLISHED · CHANGES");
  // Unpublished changes turn the chip's tone from success to warning while the status itself stays
  // published.
  EXPECT_EQ(changed.tone(), QorColors::warning());
  EXPECT_EQ(PlanStatusChip(PlanStatus::published, false).tone(), QorColors::success());
}

TEST(PlanReadPartsTest, ThePublishNoticeNeedsTheRightToPublish) {
  StagePlanView view;
  view.gate = QStringLiteral("season_not_open");
  // The gate is set, but canPublish is still at its default, so there is no notice.
  EXPECT_EQ(planPublishNotice(view), nullptr);
  view.canPublish = true;
  // The helper takes no parent, so the caller owns the widget it returns.
  std::unique_ptr<QWidget> gate(planPublishNotice(view));
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->objectName(), "plan-gate");
  view.gate.reset();
  view.status = PlanStatus::published;
  EXPECT_EQ(planPublishNotice(view), nullptr);  // announced unknown: nothing to say
  view.announced = false;
  std::unique_ptr<QWidget> told(planPublishNotice(view));
  ASSERT_TRUE(told);
  EXPECT_EQ(told->objectName(), "plan-not-announced");
  // A closed plan silences the notice even though the right to publish and the missing
  // announcement both remain.
  view.closed = QStringLiteral("the race has started");
  EXPECT_EQ(planPublishNotice(view), nullptr);
}

}  // namespace
}  // namespace qor
