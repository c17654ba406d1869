/*
 * Drives the team availability card against a fake backend. A test prepares tables, signs in as
 * manager or rider, opens the card, taps through its condition or reminder sheet, and then checks
 * both the widgets and what reached the backend. Whatever the first load should see has to be in
 * place before openCard, which waits for that load to end. Faults and stalls set after it meet the
 * later requests instead: the save, the reload that follows a save, or the writes of reminder
 * messages.
 */
#include "app/features/stage_lineups/views/team_availability_card.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "app/features/stage_lineups/views/availability_matrix_view.h"
#include "app/features/stage_lineups/views/condition_sheet.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

class TeamAvailabilityCardTest : public AvailabilityViewTest {
 protected:
  // Returns when the first load has ended, whether it succeeded or failed, so a test that needs
  // the matrix has to assert matrix() itself. A load that never ends is recorded as a failure
  // here, but the test runs on.
  TeamAvailabilityCard* openCard(const char* team = kTeam) {
    card = place(new TeamAvailabilityCard(QString::fromLatin1(team)));
    EXPECT_TRUE(waitFor([&] { return !card->isLoading(); }));
    settle();
    return card;
  }
  // Finds the row as a TapTarget, which it is only for a user who may record conditions; for a
  // rider the same object name belongs to another kind of widget and the lookup gives null. The
  // assertions leave this helper, not the calling test, so after a failed tap the caller goes on
  // and reports further failures.
  void tapRider(const char* rider) {
    auto* row = shown<TapTarget>(QStringLiteral("matrix-rider-") + QLatin1String(rider));
    ASSERT_NE(row, nullptr) << rider;
    row->press();
    settle();
    ASSERT_NE(shown(QStringLiteral("condition-sheet")), nullptr);
  }
  // The demo's rider answers for the next stage, as the rider's own app sends it.
  void riderAnswers(const char* answer, const char* note) {
    // The rider stays signed in afterwards, so a test that continues as staff has to call
    // signInManager before it opens the card.
    signInRider();
    run(SupabaseStageLineupApi::setAvailability(QString::fromLatin1(kStage4), stageAvailabilityFromWire(answer),
                                                QString::fromLatin1(note)));
  }

  // Null until openCard sets it. A test that deletes the card itself has to reset it.
  TeamAvailabilityCard* card = nullptr;
};

TEST_F(TeamAvailabilityCardTest, TheDemoTeamHasAnswersAndConditionsForEveryRider) {
  signInManager();
  openCard();
  ASSERT_TRUE(card->matrix());
  // The exact size also makes sure that the loop below has riders to check.
  ASSERT_EQ(card->matrix()->riders.size(), 7);
  for (const MatrixRider& r : card->matrix()->riders) {
    EXPECT_TRUE(r.condition) << r.name.toStdString();
    // An injured rider may have given no answer, because the injury decides the status of the cell
    // by itself. Either of the two is therefore enough.
    EXPECT_TRUE(r.cells.value(kStage4).answer || r.cells.value(kStage4).status == StageAvailability::injured)
        << r.name.toStdString();
  }
  EXPECT_TRUE(
      textsOf(QStringLiteral("matrix-rider-condition")).contains(QStringLiteral("Injured · Knee, back next week")));
  EXPECT_EQ(shown(QStringLiteral("unanswered-remind-row")), nullptr);  // everybody answered stage 4
}

