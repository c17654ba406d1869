/*
 * Plays the plan editor as a user would, inside its StagePlanSection and against the fake backend.
 * Clicks go to widgets found by key, the editor sends its calls, and each test waits for busy() to
 * fall before it reads messages, the dirty flag or the requests sent. Much of it is about what an
 * answer does to the editor: a new base after a save, an error that keeps the changes, or a reply
 * with no view in it. The later tests cover layout and the sheets for roles, phases and moments,
 * whose result reaches the plan once the sheet is closed.
 */
#include "tests/app/features/race_plan/views/race_plan_screen_fixture.h"

#include "app/core/widgets/qor_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace qor::test {
namespace {

class PlanEditorTest : public RacePlanScreenTest {
 protected:
  // Signs in as the manager and waits for the section to finish loading, because the editor exists
  // only after the plan has been read. The expectations here do not stop the test, so callers
  // assert the returned pointer before using it.
  PlanEditor* openEditor(const char* stage) {
    signInAs("manager@demo.qorvane.test");
    StagePlanSection* s = section(stage);
    EXPECT_TRUE(waitFor([s] { return !s->loading(); }));
    EXPECT_TRUE(s->editor());
    return s->editor();
  }
  // Sends a real mouse click to the widget's centre, then settles so that a rebuild it causes is
  // done before the next lookup. The assertion leaves only this helper: a missing widget marks the
  // test as failed, but the test runs on.
  void click(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_TRUE(w) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // A label that is not shown reads as an empty text, so comparing with a message also checks that
  // it is visible.
  QString text(const QString& key) const {
    QLabel* label = shown<QLabel>(key);
    return label ? label->text() : QString();
  }
};

TEST_F(PlanEditorTest, OneUserSavesTwiceInARowAndAConcurrentSaveIsRefusedAsStale) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->base(), "2025-12-31T10:03:05.906517+00:00");  // the backend's microseconds, as written
  click("dial-aggression-4");
  EXPECT_TRUE(editor->dirty());
  click("plan-save");
  ASSERT_TRUE(waitFor([&] { return !editor->busy() && !editor->dirty(); }));
  EXPECT_EQ(text("plan-message"), "Draft saved — the riders don't see it until it is published.");
  EXPECT_FALSE(shown("plan-error"));
  // The second save has to start from the base that the first one returned; with the base from
  // opening the editor it would be refused as stale.
  click("dial-breakaway-2");
  click("plan-save");
  ASSERT_TRUE(waitFor([&] { return !editor->busy(); }));
  EXPECT_FALSE(shown("plan-error")) << text("plan-error").toStdString();
  EXPECT_FALSE(editor->dirty());

  // Someone else saves in between: the stored version moves on.
  QJsonArray plans = backend.table("team_stage_plans");
  // The JSON arrays and objects are copies, so the changed row is put back into the array and the
  // array back into the table.
  for (qsizetype i = 0; i < plans.size(); ++i) {
    QJsonObject row = plans[i].toObject();
    if (row.value("stage_id").toString() != kStage5) continue;
    row["updated_at"] = "2026-12-27T11:00:00.000001+00:00";
    plans[i] = row;
  }
  backend.setTable("team_stage_plans", plans);
  click("dial-climbing-5");
  click("plan-save");
  ASSERT_TRUE(waitFor([&] { return !editor->busy(); }));
  EXPECT_EQ(text("plan-error"),
            "Someone else saved this plan since you opened it. Reload to see their changes (yours are not saved).");
  // A refused save keeps the user's changes; they are given up only by the reload that follows.
  EXPECT_TRUE(editor->dirty());
  click("plan-reload");
  ASSERT_TRUE(waitFor([this] { return shown("plan-editor") && !shown("plan-error"); }));
}

