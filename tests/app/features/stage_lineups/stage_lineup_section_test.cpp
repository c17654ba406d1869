/*
 * Drives the line-up section through a whole window against the fake backend: a test signs in,
 * builds the section for one stage, clicks its painted board and buttons, and checks both what is
 * shown and which procedures were called. A save, submit or withdraw makes the section reload and
 * build a new picker, so pointers to the picker and its buttons go stale after each write and are
 * fetched again. Stalled or failing replies are set up before the action that sends the request.
 * The last test swaps in a scripted API to decide in which order the answers arrive.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/stage_lineups/stage_lineups_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QString textOf(QWidget* root, const char* key) {
  auto* t = root->findChild<QorStateText*>(QString::fromLatin1(key));
  return t ? t->text() : QStringLiteral("<none>");
}

TEST_F(StageLineupsTest, StaffPickSaveSubmitAndWithdraw) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->dirty());
  auto* save = picker->findChild<QPushButton*>("picker-save");
  auto* submit = picker->findChild<QPushButton*>("picker-submit");
  ASSERT_TRUE(save && submit);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(submit->text(), QStringLiteral("Submit line-up"));
  EXPECT_EQ(picker->findChild<CountChip*>("picker-starters-count")->text(), QStringLiteral("Starters 3/8"));

  // Pick Elin into the next starting place and save the draft.
  tap(picker->boardView(), QStringLiteral("board-pool-") + kElin);
  // One pick takes two taps, first the rider in the pool and then the place. Three starters are
  // saved, so s4 is the next free slot.
  tap(picker->boardView(), "board-slot-s4");
  EXPECT_TRUE(picker->dirty());
  EXPECT_TRUE(shown(picker, "picker-dirty"));
  ASSERT_TRUE(save->isEnabled());
  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_TRUE(replaced(s, picker));
  const QJsonArray riders = lastSent("fn_team_save_lineup").value("p_riders").toArray();
  // The save sends the whole line-up, not just the change: the three saved starters plus Elin make
  // four.
  ASSERT_EQ(riders.size(), 4);
  // The whole object is compared, so an extra or missing field fails the test as much as a wrong
  // slot does.
  EXPECT_EQ(riders[3].toObject(), (QJsonObject{{"rider_id", kElin}, {"reserve", false}, {"slot", 4}}));
  // toBool() gives false for an absent key too, so this holds whether the flag is sent as false or
  // left out.
  EXPECT_FALSE(lastSent("fn_team_save_lineup").value("p_override").toBool());
  picker = s->picker();
  EXPECT_FALSE(picker->dirty());
  EXPECT_EQ(picker->findChild<CountChip*>("picker-starters-count")->text(), QStringLiteral("Starters 4/8"));

  // Submitting an unchanged, saved line-up sends only the submit.
  backend.clearRequests();
  QTest::mouseClick(picker->findChild<QPushButton*>("picker-submit"), Qt::LeftButton);
  ASSERT_TRUE(replaced(s, picker));
  // The request log was cleared just before the click, so the save made earlier in the test is not
  // counted here.
  EXPECT_TRUE(rpcRequests("fn_team_save_lineup").isEmpty());
  EXPECT_EQ(rpcRequests("fn_team_submit_lineup").size(), 1);
  picker = s->picker();
  EXPECT_EQ(s->board()->lineup.state, LineupState::submitted);
  auto* withdraw = shown<QPushButton>(picker, "picker-withdraw");
  ASSERT_TRUE(withdraw);
  // The old submit button went with the old picker, so the pointer is fetched again before it is
  // read.
  submit = picker->findChild<QPushButton*>("picker-submit");
  EXPECT_EQ(submit->text(), QStringLiteral("Submit changes"));
  // The label already speaks of changes, but with none made since the submit the button stays
  // disabled.
  EXPECT_FALSE(submit->isEnabled());

  QTest::mouseClick(withdraw, Qt::LeftButton);
  ASSERT_TRUE(replaced(s, picker));
  EXPECT_EQ(s->board()->lineup.state, LineupState::draft);
  EXPECT_EQ(rpcRequests("fn_team_unsubmit_lineup").size(), 1);
}

TEST_F(StageLineupsTest, TheBoardTakesNoEditsWhileASaveRuns) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5, 840);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  tap(picker->boardView(), QStringLiteral("board-pool-") + kElin);
  tap(picker->boardView(), "board-slot-s4");
  // Holding back the save's reply keeps the picker busy until releaseStalled(). It has to be set
  // before the click, or the save could finish before the checks below run.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_save_lineup"), 1);
  QTest::mouseClick(picker->findChild<QPushButton*>("picker-save"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return picker->busy(); }));
  EXPECT_FALSE(picker->findChild<QPushButton*>("picker-save")->isEnabled());
  EXPECT_FALSE(picker->findChild<QPushButton*>("picker-submit")->isEnabled());
  // The board keeps its editable look: its hint and the picks' actions stay.
  LineupBoardView* board = picker->boardView();
  EXPECT_TRUE(board->editable());
  EXPECT_TRUE(board->elementKeys().contains("board-hint"));
  EXPECT_TRUE(board->elementKeys().contains("remove-" + QString::fromLatin1(kElin)));
  // Taps, keys and drops change nothing while busy.
  const QString before = picker->model().draft().fingerprint();
  tap(board, QStringLiteral("board-pool-") + kFelix);
  tap(board, "board-slot-s5");
  tap(board, "remove-" + QString::fromLatin1(kElin));
  board->setFocus();
  QTest::keyClick(board, Qt::Key_Down);  // a slot holds the keyboard (the tap above may have moved it)
  // Without a focused slot the two keys below would reach nothing, and the unchanged draft would
  // prove nothing about the busy state.
  ASSERT_FALSE(board->focusedSlot().isEmpty());
  QTest::keyClick(board, Qt::Key_Delete);
  QTest::keyClick(board, Qt::Key_2);
  // The drag is sent as separate press, move and release events. The first move of 30 pixels each
  // way is well past Qt's default drag distance of 10, so the gesture is more than a click by the
  // time it reaches the slot.
  const QPoint from = board->elementRect(QStringLiteral("board-pool-") + kFelix).center();
  QTest::mousePress(board, Qt::LeftButton, {}, from);
  QTest::mouseMove(board, from + QPoint(30, 30));
  QTest::mouseMove(board, board->elementRect("board-slot-s5").center());
  QTest::mouseRelease(board, Qt::LeftButton, {}, board->elementRect("board-slot-s5").center());
  pumpEvents();
  EXPECT_EQ(picker->model().draft().fingerprint(), before);
  // Picking a rider up is a state of its own beside the draft, so it is checked apart from the
  // fingerprint.
  EXPECT_FALSE(picker->model().heldId());
  backend.releaseStalled();
  ASSERT_TRUE(replaced(s, picker));
  EXPECT_TRUE(s->picker()->boardView()->editable());
}

TEST_F(StageLineupsTest, APickPastALoweredLimitShowsAsAPlainRowAndTheChipReadsFull) {
  // The league lowers Stage 6's starters from 4 to 3 after the draft was saved.
  QJsonArray boards = backend.table(QStringLiteral("lineup_boards"));
  // Qt's JSON containers hand out copies, so each changed level is put back by hand: limits into
  // the board, the board into the array, and the array into the backend's table. This happens
  // before the section is built, because building it loads the limits.
  for (qsizetype i = 0; i < boards.size(); ++i) {
    QJsonObject board = boards[i].toObject();
    if (board.value("stage_id").toString() != QString::fromLatin1(kStage6)) continue;
    QJsonObject limits = board.value("limits").toObject();
    // Checks the seed the test rests on: with another limit to begin with, the 4/3 below would not
    // come from the lowering.
    ASSERT_EQ(limits.value("starters").toInt(), 4);
    limits.insert("starters", 3);
    board.insert("limits", limits);
    boards[i] = board;
  }
  backend.setTable(QStringLiteral("lineup_boards"), boards);
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage6, 1280);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  auto* chip = picker->findChild<CountChip*>("picker-starters-count");
  EXPECT_EQ(chip->text(), QStringLiteral("Starters 4/3"));
  EXPECT_EQ(chip->color(), QorColors::success());  // at or above the limit
  // The fourth place is still painted although the limit is now 3, so the saved pick in it stays
  // visible.
  EXPECT_TRUE(picker->boardView()->elementKeys().contains("board-slot-s4"));
  EXPECT_EQ(picker->findChild<CountChip*>("picker-reserves-count")->color(), QorColors::success());  // 1/1
}

TEST_F(StageLineupsTest, AReloadShowsTheLoadingAreaAndAFailedOneItsErrorWithRetryAndNoBoard) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5);
  ASSERT_TRUE(s->board());
  // A QPointer turns null when its object is destroyed, so the check on it below shows that the
  // old picker was deleted and not just hidden.
  QPointer<LineupPicker> first = s->picker();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_stage_lineup"), 1);
  // Started without waiting, because the reply is stalled and is released further down in this
  // same function.
  startDetached(s->load());
  pumpEvents();
  // While the reload runs: the 64-pixel loading area alone, the picker gone.
  auto* loadingArea = shown(s, "lineup-loading");
  ASSERT_TRUE(loadingArea);
  EXPECT_EQ(loadingArea->height(), 64);
  EXPECT_FALSE(s->picker());
  EXPECT_FALSE(first);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !s->loading() && s->picker(); }));

  // The failure covers one request, so the retry further down gets a normal answer without any
  // reset.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_stage_lineup"), 500, {}, 1);
  run(s->load());
  pumpEvents();
  // A failed reload also drops the board that was loaded before, so no outdated line-up stays
  // beside the error.
  EXPECT_FALSE(s->board());
  EXPECT_TRUE(s->failed());
  EXPECT_FALSE(s->picker());
  EXPECT_EQ(textOf(s, "lineup-load-error"), QStringLiteral("The line-up could not be loaded."));
  auto* retry = shown<QPushButton>(s, "lineup-retry");
  ASSERT_TRUE(retry);
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return s->board().has_value() && s->picker(); }));
}

TEST_F(StageLineupsTest, AFirstLoadThatFailsOffersRetry) {
  signInAs("manager@demo.qorvane.test");
  // Set before section(), which starts the first load and returns once loading has ended, whether
  // it worked or not.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_stage_lineup"), 500, {}, 1);
  StageLineupSection* s = section(kStage5);
  EXPECT_TRUE(s->failed());
  EXPECT_EQ(textOf(s, "lineup-load-error"), QStringLiteral("The line-up could not be loaded."));
  auto* retry = s->findChild<QPushButton*>("lineup-retry");
  ASSERT_TRUE(retry);
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return s->board().has_value(); }));
}

TEST_F(StageLineupsTest, ARiderSeesTheTeamLineup) {
  signInAs("rider@demo.qorvane.test");
  StageLineupSection* s = section(kStage4);
  EXPECT_FALSE(s->picker());
  ASSERT_TRUE(s->findChild<LineupTeamView*>("lineup-team-view"));
  EXPECT_EQ(textOf(s, "lineup-mine"), QStringLiteral("You start in slot 2 as Climber."));
}

// A raced stage keeps the line-up the team locked for it: staff and rider
// see it, with no load error.
TEST_F(StageLineupsTest, ARacedStageShowsItsLockedLineup) {
  // Each pass signs in again and adds another section to the same window. The checks search inside
  // s, so the section of the earlier pass does not disturb them.
  for (const char* who : {"manager@demo.qorvane.test", "rider@demo.qorvane.test"}) {
    SCOPED_TRACE(who);
    signInAs(who);
    StageLineupSection* s = section("40000000-0000-4000-8000-000000000003");
    EXPECT_FALSE(shown(s, "lineup-load-error"));
    ASSERT_TRUE(s->board());
    EXPECT_EQ(s->board()->lineup.state, LineupState::locked);
    EXPECT_EQ(s->board()->starters().size() + s->board()->reserveRiders().size(), 5);
  }
}

TEST_F(StageLineupsTest, WithoutATeamTheSectionAsksTheStatusOnce) {
  signInAs("manager@demo.qorvane.test");
  // The status names no team, which leaves the section with nothing to load: neither a board nor a
  // failure.
  backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(R"({"stage_id":"x"})"));
  StageLineupSection* s = section(kStage5, 1280, false);
  EXPECT_FALSE(s->board());
  EXPECT_FALSE(s->failed());
  EXPECT_EQ(rpcRequests("fn_stage_my_status").size(), 1);
  EXPECT_TRUE(rpcRequests("fn_team_stage_lineup").isEmpty());
}

// Only the latest load applies: a slow answer for the old stage is dropped.
class ScriptedLineupApi : public StageLineupApi {
 public:
  // Records the request before suspending, so a test can see it at once and answer it later. The
  // completer is shared between this coroutine and the pending list, so it lives as long as either
  // needs it.
  QCoro::Task<std::optional<LineupBoard>> board(QString stageId, QString teamId) override {
    auto completer = std::make_shared<Completer<std::optional<LineupBoard>>>();
    pending.append({stageId, completer});
    (void)teamId;
    co_return co_await completer->future();
  }
  struct Pending {
    QString stageId;
    std::shared_ptr<Completer<std::optional<LineupBoard>>> answer;
  };
  // In the order of the calls. Answered entries stay in the list, so its size is the number of
  // loads started so far.
  QList<Pending> pending;
};

TEST_F(StageLineupsTest, AnOlderLoadsAnswerIsDropped) {
  ScriptedLineupApi api;
  StageLineupSection::Inputs a{"s1", "Stage 1", std::nullopt, QStringLiteral("t1")};
  auto* s = new StageLineupSection(a);
  // Set before events are pumped, so the first load already goes to the scripted API.
  s->setApi(&api);
  layout->addWidget(s);
  pumpEvents();
  ASSERT_EQ(api.pending.size(), 1);
  StageLineupSection::Inputs b{"s2", "Stage 2", std::nullopt, QStringLiteral("t1")};
  s->setInputs(b);
  pumpEvents();
  ASSERT_EQ(api.pending.size(), 2);
  LineupBoard second;
  second.stageId = "s2";
  second.teamId = "t1";
  // The newer request is answered first and the older one after it, the order in which a late
  // answer could overwrite the right board.
  api.pending[1].answer->complete(second);
  pumpEvents();
  // A copy with another stage id, so the id alone tells which answer was applied.
  LineupBoard first = second;
  first.stageId = "s1";
  api.pending[0].answer->complete(first);
  pumpEvents();
  ASSERT_TRUE(s->board());
  EXPECT_EQ(s->board()->stageId, QStringLiteral("s2"));
  s->setInputs(b);  // the same stage and team: nothing is loaded again
  pumpEvents();
  EXPECT_EQ(api.pending.size(), 2);
  // Another team: the old board goes at once, before the new one answers.
  StageLineupSection::Inputs c{"s2", "Stage 2", std::nullopt, QStringLiteral("t2")};
  s->setInputs(c);
  pumpEvents();
  EXPECT_FALSE(s->board());
  EXPECT_TRUE(s->loading());
  ASSERT_EQ(api.pending.size(), 3);
  // Answers the last request too, so that its load can finish before the local api goes out of
  // scope.
  api.pending[2].answer->complete(std::nullopt);
  pumpEvents();
}

}  // namespace
}  // namespace qor::test