// Follows one answer from the rider's own session into the staff's matrix, then lets a recorded
// injury take over the status of the same cell.
TEST_F(TeamAvailabilityCardTest, ARiderAnswersAndTheStaffRecordAnInjury) {
  // From a week without answers or conditions.
  backend.setTable(QStringLiteral("stage_availability"), QJsonArray());
  backend.setTable(QStringLiteral("team_rider_conditions"), QJsonArray());
  riderAnswers("maybe", "Late start");
  signInManager();
  openCard();
  ASSERT_TRUE(card->matrix());
  EXPECT_EQ(card->matrix()->stages.size(), 3);
  EXPECT_EQ(textOf(QStringLiteral("matrix-lead")),
            QStringLiteral("Who can race the next 3 stages. Tap a rider to record an injury or an absence."));
  // This pointer is used only before the save. The reload after it brings a new matrix, so the
  // last loop looks the rider up again.
  const MatrixRider* rider = nullptr;
  for (const MatrixRider& r : card->matrix()->riders)
    if (r.riderId == QLatin1String(kRider)) rider = &r;
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->cells.value(kStage4).answer, StageAvailability::maybe);
  EXPECT_EQ(rider->cells.value(kStage4).note, QStringLiteral("Late start"));
  // Others have not answered for stage 4; the signed-in manager is left out of the line.
  const QString unanswered = textOf(QStringLiteral("unanswered-remind-summary"));
  EXPECT_TRUE(unanswered.startsWith(QStringLiteral("Not answered for Stage 4: "))) << unanswered.toStdString();
  EXPECT_FALSE(unanswered.contains(QStringLiteral("Mara Lind")));
  EXPECT_FALSE(unanswered.contains(QStringLiteral("Tomas Reyes")));

  tapRider(kRider);
  // No condition yet: "Available" is preselected.
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("condition-available"))->isChecked());
  click(QStringLiteral("condition-injured"));
  // The spaces around the note are deliberate: the request checked below must carry "Knee" without
  // them.
  type(QStringLiteral("condition-notes"), QStringLiteral("  Knee  "));
  click(QStringLiteral("condition-save"));
  // The sheet closes only after a successful save, so once no layer is left the call has been made
  // and can be counted.
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  const QList<QJsonObject> sent = rpcCalls("fn_team_set_condition");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].value("p_team").toString(), QLatin1String(kTeam));
  EXPECT_EQ(sent[0].value("p_rider").toString(), QLatin1String(kRider));
  EXPECT_EQ(sent[0].value("p_availability").toString(), QStringLiteral("injured"));
  EXPECT_EQ(sent[0].value("p_notes").toString(), QStringLiteral("Knee"));
  // The card reloads: the backend now says injured, whatever the rider answered.
  ASSERT_TRUE(waitFor([&] { return textsOf(QStringLiteral("matrix-rider-condition")).contains("Injured · Knee"); }));
  for (const MatrixRider& r : card->matrix()->riders)
    if (r.riderId == QLatin1String(kRider)) {
      EXPECT_EQ(r.cells.value(kStage4).status, StageAvailability::injured);
    }
}

TEST_F(TeamAvailabilityCardTest, ARiderSeesTheMatrixButCannotRecordConditions) {
  signInRider();
  openCard();
  ASSERT_TRUE(card->matrix());
  // Only the first sentence is left, with its trailing space. The second one, which tells staff to
  // tap a rider, appears only for those who can do so.
  EXPECT_EQ(textOf(QStringLiteral("matrix-lead")), QStringLiteral("Who can race the next 3 stages. "));
  // The same name is looked up twice: there is no TapTarget, yet a widget is there. The row is
  // thus shown but cannot be tapped.
  EXPECT_EQ(shown<TapTarget>(QStringLiteral("matrix-rider-") + QLatin1String(kRider)), nullptr);
  EXPECT_NE(shown(QStringLiteral("matrix-rider-") + QLatin1String(kRider)), nullptr);
}

TEST_F(TeamAvailabilityCardTest, AFailedFirstLoadShowsNothing) {
  signInManager();
  // Set before openCard so that the very first load fails, when the card has no earlier matrix to
  // keep.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_availability"), 500, R"({"message":"boom"})");
  openCard();
  EXPECT_FALSE(card->matrix());
  // With nothing to show, the card hides altogether. A failed reload is treated differently: the
  // matrix stays and an error appears beside it, as a later test checks.
  EXPECT_FALSE(card->isVisible());
}