TEST_F(PlanEditorTest, WhileASaveRunsThePhaseMenusAndDialsWait) {
  PlanEditor* editor = openEditor(kStage4);
  ASSERT_TRUE(editor);
  click("dial-aggression-2");
  // Holds back the save's answer, which keeps the editor busy for as long as the checks below
  // need.
  backend.stallReplies("/rest/v1/rpc/fn_team_save_plan");
  click("plan-save");
  ASSERT_TRUE(waitFor([&] { return editor->busy(); }));
  EXPECT_FALSE(shown<QToolButton>("plan-phase-0-menu")->isEnabled());
  // A dial that waits has no steps to click, so the step's widget is gone and not merely disabled.
  EXPECT_FALSE(shown("dial-aggression-1"));  // read-only while busy
  EXPECT_FALSE(shown<QPushButton>("plan-publish")->isEnabled());
  // Called directly because the disabled menu cannot be clicked: the editor itself has to refuse
  // the move.
  editor->movePhase(0, 1);  // a move now would be lost with the save's answer
  EXPECT_EQ(editor->plan().phases.first().name, "Settle in");
  // The stall is lifted and the held answer let go, after which the editor must become usable
  // again.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !editor->busy(); }));
  EXPECT_TRUE(shown<QToolButton>("plan-phase-0-menu")->isEnabled());
}

// The first tap on a dial of a clean plan rebuilds the editor with "Save
// draft" enabled: the page stays where the user had it, the focus on the step.
TEST_F(PlanEditorTest, TheFirstTapOnADialKeepsThePagesPlaceAndTheFocus) {
  signInAs("manager@demo.qorvane.test");
  StagePlanSection::Inputs inputs;
  inputs.stageId = QString::fromLatin1(kStage4);
  inputs.teamId = QString::fromLatin1(kTeam);
  inputs.stageLabel = QStringLiteral("Stage 4");
  // The section sits in a scroll area of its own here, since the test is about the scroll position
  // around it.
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* s = new StagePlanSection(inputs);
  area->setWidget(s);
  layout->addWidget(area);
  // Low enough that the editor does not fit, otherwise there would be nothing to scroll.
  window->resize(900, 500);
  ASSERT_TRUE(waitFor([s] { return !s->loading() && s->editor(); }));
  settle();
  PlanEditor* editor = s->editor();
  ASSERT_FALSE(editor->dirty());
  QWidget* step = shown("dial-breakaway-2");
  ASSERT_TRUE(step);
  // Puts the step 120 pixels below the top of the viewport, well inside the page.
  area->verticalScrollBar()->setValue(step->mapTo(s, QPoint(0, 0)).y() - 120);
  settle();
  // Read back and not assumed, because a scroll bar holds its value within its range.
  const int scrolled = area->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  ASSERT_LT(scrolled, area->verticalScrollBar()->maximum()) << "the page can move either way";
  // Measured against the viewport, so it changes both when the page scrolls and when the content
  // above the step grows.
  const QPoint atBefore = step->mapTo(area->viewport(), QPoint(0, 0));
  // Qt gives a widget the keyboard focus only while its window is the active one.
  QApplication::setActiveWindow(window.get());
  step->setFocus(Qt::MouseFocusReason);  // as the press gives it
  settle();
  ASSERT_TRUE(step->hasFocus());
  QTest::mouseClick(step, Qt::LeftButton, {}, step->rect().center());
  settle();
  ASSERT_TRUE(editor->dirty());
  EXPECT_TRUE(shown<QPushButton>("plan-save")->isEnabled());
  EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
  // Looked up again because the rebuild may have replaced the step, and the old pointer may no
  // longer be valid.
  QWidget* again = shown("dial-breakaway-2");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->mapTo(area->viewport(), QPoint(0, 0)), atBefore);
  ASSERT_TRUE(QApplication::focusWidget());
  // Compared by name for the same reason: the focus has to be on the step with this key, whichever
  // widget that is now.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("dial-breakaway-2"));
}

