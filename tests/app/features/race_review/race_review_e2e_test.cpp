// The stage review section and the debrief dialog over the real HTTP stack
// against the fake backend's race review procedures.
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/race_review/services/race_review_service.h"
#include "lib/base/error.h"
#include "app/features/race_review/views/debrief_dialog.h"
#include "app/features/race_review/views/last_race_card.h"
#include "app/features/race_review/views/stage_review_section.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_race_review.h"

#include <QPlainTextEdit>

namespace qor {
namespace {

// Drives the stage review section, the debrief dialog and the last race card through real
// requests, with a fake backend answering them. The fixture stores one review row for team t1 at
// stage s4 and signs a user in as its staff; a test then places a widget, clicks through it and
// compares the shown text with the requests sent. Stalled or failing replies are armed before the
// action that causes the request, so a test can look at the moment in between. Waits poll a
// condition, because answers arrive later through the event loop.
class RaceReviewE2eTest : public test::EconomyViewTest {
 protected:
  // The base fixture must be up first, since the fake procedures are installed on its backend.
  // Rider r1 has a result with a null counted and r2 has none, so one line-up covers a finisher
  // and a starter without a result.
  void SetUp() override {
    EconomyViewTest::SetUp();
    test::installFakeRaceReview(backend);
    me = signIn();
    QJsonObject row = json(R"({
      "team_id": "t1", "stage_id": "s4", "race_date": "2026-03-25T19:00:00Z", "debrief": null,
      "review": {"team_name": "Harbour Flyers",
        "stage": {"stage_number": 4, "name": "Royal Pump Room", "results_in": true, "division_name": "Pro"},
        "summary": {"starters_finished": 1, "best_position": 3},
        "objective": {"objective": "Podium", "wanted_position": 3, "best_position": 3, "hint": "met"},
        "plan": {"status": "published", "source": "published", "phases": 2},
        "lineup": {"starters": [
          {"rider_id": "r1", "name": "Ada", "slot": 1, "race_role": "road_captain",
           "result": {"division_position": 3, "stage_points": 40, "counted": null}},
          {"rider_id": "r2", "name": "Bo", "slot": 2}],
          "reserves": [{"rider_id": "r3", "name": "Cy", "auto": true}]}}})")
                          .toObject();
    // The id exists only after signIn, so it is added here and not in the text above. Being listed
    // under staff_ids is what lets the user edit the debrief; the refusal test moves the id to
    // member_ids.
    row.insert(QStringLiteral("staff_ids"), QJsonArray{me});
    backend.setTable(QStringLiteral("race_reviews"), QJsonArray{row});
  }
  // Waits for the review as well as for visibility, so callers can read review() at once. The
  // expectation does not stop the test: after a failed wait the pointer is still returned and the
  // review may be empty.
  StageReviewSection* section() {
    auto* s = place(new StageReviewSection(QStringLiteral("s4")));
    EXPECT_TRUE(waitFor([&] { return s->review().has_value() && s->isVisible(); }));
    settle();
    return s;
  }
  QString me;
};

TEST_F(RaceReviewE2eTest, AReviewWithANullCountedIsShown) {
  section();
  // The section knows only its stage, so it sends a null team and leaves the backend to work out
  // which one is meant.
  EXPECT_EQ(lastSent("fn_team_race_review"), json(R"({"p_team": null, "p_stage": "s4"})").toObject());
  // The line joins two sources: the 1 and the 3rd come from the summary object, while the 2 is the
  // length of the starters list.
  EXPECT_EQ(textOf("review-summary"), "1 of 2 starters finished · best 3rd");
  EXPECT_TRUE(shown("review-rider-r1"));
  EXPECT_TRUE(shownTexts().contains("Road captain"));
  EXPECT_TRUE(shownTexts().contains("picked by the lock"));
  EXPECT_EQ(textOf("review-rider-r1-result"), "3rd · 40 pts");
  EXPECT_TRUE(shownTexts().contains("R–"));
  EXPECT_EQ(textOf("review-objective-detail"), "Looks met · best 3rd, target top 3");
  EXPECT_TRUE(shown("review-edit-debrief"));
  EXPECT_FALSE(shown("review-send-debrief")) << "no mail sheet installed: nothing to send with";
  EXPECT_FALSE(shown("review-open-results")) << "the stage page offers no Results button";
}

TEST_F(RaceReviewE2eTest, ADebriefIsSavedAndADismissWhileSavingIsIgnored) {
  auto* s = section();
  click(QStringLiteral("review-edit-debrief"));
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>("debrief-note"); }));
  auto* note = dialog()->findChild<QPlainTextEdit*>("debrief-note");
  EXPECT_TRUE(note->toPlainText().isEmpty());
  // The blanks at both ends are there to be trimmed: the request checked below carries the note
  // without them.
  note->setPlainText(QStringLiteral("  Too early on the climb.  "));
  answerDialog(QStringLiteral("debrief-met-partly"));
  settle();
  // Holding the reply back keeps the dialog in its saving state long enough to try the ways out:
  // the cancel button, a tap beside the dialog and Escape. It has to be armed before the click
  // that saves.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_save_stage_debrief"), 1);
  answerDialog(QStringLiteral("debrief-save"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(dialog()->findChild<QAbstractButton*>("debrief-cancel")->isEnabled());
  tapBarrier();
  QTest::keyClick(dialog(), Qt::Key_Escape);
  settle();
  ASSERT_TRUE(dialog()) << "the save is running: the dialog stays";
  EXPECT_FALSE(dialog()->isClosing());
  backend.releaseStalled();
  // "Sent" replaces "Save" as the kit's result pill before the dialog closes.
  QString sentPill;
  // The pill is gone once the dialog has closed, so it has to be caught while polling. The last
  // visible label seen is kept for the check after the wait.
  ASSERT_TRUE(waitFor([&] {
    if (QWidget* d = dialog())
      if (auto* pill = d->findChild<QorResultPill*>("debrief-sent"); pill && pill->isVisible()) sentPill = pill->label();
    return dialogClosed();
  }));
  EXPECT_EQ(sentPill, "Sent");
  EXPECT_EQ(lastSent("fn_save_stage_debrief"),
            json(R"({"p_stage": "s4", "p_team": "t1", "p_note": "Too early on the climb.", "p_objective_met": "partly"})")
                .toObject());
  // The section takes over the saved debrief without the test asking for a reload. The wait also
  // guards the dereferences below, since both the review and its debrief are optional.
  ASSERT_TRUE(waitFor([&] { return s->review() && s->review()->debrief; }));
  settle();
  EXPECT_EQ(s->review()->debrief->note, "Too early on the climb.");
  EXPECT_EQ(textOf("review-debrief-note"), "Too early on the climb.");
  EXPECT_EQ(shown<QAbstractButton>("review-edit-debrief")->text(), "Edit debrief");
  EXPECT_EQ(backend.table("race_reviews")[0].toObject()["debrief"].toObject()["objective_met"], "partly");
}

TEST_F(RaceReviewE2eTest, AFailedSaveStaysInTheDialogAndCanBeSentAgain) {
  section();
  click(QStringLiteral("review-edit-debrief"));
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>("debrief-note"); }));
  dialog()->findChild<QPlainTextEdit*>("debrief-note")->setPlainText(QStringLiteral("Note"));
  // The trailing 1 limits the failure to one reply, so the second click gets through with no
  // change to the setup. That makes two calls in the end: the failed one and the repeat.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_save_stage_debrief"), 500, R"({"message": "boom"})", 1);
  answerDialog(QStringLiteral("debrief-save"));
  ASSERT_TRUE(waitFor([&] { return !textOf("debrief-error").isEmpty(); }));
  EXPECT_TRUE(textOf("debrief-error").startsWith("Could not save the debrief: "));
  EXPECT_EQ(dialog()->findChild<QPlainTextEdit*>("debrief-note")->toPlainText(), "Note");
  answerDialog(QStringLiteral("debrief-save"));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(calls("fn_save_stage_debrief"), 2);
}