TEST_F(TeamAvailabilityCardTest, TheSheetCannotBeDismissedWhileItSavesAndAFailureKeepsTheInput) {
  signInManager();
  openCard();
  tapRider(kRider);
  click(QStringLiteral("condition-doubtful"));
  type(QStringLiteral("condition-notes"), QStringLiteral("Travelling"));
  // Holds back the reply to one save, so that the sheet can be examined while the request is under
  // way.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_set_condition"), 1);
  click(QStringLiteral("condition-save"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // During the save the layer is held and both the save button and the choices are disabled, so
  // the input cannot change under a request already sent.
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_FALSE(enabled(QStringLiteral("condition-save")));
  EXPECT_FALSE(enabled(QStringLiteral("condition-injured")));
  // Tries both ways out, the key and the barrier, then settles so that a close that had wrongly
  // begun would show.
  pressEscape();
  topLayer()->dismiss(QorModal::DismissBy::barrier);
  settle();
  ASSERT_NE(shown(QStringLiteral("condition-sheet")), nullptr);  // still open
  backend.releaseStalled();
  // The sheet closes when the reply is in, but the new condition text comes from the card's
  // reload, so it gets a wait of its own.
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  ASSERT_TRUE(
      waitFor([&] { return textsOf(QStringLiteral("matrix-rider-condition")).contains("Doubtful · Travelling"); }));

  // A refused save keeps the sheet open with the choice and notes.
  tapRider(kRider);
  // The sheet opens on the recorded condition; "Available" is preselected only for a rider who has
  // none.
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("condition-doubtful"))->isChecked());
  click(QStringLiteral("condition-unavailable"));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_set_condition"), 400,
                   R"({"code":"22023","message":"Unknown condition"})", 1);
  click(QStringLiteral("condition-save"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("condition-error")) != nullptr; }));
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("condition-unavailable"))->isChecked());
  EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("condition-notes"))->toPlainText(), QStringLiteral("Travelling"));
  // The refusal ends the hold and enables the button again, so the user can retry or leave.
  EXPECT_TRUE(enabled(QStringLiteral("condition-save")));
  EXPECT_FALSE(topLayer()->isHeld());
}

TEST_F(TeamAvailabilityCardTest, AFailedReloadAfterASaveKeepsTheMatrixWithTheError) {
  signInManager();
  openCard();
  tapRider(kRider);
  click(QStringLiteral("condition-injured"));
  // Set after openCard, so the first load has succeeded and the failure meets the reload that the
  // save below sets off.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_availability"), 500, R"({"message":"down"})", 1);
  click(QStringLiteral("condition-save"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("team-availability-error")) != nullptr; }));
  // The save itself went through, so only the refresh is missing. The older matrix stays on screen
  // together with the error.
  EXPECT_TRUE(card->matrix());
  EXPECT_NE(shown(QStringLiteral("availability-matrix")), nullptr);
}

TEST_F(TeamAvailabilityCardTest, AnotherTeamClearsTheCardAndALateAnswerOfTheLastTeamIsDropped) {
  // The manager is staff of a second team too, whose matrix the card shows next.
  QJsonArray members = backend.table(QStringLiteral("team_riders"));
  members.append(QJsonObject{{"team_id", kOtherTeam},
                             {"rider_id", kManager},
                             {"role", "manager"},
                             {"status", "active"},
                             {"season_id", "10000000-0000-4000-8000-000000000002"}});
  backend.setTable(QStringLiteral("team_riders"), members);
  signInManager();
  openCard();
  // Stalls a single availability reply. The reload after the save uses it up, so the request for
  // the second team passes and is answered first, which puts the two answers in the wrong order on
  // purpose.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_availability"), 1);
  // A reload of the first team is on its way when the host switches teams.
  tapRider(kRider);
  click(QStringLiteral("condition-injured"));
  type(QStringLiteral("condition-notes"), QStringLiteral("Team one only"));
  click(QStringLiteral("condition-save"));
  // The switch has to wait until the reload is the stalled request; otherwise the second team's
  // load could be the one held back.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  card->setTeamId(QString::fromLatin1(kOtherTeam));
  EXPECT_TRUE(card->isLoading());
  EXPECT_FALSE(card->matrix());  // nothing of the first team while the second loads
  ASSERT_TRUE(waitFor([&] { return !card->isLoading(); }));
  ASSERT_TRUE(card->matrix());
  EXPECT_EQ(card->matrix()->teamId, QLatin1String(kOtherTeam));
  // Released only once the second team's matrix is in, because only then could the late answer
  // overwrite it.
  backend.releaseStalled();  // the first team's answer lands late
  settle();
  EXPECT_EQ(card->matrix()->teamId, QLatin1String(kOtherTeam));
  // The note was typed for the first team, so it would turn up here if the late answer were taken.
  // Joining the texts searches inside every row, where contains on the list would match whole
  // entries only.
  EXPECT_FALSE(textsOf(QStringLiteral("matrix-rider-condition")).join(u'|').contains(QStringLiteral("Team one only")));
}