// The phase menu and the moment's edit button draw the kit's icons (the
// three-dot menu, the pencil), no character standing in for them.
TEST_F(PlanEditorTest, TheTileButtonsDrawTheirIcons) {
  ASSERT_TRUE(openEditor(kStage4));
  for (const char* key : {"plan-phase-0-menu", "plan-moment-0-edit"}) {
    SCOPED_TRACE(key);
    auto* button = shown<QToolButton>(key);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(button->icon().isNull());
  }
}

TEST_F(PlanEditorTest, ASaveAnsweredWithoutAViewCountsAsSavedAndReloadsTheBase) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  // Counted before the save, so that the read which follows it can be told from the one that
  // opened the editor.
  const qsizetype loads = rpcRequests("fn_team_stage_plan").size();
  backend.setRpcResult("fn_team_save_plan", QJsonValue());
  click("dial-aggression-3");
  click("plan-save");
  // A null answer brings no new base, so the editor reads the plan again; waiting for busy() alone
  // could end before that request is out.
  ASSERT_TRUE(waitFor([&] { return !editor->busy() && rpcRequests("fn_team_stage_plan").size() > loads; }));
  EXPECT_FALSE(editor->dirty());
  EXPECT_EQ(text("plan-message"), "Draft saved — the riders don't see it until it is published.");
}

TEST_F(PlanEditorTest, PublishSavesFirstAndCountsWhoWasTold) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  EXPECT_EQ(shown<QPushButton>("plan-publish")->text(), "Publish to the riders");
  click("dial-positioning-5");
  click("plan-publish");
  ASSERT_TRUE(waitFor([&] { return !editor->busy() && editor->message(); }));
  EXPECT_EQ(*editor->message(), "Published — 6 people were told.");
  // The changed dial made the draft dirty, and publishing sends what is stored, so one save has to
  // go out first.
  EXPECT_EQ(rpcRequests("fn_team_save_plan").size(), 1);
  EXPECT_EQ(shown<QPushButton>("plan-publish")->text(), "Publish again");
  EXPECT_FALSE(editor->dirty());
}

TEST_F(PlanEditorTest, APublishAnsweredWithoutAViewSaysPublishedAndReadsNothingMore) {
  PlanEditor* editor = openEditor(kStage4);
  ASSERT_TRUE(editor);
  const qsizetype loads = rpcRequests("fn_team_stage_plan").size();
  backend.setRpcResult("fn_team_publish_plan", QJsonValue());
  click("plan-publish");
  // The request is part of the condition because an editor that has not begun yet is not busy
  // either.
  ASSERT_TRUE(waitFor([&] { return !editor->busy() && !rpcRequests("fn_team_publish_plan").isEmpty(); }));
  // Gives a further read the time to show up before the requests are counted.
  settle();
  EXPECT_EQ(text("plan-message"), "Published.") << "nobody said who was told";
  EXPECT_FALSE(shown("plan-error"));
  EXPECT_EQ(rpcRequests("fn_team_stage_plan").size(), loads) << "the plan is not read again";
}

TEST_F(PlanEditorTest, TheEditorLaysOutAtPhoneTabletAndDesktopWidths) {
  PlanEditor* editor = openEditor(kStage4);
  ASSERT_TRUE(editor);
  for (int width : {600, 840, 1280}) {
    window->resize(width, 1400);
    settle();
    QWidget* first = shown("dial-aggression");
    QWidget* second = shown("dial-breakaway");
    ASSERT_TRUE(first && second) << width;
    // The first two dials share a row when their tops are at the same height: from 840 on they do,
    // at 600 they are stacked.
    const bool sideBySide = first->mapTo(window.get(), QPoint()).y() == second->mapTo(window.get(), QPoint()).y();
    EXPECT_EQ(sideBySide, width >= 840) << width;
    EXPECT_LE(shown("plan-editor")->width(), width) << width;
    for (const char* key : {"plan-save", "plan-publish"}) {
      QWidget* b = shown(key);
      ASSERT_TRUE(b) << key;
      EXPECT_GE(b->height(), 44);
      // The right edge is mapped into the window, so a button pushed out by its neighbours is
      // caught even if its own width is fine.
      EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << key << " at " << width;
    }
    EXPECT_TRUE(shown("plan-phase-0"));
    EXPECT_TRUE(shown("plan-moment-0"));
    EXPECT_TRUE(shown("plan-role-leader"));
    EXPECT_FALSE(shown("plan-role-road_captain"));
  }
}