TEST_F(RaceReviewE2eTest, TheFakeRefusesWhatTheBackendRefuses) {
  QJsonArray rows = backend.table("race_reviews");
  QJsonObject row = rows[0].toObject();
  // With staff_ids empty and the user in member_ids, reading is allowed but saving is not. A
  // missing button is only half of that rule, so the API is also called directly, past the view.
  row.insert("staff_ids", QJsonArray{});
  row.insert("member_ids", QJsonArray{me});
  backend.setTable("race_reviews", QJsonArray{row});
  auto* s = section();
  EXPECT_FALSE(s->review()->canEditDebrief);
  EXPECT_FALSE(shown("review-edit-debrief")) << "a rider gets no action row on the stage page";
  EXPECT_THROW(await(RaceReviewApi::instance().saveDebrief("x", std::nullopt, "s4", "t1")), Error);
  // The stored row belongs to t1, so a read for another team is refused as well and surfaces as an
  // Error, not as an empty review.
  EXPECT_THROW(await(RaceReviewApi::instance().review(std::nullopt, QStringLiteral("other-team"))), Error);
}

TEST_F(RaceReviewE2eTest, TheDialogOpensWithTheSavedDebriefAndCancelAnswersNothing) {
  // Built from a bare response, so the dialog opens without a section or a request. The
  // dereference relies on the text holding both a team_id and a stage_id; without either,
  // fromResponse gives nothing.
  RaceReview review = *RaceReview::fromResponse(json(R"({"team_id": "t1", "stage": {"stage_id": "s4"},
    "debrief": {"note": "Kept together", "objective_met": "partly"}})"));
  auto answer = DebriefDialog::show(window.get(), review);
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>("debrief-note"); }));
  EXPECT_EQ(dialog()->findChild<QPlainTextEdit*>("debrief-note")->toPlainText(), "Kept together");
  EXPECT_TRUE(dialog()->findChild<QAbstractButton*>("debrief-met-partly")->isChecked());
  EXPECT_FALSE(dialog()->findChild<QAbstractButton*>("debrief-met-yes")->isChecked());
  // The counter starts from the loaded note: "Kept together" has 4 + 1 + 8 = 13 characters.
  EXPECT_EQ(textOf("debrief-counter"), "13/1000");
  // A choice is changed first, so that cancel has something to throw away. The answer must then be
  // empty and not the changed debrief.
  answerDialog(QStringLiteral("debrief-met-none"));
  answerDialog(QStringLiteral("debrief-cancel"));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(test::run(std::move(answer)), std::nullopt);
  EXPECT_EQ(calls("fn_save_stage_debrief"), 0);
}