TEST_F(TeamAvailabilityCardTest, TheCardFitsNarrowAndWideWindows) {
  signInManager();
  // Each width gets a new card created after the resize, so this checks the layout on opening, not
  // a relayout of an open card.
  for (int width : {600, 840, 1280}) {
    window->resize(width, 900);
    openCard();
    auto* matrix = shown(QStringLiteral("availability-matrix"));
    ASSERT_NE(matrix, nullptr) << width;
    EXPECT_LE(matrix->width(), width) << width;
    const QList<MatrixCellView*> cells = matrix->findChildren<MatrixCellView*>();
    ASSERT_FALSE(cells.isEmpty());
    for (MatrixCellView* cell : cells) {
      // The cell's box is mapped to window coordinates, as its own position is relative to its
      // parent. The whole box has to lie inside the window, so a cell cut off at an edge fails.
      const QRect box(cell->mapTo(window.get(), QPoint()), cell->size());
      EXPECT_TRUE(window->rect().contains(box)) << width;
    }
    // A long name is cut, never widening the row.
    auto* name = shown<QorTextLine>(QStringLiteral("matrix-rider-name"));
    ASSERT_NE(name, nullptr);
    EXPECT_LT(name->width(), width) << width;
    // The card goes before the next round, so that lookups by object name cannot find the widgets
    // of the previous width.
    delete card;
    card = nullptr;
  }
}

// Everybody but the signed-in manager, in matrix order: who has not answered stage 4.
QList<RemindTarget> othersUnanswered(const TeamAvailabilityCard* card) {
  // Needs a loaded matrix, since it is dereferenced without a check. Callers rely on the order:
  // the first target is the one whose reminder goes out first.
  return othersOnly(unansweredFor(*card->matrix(), QStringLiteral("40000000-0000-4000-8000-000000000004")));
}

// The reminder bodies the backend holds, by the rider they went to (the other member of their conversation).
QHash<QString, QStringList> remindersByRider(const FakeBackend& backend, const QString& sender) {
  // Maps a conversation to the member who is not the sender. This names the recipient as long as a
  // conversation has two members; with more, the last one in the table would replace the others.
  QHash<QString, QString> otherOf;
  for (const QJsonValue& v : backend.table("conversation_members"))
    if (v["rider_id"].toString() != sender) otherOf.insert(v["conversation_id"].toString(), v["rider_id"].toString());
  QHash<QString, QStringList> out;
  // The opening words keep other messages of the same sender out. Every match is appended, so a
  // reminder sent twice shows as a list of two.
  for (const QJsonValue& v : backend.table("messages"))
    if (v["sender_id"].toString() == sender && v["body"].toString().startsWith("Can you race "))
      out[otherOf.value(v["conversation_id"].toString())] << v["body"].toString();
  return out;
}