TEST_F(PlanEditorTest, ARoleInstructionOfSpacesRemovesIt) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  click("plan-role-climber");
  ASSERT_TRUE(waitFor([this] { return shown("role-instruction-field"); }));
  auto* field = shown<QPlainTextEdit>("role-instruction-field");
  // The window may not be the active one here: the field it will give the focus to.
  EXPECT_EQ(window->focusWidget(), field) << "the sheet opens in its field";
  field->setPlainText("   ");
  click("role-instruction-done");
  // The change counts only once the sheet is gone: topmost() gives null when no modal is left over
  // the window.
  ASSERT_TRUE(waitFor([&] { return !QorModal::topmost(window.get()) && editor->dirty(); }));
  // Spaces take the role out of the map; they are not kept as a blank instruction.
  EXPECT_EQ(editor->plan().roleInstructions.count(RaceRole::climber), 0u);
  EXPECT_TRUE(editor->dirty());
}

TEST_F(PlanEditorTest, APhaseSheetRefusesABadDistanceAndAddsTheNextNumber) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  click("plan-add-phase");
  ASSERT_TRUE(waitFor([this] { return shown("phase-sheet"); }));
  // The plan has one phase, so the sheet offers the next number as a name.
  EXPECT_EQ(shown<QLineEdit>("phase-name")->text(), "Phase 2");
  click("phase-trigger-km_to_go");
  // Zero km to go is not accepted: the sheet stays open and shows its error, so the same fields
  // can be corrected below.
  shown<QLineEdit>("phase-km")->setText("0");
  click("phase-done");
  EXPECT_EQ(text("phase-error"), "Give a distance in km.");
  // A comma is read as the decimal sign, so "2,5" becomes 2.5 km to go.
  shown<QLineEdit>("phase-km")->setText("2,5");
  // An emptied name falls back to the suggested one and does not leave the phase nameless.
  shown<QLineEdit>("phase-name")->clear();
  click("phase-done");
  ASSERT_TRUE(waitFor([&] { return !QorModal::topmost(window.get()) && editor->plan().phases.size() == 2; }));
  ASSERT_EQ(editor->plan().phases.size(), 2);
  EXPECT_EQ(editor->plan().phases[1].name, "Phase 2");
  EXPECT_EQ(editor->plan().phases[1].trigger, PhaseTrigger::kmToGo(2.5));
}

TEST_F(PlanEditorTest, AMomentAddedAtAnEarlierKmComesFirst) {
  PlanEditor* editor = openEditor(kStage5);
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->plan().keyMoments.size(), 2);
  click("plan-add-moment");
  ASSERT_TRUE(waitFor([this] { return shown("moment-sheet"); }));
  shown<QLineEdit>("moment-km")->setText("0.5");  // before the climb's KOM moment at its foot
  shown<QPlainTextEdit>("moment-description")->setPlainText("Move up before the climb");
  click("moment-done");
  ASSERT_TRUE(waitFor([&] { return !QorModal::topmost(window.get()) && editor->plan().keyMoments.size() == 3; }));
  // The new moment is sorted in by its km and not put at the end, so at 0.5 it takes index 0 and
  // the KOM moves to 1.
  EXPECT_EQ(editor->plan().keyMoments[0].km, 0.5);
  EXPECT_EQ(editor->plan().keyMoments[0].kmMark, "km 0.5");
  EXPECT_EQ(editor->plan().keyMoments[1].kind, KeyMomentKind::kom);
}

}  // namespace
}  // namespace qor::test