TEST_F(RaceReviewE2eTest, TheLastRaceCardFollowsItsTeamAndDropsALateAnswer) {
  QList<QPair<QString, QString>> opened;
  // The callback keeps a reference to opened, so the clicks that fire it have to happen while this
  // test body runs.
  auto* card = place(new LastRaceCard(QStringLiteral("t1"), [&](QString stage, QString tab) { opened.append({stage, tab}); }));
  ASSERT_TRUE(waitFor([&] { return card->review().has_value(); }));
  settle();
  EXPECT_EQ(lastSent("fn_team_race_review"), json(R"({"p_team": "t1", "p_stage": null})").toObject());
  EXPECT_EQ(textOf("review-stage-title"), "Stage 4 · Royal Pump Room");
  EXPECT_FALSE(shown("last-race-your-race")) << "the review holds no result of the user's own";
  click(QStringLiteral("review-open-results"));
  EXPECT_EQ(opened, (QList<QPair<QString, QString>>{{"s4", "results"}}));

  // A slow answer for t1 lands after the desk moved to t2: it is dropped.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_race_review"), 1);
  card->reload();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The switch happens while t1's reply is still held, so that reply comes in under another key
  // than it was asked for. The stored row is t1's, so t2's own request cannot fill the card
  // either.
  card->setKey(QStringLiteral("t2"));
  EXPECT_FALSE(card->review()) << "a new team clears the card at once";
  EXPECT_FALSE(card->isVisible());
  backend.releaseStalled();
  settle();
  // The first load, the reload and the switch to t2 make three calls. Waiting for the third shows
  // that t2 was really asked for; otherwise an empty card could just mean that no request had gone
  // out yet.
  ASSERT_TRUE(waitFor([&] { return calls("fn_team_race_review") == 3; }));
  settle();
  EXPECT_FALSE(card->review()) << "t1's late answer is not shown for t2, and t2's refusal shows nothing";
}

}  // namespace
}  // namespace qor