TEST_F(TeamAvailabilityCardTest, TheStaffRemindEveryoneWhoHasNotAnsweredAndTheRiderReadsIt) {
  backend.setTable(QStringLiteral("stage_availability"), QJsonArray());
  backend.setTable(QStringLiteral("team_rider_conditions"), QJsonArray());
  signInManager();
  openCard();
  const QList<RemindTarget> targets = othersUnanswered(card);
  ASSERT_GE(targets.size(), 3);
  click(QStringLiteral("unanswered-remind-open"));
  settle();
  ASSERT_NE(shown(QStringLiteral("remind-list")), nullptr);
  expectLayerFits(QStringLiteral("remind_sheet.png"));
  const QString all = QStringLiteral("Remind all ") + QString::number(targets.size());
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("remind-all"))->text(), all);

  // The first reminder's write is refused; the others go out one after another.
  backend.failWith(QStringLiteral("/rest/v1/messages"), 400,
                   R"({"code":"42501","message":"new row violates row-level security policy"})", 1);
  click(QStringLiteral("remind-all"));
  // Waiting for the last target is enough because the reminders go out one at a time in list
  // order: when the last is marked as sent, the refused first one has long been settled.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("remind-sent-") + targets.last().riderId) != nullptr; }));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("remind-") + targets.first().riderId)->text(), "Try again");
  EXPECT_TRUE(textOf(QStringLiteral("remind-error")).startsWith("Could not remind " + targets.first().name + ". "));
  // The label keeps the full number of targets although only one rider is left to remind.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("remind-all"))->text(), all);
  for (qsizetype i = 1; i < targets.size(); ++i)
    EXPECT_NE(shown(QStringLiteral("remind-sent-") + targets[i].riderId), nullptr) << targets[i].name.toStdString();

  // Remind all again retries only the rider not yet reminded.
  click(QStringLiteral("remind-all"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("remind-sent-") + targets.first().riderId) != nullptr; }));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("remind-all"))->text(), "Everyone reminded");
  EXPECT_FALSE(enabled(QStringLiteral("remind-all")));
  const QHash<QString, QStringList> sent =
      remindersByRider(backend, QStringLiteral("60000000-0000-4000-8000-000000000001"));
  EXPECT_EQ(sent.size(), targets.size());
  // Comparing with a list of one proves that the refused write left no message behind and that the
  // second run did not repeat the others.
  for (const RemindTarget& t : targets) EXPECT_EQ(sent.value(t.riderId), QStringList{reminderText("Stage 4")});

  // The rider finds the reminder in the conversation with the manager.
  signInRider();
  const QList<DmConversation> conversations = run(DmService::instance().fetchConversations());
  QStringList bodies;
  // Goes through every conversation, so the check does not depend on which one the reminder landed
  // in.
  for (const DmConversation& c : conversations)
    for (const DmMessage& m : run(DmService::instance().fetchMessages(c.id))) bodies << m.body;
  EXPECT_TRUE(bodies.contains(reminderText("Stage 4")));
}

TEST_F(TeamAvailabilityCardTest, AReminderUnderWayWhenTheSheetClosesIsNotSentAgainFromANewSheet) {
  backend.setTable(QStringLiteral("stage_availability"), QJsonArray());
  signInManager();
  openCard();
  const RemindTarget first = othersUnanswered(card).first();
  const QString remind = QStringLiteral("remind-") + first.riderId;
  // Message writes are held back from here until the faults are cleared further down, which keeps
  // the first reminder under way while its sheet closes and a new one opens.
  backend.stallReplies(QStringLiteral("/rest/v1/messages"));
  click(QStringLiteral("unanswered-remind-open"));
  settle();
  click(remind);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  ASSERT_NE(shown(remind), nullptr);
  EXPECT_FALSE(enabled(remind));  // a second tap cannot send twice
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  clock.advance(std::chrono::seconds(1));  // past the way out: the first sheet is gone
  settle();
  // The old sheet must be gone first, because its button has the same object name and the checks
  // below could find it instead of the new one.
  ASSERT_EQ(shown(remind), nullptr);

  click(QStringLiteral("unanswered-remind-open"));
  settle();
  ASSERT_NE(shown(remind), nullptr);
  EXPECT_FALSE(enabled(remind));        // still under way from the closed sheet
  click(QStringLiteral("remind-all"));  // goes on with the others, not this rider
  // The faults are cleared before the held replies are released, so that the writes still to come
  // for the other riders are not stalled in turn.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("remind-sent-") + first.riderId) != nullptr; }));
  settle();
  // The sent mark would look the same after a double send, so the messages themselves are counted.
  EXPECT_EQ(
      remindersByRider(backend, QStringLiteral("60000000-0000-4000-8000-000000000001")).value(first.riderId).size(), 1);
}

}  // namespace
}  // namespace qor::test
