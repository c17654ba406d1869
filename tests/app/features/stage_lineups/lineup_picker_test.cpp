/*
 * Exercises the line-up picker inside its stage section, from board edits through the submit
 * question to the rows and requests at the fake backend, and checks the deadline, rider and
 * override texts directly on boards parsed from JSON. Edits go to the picker's board model;
 * save(false) stores a draft, while save(true) asks about hard warnings, saves and then submits.
 * After a successful submit the section puts a new picker in place, so a picker pointer taken
 * earlier must not be used again.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/stage_lineups/views/override_dialog.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/widgets/modal_probe.h"
#include "tests/app/features/stage_lineups/stage_lineups_fixture.h"

#include <QJsonArray>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The fallback text tells a missing widget from one whose text is empty. Hidden widgets are found
// as well, so a match doesn't prove that the text is on screen.
QString textOf(QWidget* root, const char* key) {
  auto* t = root->findChild<QorStateText*>(QString::fromLatin1(key));
  return t ? t->text() : QStringLiteral("<none>");
}

// The parsed board is dereferenced unchecked, so the text must be one fromJson accepts; every
// board in these tests carries a stage_id and a team_id.
LineupBoard boardFrom(const char* text) {
  return *LineupBoard::fromJson(QJsonDocument::fromJson(QByteArray(text)).object());
}

TEST_F(StageLineupsTest, PickerAtEveryWidthShowsItsPartsAndSaves) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 840, 1280}) {
    StageLineupSection* s = section(kStage4, width);
    LineupPicker* picker = s->picker();
    ASSERT_TRUE(picker) << width;
    // The board decides by its own width, not the window's, so the expectation is computed from
    // the board as well.
    EXPECT_EQ(picker->boardView()->wide(), picker->boardView()->width() >= LineupBoardView::kWide);
    // Stage 4 starts in 45 minutes and its line-up locks half an hour before.
    EXPECT_TRUE(textOf(picker, "picker-deadline").startsWith(QStringLiteral("Closes Thu 1 Jan 00:15 (")));
    // The prefix and the suffix are compared apart, which leaves the countdown between the
    // brackets open.
    EXPECT_TRUE(textOf(picker, "picker-deadline")
                    .endsWith(QStringLiteral("). Submitted — you can still change it until then.")));
    EXPECT_TRUE(shown(picker, "picker-withdraw")) << width;  // submitted and unchanged
    // One edit hides the withdraw button and enables save and submit.
    picker->boardView()->setFocus();
    // The board's parts are addressed by name through elementRect and hit by position, so the
    // click goes to the board view itself.
    QTest::mouseClick(picker->boardView(), Qt::LeftButton, {},
                      picker->boardView()->elementRect(QStringLiteral("remove-") + kElin).center());
    pumpEvents();
    EXPECT_FALSE(shown(picker, "picker-withdraw")) << width;
    EXPECT_TRUE(picker->findChild<QPushButton*>("picker-save")->isEnabled());
    EXPECT_TRUE(picker->findChild<QPushButton*>("picker-submit")->isEnabled());
    layout->removeWidget(s);
    delete s;
  }
}

// Once the deadline passes the submitted line-up is locked on every page: the
// picker says so and offers no "+", no moves and nothing to save.
TEST_F(StageLineupsTest, PastItsDeadlineTheSubmittedLineUpIsLockedAndReadOnly) {
  signInAs("manager@demo.qorvane.test");
  // The deadline is 15 minutes after the start of the clock (45 minus 30), so 16 puts it one
  // minute in the past. The clock moves before the section is made, so the picker is built locked.
  clock.advance(std::chrono::minutes(16));  // it locked a minute ago
  StageLineupSection* s = section(kStage4, 1280);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  EXPECT_TRUE(textOf(picker, "picker-deadline").startsWith(QStringLiteral("Locked "))) << textOf(picker, "picker-deadline").toStdString();
  EXPECT_FALSE(textOf(picker, "picker-deadline").contains(QStringLiteral("you can still change it")));
  EXPECT_FALSE(picker->editable());
  EXPECT_FALSE(picker->boardView()->editable());
  EXPECT_FALSE(picker->findChild<QPushButton*>("picker-save"));
  EXPECT_FALSE(shown(picker, "picker-withdraw"));
  layout->removeWidget(s);
  delete s;
}

TEST_F(StageLineupsTest, SubmitAsksAboutHardWarningsOnly) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  QStringList asked;
  bool answer = false;
  // Takes the place of the dialog. Both variables are captured by reference, so the test reads
  // what was asked and changes the answer between the two saves.
  picker->setConfirm([&](QStringList texts) -> QCoro::Task<bool> {
    asked = texts;
    co_return answer;
  });
  // Ben said maybe: a hard warning; the empty slots are soft and not asked about.
  LineupBoardModel& model = picker->model();
  model.tapRider("50000000-0000-4000-8000-000000000001");
  model.tapStarter(4);
  run(picker->save(true));
  // Comparing the entire list also proves that the soft warnings stayed out of it.
  EXPECT_EQ(asked, QStringList({"Ben Ivanova: Maybe"}));
  EXPECT_TRUE(rpcRequests("fn_team_save_lineup").isEmpty());  // "Back": nothing sent
  answer = true;
  run(picker->save(true));
  EXPECT_EQ(rpcRequests("fn_team_save_lineup").size(), 1);
  EXPECT_EQ(rpcRequests("fn_team_submit_lineup").size(), 1);
}

// Stage 4 on the manager's stage page: Felix is injured (the staff's word) and
// Ben, the reserve, answered maybe. Starting Felix asks about both by name
// before anything is sent, and once submitted the line-up the backend holds
// and the board read the same starters and reserve.
TEST_F(StageLineupsTest, StartingAnInjuredRiderIsWarnedAboutByNameAndTheSubmittedLineUpIsOneEverywhere) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage4);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  QStringList asked;
  picker->setConfirm([&](QStringList texts) -> QCoro::Task<bool> {
    asked = texts;
    co_return true;
  });
  LineupBoardModel& model = picker->model();
  // Starter slots count from 1: slot 5 here makes Felix the fifth entry of the expected list
  // below.
  model.dropOnStarter(kFelix, 5);
  model.setOverride(kFelix, QStringLiteral("Rides if the knee holds"));
  // A QPointer turns null by itself when its object is deleted, so the old picker can be watched
  // across the save.
  const QPointer<LineupPicker> before(picker);
  run(picker->save(true));
  EXPECT_TRUE(asked.contains(QStringLiteral("Felix Eriksen: Injured"))) << asked.join(u'|').toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral("Ben Ivanova: Maybe"))) << asked.join(u'|').toStdString();
  ASSERT_EQ(rpcRequests("fn_team_submit_lineup").size(), 1);
  ASSERT_TRUE(replaced(s, before));

  QStringList stored;
  for (const QJsonValue& r : backend.table("stage_lineups")) {
    const QJsonObject o = r.toObject();
    // Keeps only this stage's and team's row, whatever else the table holds. A reserve gets /r
    // after its id, so one list checks riders, order and reserve places together.
    if (o.value("stage_id").toString() != kStage4 || o.value("team_id").toString() != kTeam) continue;
    EXPECT_EQ(o.value("state").toString(), QStringLiteral("submitted"));
    for (const QJsonValue& p : o.value("picks").toArray())
      stored << p.toObject().value("rider_id").toString() + (p.toObject().value("reserve").toBool() ? "/r" : "");
  }
  const QStringList expected{"50000000-0000-4000-8000-000000000002",
                             "60000000-0000-4000-8000-000000000002",
                             "60000000-0000-4000-8000-000000000001",
                             kElin,
                             kFelix,
                             "50000000-0000-4000-8000-000000000001/r"};
  EXPECT_EQ(stored, expected);
  // The start list stays the team's own until the deadline locks it.
  EXPECT_TRUE(run(SupabaseStageLineupApi::startlist(kStage4)).isEmpty());
  const std::optional<LineupBoard> board = run(SupabaseStageLineupApi::board(kStage4, kTeam));
  ASSERT_TRUE(board);
  EXPECT_EQ(board->lineup.state, LineupState::submitted);
  EXPECT_EQ(board->lineup.starters, 5);
  EXPECT_EQ(board->lineup.reserves, 1);
}

TEST_F(StageLineupsTest, AMissingReasonStopsTheSaveAndOnlySubmittersGiveOne) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  LineupBoardModel& model = picker->model();
  model.dropOnStarter(kFelix, 4);  // placed around the board's override step
  // Even a draft save is held back while the reason is missing, and nothing reaches the backend.
  run(picker->save(false));
  EXPECT_EQ(picker->error(), QStringLiteral("Give a reason for Felix Eriksen (said no / injured / unavailable)."));
  EXPECT_TRUE(rpcRequests("fn_team_save_lineup").isEmpty());
  model.setOverride(kFelix, QStringLiteral("Rides if the knee holds"));
  run(picker->save(false));
  EXPECT_TRUE(lastSent("fn_team_save_lineup").value("p_override").toBool());
}

TEST_F(StageLineupsTest, TheFakeBackendRefusesAReasonFromAnEditorWhoCannotSubmit) {
  // The backend's own gate: an override pick needs a submitter.
  QJsonArray boards = backend.table("lineup_boards");
  // The array is a copy, so an edited board must be put back and the table set again. Row 1 is
  // Stage 5's board and row 0 Stage 4's, as the calls below rely on.
  QJsonObject b = boards[1].toObject();
  b.insert("submitters", QJsonArray());
  boards[1] = b;
  backend.setTable("lineup_boards", boards);
  signInAs("manager@demo.qorvane.test");
  QJsonArray entries{QJsonObject{{"rider_id", kFelix}, {"reserve", false}, {"override_reason", "why not"}}};
  EXPECT_THROW(run(SupabaseStageLineupApi::save(kStage5, kTeam, entries, true)), std::exception);
  // Leaving the reason out doesn't open the gate either: Felix without one is refused too.
  entries = {QJsonObject{{"rider_id", kFelix}, {"reserve", false}}};
  EXPECT_THROW(run(SupabaseStageLineupApi::save(kStage5, kTeam, entries, false)), std::exception);
  EXPECT_THROW(run(SupabaseStageLineupApi::submit(kStage5, kTeam)), std::exception);
  // After the deadline nothing is written any more.
  b = boards[0].toObject();
  b.insert("deadline", clock.nowDateTime().addSecs(-60).toString(Qt::ISODate));
  boards[0] = b;
  backend.setTable("lineup_boards", boards);
  EXPECT_THROW(run(SupabaseStageLineupApi::unsubmit(kStage4, kTeam)), std::exception);
  // And the start list carries no roles or instructions.
  const QList<StartlistEntry> list = run(SupabaseStageLineupApi::startlist(kStage4));
  // Passing the deadline is also what fills the start list, which is empty for a submitted line-up
  // before it.
  ASSERT_EQ(list.size(), 5);
  // List indexes start at 0 and slots at 1, so the second entry has slot 2.
  EXPECT_EQ(list[1].slot, 2);
  EXPECT_TRUE(list[4].reserve);
}

TEST_F(StageLineupsTest, APickerWithoutSubmitCannotPickARiderWhoCannotRace) {
  // caps has no submit, and only a submitter can give an override reason, so needsOverride has to
  // refuse and leave a snack bar in the window.
  LineupBoard board = boardFrom(R"({"stage_id":"s","team_id":"t","caps":{"edit":true,"roles":true},
      "riders":[{"rider_id":"f","name":"Felix","availability":{"effective":"injured"}}]})");
  LineupPicker picker(board, {}, "Stage 1", StageLineupApi::instance(), {});
  layout->addWidget(&picker);
  pumpEvents();
  EXPECT_FALSE(picker.findChild<QPushButton*>("picker-submit"));
  EXPECT_FALSE(run(picker.needsOverride(board.riders[0])));
  auto* bar = window->findChild<QWidget*>("snack-bar");
  ASSERT_TRUE(bar);
  // The picker lives on the stack, so it is taken out of the layout before it goes out of scope.
  layout->removeWidget(&picker);
}

TEST_F(StageLineupsTest, AClosedBoardIsReadOnly) {
  // Each fragment is spliced into a board whose caps still allow editing and submitting, so the
  // read-only state can only come from that fragment.
  for (const char* extra : {R"("closed":"League paused")", R"("races":false)"}) {
    const QString text = QStringLiteral(R"({"stage_id":"s","team_id":"t","caps":{"edit":true,"submit":true},%1,
        "off_roster":[{"rider_id":"x","name":"Old Rider"}]})")
                             .arg(QLatin1String(extra));
    LineupPicker picker(boardFrom(text.toUtf8().constData()), {}, "Stage 1", StageLineupApi::instance(), {});
    EXPECT_FALSE(picker.editable());
    EXPECT_FALSE(picker.findChild<QPushButton*>("picker-save"));
    EXPECT_FALSE(picker.findChild<QorStateText*>("picker-dirty"));
    EXPECT_FALSE(picker.boardView()->editable());
    EXPECT_TRUE(textOf(&picker, "picker-off-roster").endsWith("they stay in the locked line-up.")) << extra;
  }
}

TEST_F(StageLineupsTest, AFailedSubmitAfterAGoodSaveSaysSo) {
  signInAs("manager@demo.qorvane.test");
  StageLineupSection* s = section(kStage5);
  LineupPicker* picker = s->picker();
  ASSERT_TRUE(picker);
  picker->setConfirm([](QStringList) -> QCoro::Task<bool> { co_return true; });
  picker->model().dropOnStarter(kElin, 4);
  // Only the submit path fails; the save has its own path and goes through first.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_submit_lineup"), 500, {}, 1);
  run(picker->save(true));
  ASSERT_TRUE(picker->error());
  EXPECT_TRUE(picker->error()->startsWith("The draft was saved, but the line-up was not submitted: "));
  EXPECT_FALSE(picker->dirty());  // the saved draft counts as saved
  EXPECT_FALSE(picker->busy());
}

// The submit question itself, as a user answers it on the window: each
// answer ends the question without harm, "Back" sends nothing and "Submit
// anyway" saves and submits.
TEST_F(StageLineupsTest, TheSubmitQuestionIsAnsweredInItsDialog) {
  signInAs("manager@demo.qorvane.test");
  const char* dario = "50000000-0000-4000-8000-000000000003";
  const struct {
    const char* button;
    bool sends;
  } answers[] = {{"picker-submit-back", false}, {"picker-submit-anyway", true}};
  for (const auto& a : answers) {
    // Without this the counts of the second round would include requests from the first.
    backend.clearRequests();
    StageLineupSection* s = section(kStage4);
    LineupPicker* picker = s->picker();
    ASSERT_TRUE(picker) << a.button;
    tap(picker->boardView(), QStringLiteral("board-pool-") + dario);
    tap(picker->boardView(), "board-slot-s5");
    ASSERT_TRUE(picker->dirty()) << a.button;
    const QPointer<LineupPicker> before(picker);
    QTest::mouseClick(picker->findChild<QPushButton*>("picker-submit"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown(window.get(), "picker-submit-confirm") != nullptr; })) << a.button;
    QTest::mouseClick(shown<QPushButton>(window.get(), a.button), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return noDialogShown(window.get()); })) << a.button;
    if (a.sends) {
      // The section has a new picker now, so from here the checks avoid the old pointer.
      ASSERT_TRUE(replaced(s, before));
      EXPECT_EQ(rpcRequests("fn_team_save_lineup").size(), 1);
      EXPECT_EQ(rpcRequests("fn_team_submit_lineup").size(), 1);
    } else {
      // Proving that nothing was sent takes some rounds of events, in which a late request could
      // still show up.
      for (int i = 0; i < 5; ++i) pumpEvents();
      EXPECT_EQ(s->picker(), picker);
      EXPECT_TRUE(picker->dirty());
      EXPECT_FALSE(picker->busy());
      EXPECT_TRUE(rpcRequests("fn_team_save_lineup").isEmpty());
    }
    layout->removeWidget(s);
    delete s;
    pumpEvents();
  }
}

TEST(LineupPickerTexts, DeadlineLine) {
  // A fixed now makes the countdowns exact. 12:00 to 15:30 two days later is 2 d 3 h 30 min and
  // reads "in 2 d 3 h", as minutes are dropped once days are shown. An unlocked_until in the past
  // is ignored, while one at 13:30 wins over a deadline at 14:00 and gives "in 1 h 30 min".
  const QDateTime now = QDateTime::fromString("2026-03-20T12:00:00Z", Qt::ISODate);
  const struct {
    const char* board;
    const char* text;
  } cases[] = {
      {R"({"stage_id":"s","team_id":"t","lineup":{"state":"locked"}})", "Locked — the startlist is public now."},
      {R"({"stage_id":"s","team_id":"t","closed":"Paused"})", "Closed: Paused."},
      {R"({"stage_id":"s","team_id":"t"})", "No line-up deadline yet."},
      {R"({"stage_id":"s","team_id":"t","deadline":"2026-03-22T15:30:00Z","lineup":{"state":"submitted",
          "unlocked_until":"2026-03-19T10:00:00Z"}})",
       "Closes Sun 22 Mar 15:30 (in 2 d 3 h). Submitted — you can still change it until then."},
      {R"({"stage_id":"s","team_id":"t","deadline":"2026-03-20T12:45:00Z","limits":{"auto_lineup":false}})",
       "Closes Fri 20 Mar 12:45 (in 45 min). Nothing saved yet: without a line-up nobody starts."},
      {R"({"stage_id":"s","team_id":"t","deadline":"2026-03-20T14:00:00Z","lineup":{"state":"draft","starters":2,
          "unlocked_until":"2026-03-20T13:30:00Z"}})",
       "Re-opened by the league until Fri 20 Mar 13:30 (in 1 h 30 min)."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineupPicker::deadlineText(boardFrom(c.board), now), QString::fromUtf8(c.text)) << c.board;
  // Thirty seconds round down to "now", and an exact two days leaves out the zero hours.
  EXPECT_EQ(countdownLabel(now.addSecs(30), now), QStringLiteral("now"));
  EXPECT_EQ(countdownLabel(now.addDays(2), now), QStringLiteral("in 2 d"));
}

TEST(LineupTeamViewTexts, TheRidersOwnLine) {
  // mineText reads the rider marked me. The pick decides between reserve and starting slot, a
  // missing pick or missing rider gives the text for not being in the line-up, and "(yet)" is
  // dropped once the line-up is locked.
  const struct {
    const char* board;
    const char* text;
  } cases[] = {
      {R"({"stage_id":"s","team_id":"t","riders":[{"rider_id":"a","me":true,"pick":{"slot":2,"reserve":true},
          "role":{"race_role":"sprinter"}}]})",
       "You're a reserve (Sprinter) — be ready in case a starter drops out."},
      {R"({"stage_id":"s","team_id":"t","riders":[{"rider_id":"a","me":true,"pick":{"slot":3}}]})",
       "You start in slot 3."},
      {R"({"stage_id":"s","team_id":"t","lineup":{"state":"locked"},"riders":[{"rider_id":"a","me":true}]})",
       "You are not in the line-up for this stage."},
      {R"({"stage_id":"s","team_id":"t","riders":[]})", "You are not in the line-up (yet)."},
  };
  for (const auto& c : cases) EXPECT_EQ(LineupTeamView::mineText(boardFrom(c.board)), QString::fromUtf8(c.text));
}

TEST_F(StageLineupsTest, OverrideDialogTrimsAndNeedsAReason) {
  LineupRider rider;
  rider.riderId = "f";
  rider.name = "Felix";
  rider.availability = RiderAvailabilityInfo{StageAvailability::injured, QStringLiteral("Knee"), std::nullopt};
  EXPECT_EQ(overrideDialogText(rider),
            QStringLiteral("Felix is marked injured by the team: \"Knee\". The reason stays inside the team."));
  // The outer optional tells whether the dialog has ended, the inner one carries the reason if one
  // was given.
  std::optional<std::optional<QString>> answer;
  // Everything is passed as a parameter because parameters are copied into the coroutine's frame,
  // while captures would stay in the lambda.
  auto ask = [](QWidget* w, LineupRider r, std::optional<std::optional<QString>>* out) -> QCoro::Task<> {
    *out = co_await showOverrideDialog(w, r);
  };
  // Started without waiting, since the dialog ends only after the clicks that follow below.
  startDetached(ask(window.get(), rider, &answer));
  pumpEvents();
  auto* field = window->findChild<QLineEdit*>("override-reason");
  auto* confirm = window->findChild<QPushButton*>("override-confirm");
  ASSERT_TRUE(field && confirm);
  EXPECT_EQ(field->maxLength(), 280);
  EXPECT_EQ(field->window()->focusWidget(), field) << "the dialog opens in its reason";
  field->setText("   ");
  // Three spaces trim to nothing and don't count as a reason.
  EXPECT_FALSE(confirm->isEnabled());
  field->setText("  Knows the course ");
  EXPECT_TRUE(confirm->isEnabled());
  QTest::mouseClick(confirm, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, QStringLiteral("Knows the course"));
}

}  // namespace
}  // namespace qor::test
