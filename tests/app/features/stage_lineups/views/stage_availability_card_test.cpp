/*
 * Checks the texts about deadlines and places in the line-up, then the card on which a rider
 * answers for a stage, with its sheet for notes. The card is opened with a status built by hand;
 * after a save it reads the status again, and the fixture's handler works that out from the fake's
 * stored answers, so a saved answer travels from the click through the table and back to the
 * buttons. Tests set up stalls and failures before the click, wait until the card has stopped
 * saving, let the window settle, and then compare the buttons, the stored rows and the calls sent.
 */
#include "app/core/feedback/qor_pop.h"
#include "app/core/zwift/views/zwift_readiness_line.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/stage_lineups/views/answer_button.h"
#include "app/features/stage_lineups/views/availability_sheet.h"
#include "app/features/stage_lineups/views/availability_texts.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/stage_availability_card.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// value() throws when the JSON cannot be read as a status, so bad test input ends the test right
// here.
MyStageStatus statusOf(const QJsonObject& o) {
  return MyStageStatus::fromJson(o).value();
}

// A default QJsonValue is null and stands for no answer, which makes the effective status
// "unknown". An answer of "maybe" is used for both fields.
QJsonObject riderStatus(const char* stage, const QJsonValue& answer, const QJsonValue& note) {
  return QJsonObject{{"stage_id", stage},
                     {"racing", true},
                     {"can_answer", true},
                     {"team", QJsonObject{{"team_id", "30000000-0000-4000-8000-000000000001"}, {"name", "Harbour Flyers"}}},
                     {"availability", QJsonObject{{"status", answer}, {"note", note}}},
                     {"effective", answer.isString() ? answer : QJsonValue("unknown")}};
}

TEST(AvailabilityTextsTest, DeadlinesAndPlacesInTheLineUp) {
  // A fixed time keeps the labels independent of the real clock: from 16:00 to the deadline at
  // 19:00 is 3 h.
  const QDateTime now = QDateTime(QDate(2026, 3, 25), QTime(16, 0), Qt::UTC);
  MyStageStatus s = statusOf(QJsonObject{{"stage_id", "s"}, {"deadline", "2026-03-25T19:00:00Z"}});
  EXPECT_EQ(answerByLabel(s, now), QStringLiteral("Answer by Wed 25 Mar 19:00 · closes in 3 h"));
  // A day later the deadline has passed, so the label changes its wording and drops the countdown.
  EXPECT_EQ(answerByLabel(s, now.addDays(1)), QStringLiteral("Closed Wed 25 Mar 19:00"));
  EXPECT_FALSE(answerByLabel(statusOf(QJsonObject{{"stage_id", "s"}}), now));
  // Less than a full minute reads as "now", and so does a time already past.
  EXPECT_EQ(countdownLabel(now.addSecs(59), now), QStringLiteral("now"));
  EXPECT_EQ(countdownLabel(now.addSecs(-600), now), QStringLiteral("now"));
  EXPECT_EQ(countdownLabel(now.addSecs(12 * 60), now), QStringLiteral("in 12 min"));
  // 5 × 3600 + 600 seconds are 5 h 10 min. A part that is zero is left out, as in the plain "2 d"
  // below.
  EXPECT_EQ(countdownLabel(now.addSecs(5 * 3600 + 600), now), QStringLiteral("in 5 h 10 min"));
  // 51 hours are two days of 24 plus 3 hours.
  EXPECT_EQ(countdownLabel(now.addSecs(51 * 3600), now), QStringLiteral("in 2 d 3 h"));
  EXPECT_EQ(countdownLabel(now.addDays(2), now), QStringLiteral("in 2 d"));

  // Builds a status with just the two fields the label depends on, the rider's selection and the
  // state of the line-up.
  const auto place = [](const char* state, const QJsonObject& selection) {
    return selectionLabel(statusOf(QJsonObject{{"stage_id", "s"}, {"selection", selection},
                                               {"lineup", QJsonObject{{"state", state}}}}));
  };
  EXPECT_EQ(place("submitted", QJsonObject{{"reserve", true}}), QStringLiteral("Reserve in the submitted line-up"));
  EXPECT_EQ(place("draft", QJsonObject{{"reserve", true}}), QStringLiteral("Reserve in the draft line-up"));
  EXPECT_EQ(place("locked", QJsonObject{{"reserve", true}}), QStringLiteral("You're a reserve"));
  EXPECT_EQ(place("draft", QJsonObject{{"slot", 2}, {"race_role", "leader"}}),
            QStringLiteral("In the draft line-up as Leader · slot 2"));
  // Without a race role the label starts from the state instead: "Picked" once submitted, "You
  // race" once locked.
  EXPECT_EQ(place("submitted", QJsonObject{{"slot", 3}}), QStringLiteral("Picked · slot 3"));
  EXPECT_EQ(place("locked", QJsonObject{{"slot", 1}}), QStringLiteral("You race · slot 1"));
  EXPECT_FALSE(selectionLabel(statusOf(QJsonObject{{"stage_id", "s"}})));
}

class StageAvailabilityCardTest : public AvailabilityViewTest {
 protected:
  void SetUp() override {
    AvailabilityViewTest::SetUp();
    // The rider's status as the backend computes it from the stored answer.
    backend.onRpc(QStringLiteral("fn_stage_my_status"), [this](const QJsonObject& args, const FakeRequest& request) {
      // Both stay null unless a row matches the stage asked for and the signed-in user, so a
      // deleted row reads as no answer.
      QJsonValue answer, note;
      for (const QJsonValue& v : backend.table(QStringLiteral("stage_availability"))) {
        const QJsonObject row = v.toObject();
        if (row.value("stage_id") == args.value("p_stage") && row.value("rider_id").toString() == request.userId) {
          answer = row.value("status");
          note = row.value("note");
        }
      }
      QJsonObject status = riderStatus(kStage4, answer, note);
      // riderStatus() was given kStage4, so the stage that was really asked for is put in its
      // place.
      status.insert("stage_id", args.value("p_stage"));
      return FakeReply::json(status);
    });
    // Starts each test without stored answers, so that row counts and re-reads reflect what the
    // test itself saved.
    backend.setTable(QStringLiteral("stage_availability"), QJsonArray());
    signInRider();
  }
  // The card gets its first status directly, so a failure set up for the status call hits the
  // re-read after a save. The callback counts how often the line-up was opened.
  StageAvailabilityCard* openCard(const MyStageStatus& status) {
    card = place(new StageAvailabilityCard(status, QStringLiteral("Stage 4"), [this] { ++openedLineup; }));
    settle();
    return card;
  }
  // Also false when no such button is shown.
  bool selected(const char* word) const {
    auto* b = shown<AnswerButton>(QStringLiteral("availability-") + QLatin1String(word));
    return b && b->isChecked();
  }
  QString snackText() const {
    for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("snack-bar")))
      if (l->isVisible()) return l->text();
    return {};
  }

  // The card opened last. Tests that open several delete each one themselves before opening the
  // next.
  StageAvailabilityCard* card = nullptr;
  int openedLineup = 0;
};

TEST_F(StageAvailabilityCardTest, ARiderAnswersAndTakesTheAnswerBack) {
  openCard(statusOf(riderStatus(kStage4, QJsonValue(), QJsonValue())));
  EXPECT_EQ(textOf(QStringLiteral("availability-heading")), QStringLiteral("ARE YOU RACING?"));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("availability-edit-note"))->text(), QStringLiteral("Add a note"));
  click(QStringLiteral("availability-maybe"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  EXPECT_TRUE(selected("maybe"));
  EXPECT_EQ(backend.table(QStringLiteral("stage_availability")).size(), 1);
  EXPECT_EQ(backend.table(QStringLiteral("stage_availability"))[0].toObject().value("status"), QStringLiteral("maybe"));
  // A tap on the chosen answer takes it back, with no note.
  click(QStringLiteral("availability-maybe"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  EXPECT_FALSE(selected("maybe"));
  // The log holds both taps: the first sends the answer, the second takes it back by sending null
  // for the status and the note.
  const QList<QJsonObject> sent = rpcCalls("fn_set_stage_availability");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].value("p_status").toString(), QStringLiteral("maybe"));
  EXPECT_TRUE(sent[1].value("p_status").isNull());
  EXPECT_TRUE(sent[1].value("p_note").isNull());
  // Taking an answer back removes its row; no row with an empty status is left behind.
  EXPECT_TRUE(backend.table(QStringLiteral("stage_availability")).isEmpty());
}

TEST_F(StageAvailabilityCardTest, ASavedAnswerWhoseReReadFailsStandsWithoutAnError) {
  openCard(statusOf(riderStatus(kStage4, "maybe", "Late start")));
  // Fails one status read, the one after the save. The save itself goes through, so the card has
  // to keep what it sent.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_my_status"), 500, R"({"message":"down"})", 1);
  click(QStringLiteral("availability-yes"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  EXPECT_TRUE(selected("yes"));
  EXPECT_EQ(card->status().note, QStringLiteral("Late start"));  // the note went with the answer
  // value(0) gives an empty object when no call was made, so that case fails the comparison and
  // does not index into an empty list.
  EXPECT_EQ(rpcCalls("fn_set_stage_availability").value(0).value("p_note").toString(), QStringLiteral("Late start"));
  EXPECT_EQ(snackText(), QString());
}

TEST_F(StageAvailabilityCardTest, ARefusedAnswerKeepsTheOldOneAndSaysWhy) {
  openCard(statusOf(riderStatus(kStage4, "no", QJsonValue())));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_stage_availability"), 400,
                   R"({"code":"P0001","message":"Answers for this stage are closed"})", 1);
  click(QStringLiteral("availability-yes"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  // The refused "yes" leaves "no" selected, and the buttons work again so the rider can make
  // another try.
  EXPECT_TRUE(selected("no"));
  EXPECT_TRUE(enabled(QStringLiteral("availability-yes")));
  EXPECT_FALSE(snackText().isEmpty());
}

TEST_F(StageAvailabilityCardTest, TheSheetSavesANoteAndCannotBeDismissedWhileSaving) {
  openCard(statusOf(riderStatus(kStage4, QJsonValue(), QJsonValue())));
  click(QStringLiteral("availability-edit-note"));
  settle();
  ASSERT_NE(shown(QStringLiteral("availability-sheet")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("sheet-availability-title")), QStringLiteral("Stage 4 — are you racing?"));
  // With no answer stored there is nothing to clear, and saving stays disabled until an answer is
  // chosen.
  EXPECT_EQ(shown(QStringLiteral("sheet-availability-clear")), nullptr);
  EXPECT_FALSE(enabled(QStringLiteral("sheet-availability-save")));
  click(QStringLiteral("sheet-availability-yes"));
  // The spaces around the text are dropped on the way: the card shows the note without them
  // further down.
  type(QStringLiteral("sheet-availability-note"), QStringLiteral("  Back from holiday Tuesday  "));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_stage_availability"), 1);
  click(QStringLiteral("sheet-availability-save"));
  // Waits until the save has reached the backend and is held there, so the attempts to dismiss the
  // sheet fall inside the saving state.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(topLayer()->isHeld());
  pressEscape();
  // Escape and dragging are separate ways to dismiss a layer, and a held one has to refuse both.
  topLayer()->dismiss(QorModal::DismissBy::drag);
  settle();
  ASSERT_NE(shown(QStringLiteral("availability-sheet")), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  // Waited for separately from the sheet's closing, because the card's note may be updated only
  // after that.
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("availability-note")) ==
                                   QStringLiteral("Note: Back from holiday Tuesday"); }));
  EXPECT_TRUE(selected("yes"));

  // A note of only spaces is sent as none; a refusal keeps the sheet open.
  click(QStringLiteral("availability-edit-note"));
  settle();
  type(QStringLiteral("sheet-availability-note"), QStringLiteral("   "));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_stage_availability"), 400,
                   R"({"code":"P0001","message":"closed"})", 1);
  click(QStringLiteral("sheet-availability-save"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("sheet-availability-error")) != nullptr; }));
  EXPECT_TRUE(rpcCalls("fn_set_stage_availability").last().value("p_note").isNull());
  EXPECT_TRUE(enabled(QStringLiteral("sheet-availability-save")));
  // The failed save has released the sheet, so the same key that was refused during saving now
  // closes it.
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  // The refused edit did not reach the card, which still shows the note saved before.
  EXPECT_EQ(textOf(QStringLiteral("availability-note")), QStringLiteral("Note: Back from holiday Tuesday"));
}

// The answer is taken by value and so lives in the coroutine's own frame, which lets the caller
// pass a temporary.
QCoro::Task<QJsonValue> zwiftAnswer(QJsonValue answer) {
  co_return answer;
}

TEST_F(StageAvailabilityCardTest, TheZwiftLineStandsUnderThePlaceAndTheAnswersPopWhenChosen) {
  // Turns reduced motion off whatever the platform says, since the test needs the pops to run. The
  // end of the test sets it back to nullopt.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  int statusReads = 0;
  // The API is a single shared instance, so it is reset here and again at the end to keep this
  // test's state from reaching another one.
  ZwiftIdApi::instance().resetForTesting();
  ZwiftIdApi::instance().setRpc([&](QString procedure, QJsonObject) {
    if (procedure == u"fn_my_zwift_status") ++statusReads;
    return zwiftAnswer(QJsonObject{{"status", "none"}});
  });
  openCard(statusOf(riderStatus(kStage4, QJsonValue(), QJsonValue())));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-readiness-line")) != nullptr; }));
  auto* line = shown<ZwiftReadinessLine>(QStringLiteral("availability-zwift"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(card->isAncestorOf(line));
  EXPECT_EQ(textOf(QStringLiteral("zwift-readiness-line")),
            QStringLiteral("No Zwift ID yet — add it in Settings so your results count"));
  // Both positions are mapped to the card, so the heights can be compared whatever widgets lie in
  // between. From top to bottom come the heading, the Zwift line and the answers.
  EXPECT_LT(shown(QStringLiteral("availability-heading"))->mapTo(card, QPoint()).y(), line->mapTo(card, QPoint()).y());
  EXPECT_LT(line->mapTo(card, QPoint()).y(), shown(QStringLiteral("availability-yes"))->mapTo(card, QPoint()).y());
  for (StageAvailability a : {StageAvailability::yes, StageAvailability::maybe, StageAvailability::no})
    EXPECT_FALSE(card->popOf(a)->isPopping()) << "nothing pops as the card appears";

  click(QStringLiteral("availability-yes"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  EXPECT_TRUE(card->popOf(StageAvailability::yes)->isPopping()) << "chosen";
  EXPECT_FALSE(card->popOf(StageAvailability::maybe)->isPopping());
  EXPECT_FALSE(card->popOf(StageAvailability::no)->isPopping());
  // Gives the first pop time to end, so that "yes" popping below comes from losing the choice and
  // not from having won it.
  clock.advance(std::chrono::milliseconds(500));
  settle();
  click(QStringLiteral("availability-no"));
  ASSERT_TRUE(waitFor([&] { return !card->isSaving(); }));
  settle();
  EXPECT_TRUE(card->popOf(StageAvailability::yes)->isPopping()) << "no longer chosen";
  EXPECT_TRUE(card->popOf(StageAvailability::no)->isPopping()) << "chosen";
  EXPECT_FALSE(card->popOf(StageAvailability::maybe)->isPopping());
  // The rebuilds after each answer kept the one line, read once.
  EXPECT_EQ(shown<ZwiftReadinessLine>(QStringLiteral("availability-zwift")), line);
  EXPECT_EQ(statusReads, 1);
  // The card goes first, then the API's reset drops the lambda, which holds the local statusReads
  // by reference.
  delete card;
  card = nullptr;
  ZwiftIdApi::instance().resetForTesting();
  setPlatformReduceMotionForTesting(std::nullopt);
}

TEST_F(StageAvailabilityCardTest, WhoSeesWhat) {
  // The rider races but has no team, so the card hides itself completely.
  openCard(statusOf(QJsonObject{{"stage_id", kStage4}, {"racing", true}}));  // no team
  EXPECT_FALSE(card->isVisible());
  delete card;

  // Staff who do not race see only the line-up block.
  openCard(statusOf(QJsonObject{{"stage_id", kStage4}, {"racing", false},
                                {"deadline", "2099-01-01T00:00:00Z"},
                                {"team", QJsonObject{{"team_id", kTeam}, {"name", "Harbour Flyers"}}},
                                {"caps", QJsonObject{{"edit", true}}},
                                {"lineup", QJsonObject{{"state", "draft"}, {"starters", 6}, {"max_starters", 8},
                                                       {"reserves", 1}, {"max_reserves", 2}}}}));
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(shown(QStringLiteral("availability-heading")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("lineup-heading")), QStringLiteral("HARBOUR FLYERS LINE-UP"));
  // The far deadline keeps the line-up open, but the time left depends on the day the test runs,
  // so just the start of the text is compared.
  EXPECT_TRUE(textOf(QStringLiteral("lineup-counts")).startsWith(QStringLiteral("6/8 starters · 1/2 reserves · closes in ")));
  click(QStringLiteral("lineup-open"));
  EXPECT_EQ(openedLineup, 1);
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("lineup-open"))->text(), QStringLiteral("Set the line-up"));
  delete card;

  // Answers closed: what was answered and why.
  QJsonObject closed = riderStatus(kStage4, "no", "Away");
  // riderStatus() builds an open stage, so the closed case changes the permission and adds the
  // reason.
  closed.insert("can_answer", false);
  closed.insert("closed", "the line-up is locked");
  openCard(statusOf(closed));
  EXPECT_EQ(textOf(QStringLiteral("availability-closed")),
            QStringLiteral("You answered \"Out\" · Away — Answers closed: the line-up is locked."));
  // Once closed, the answer buttons are gone, not merely disabled.
  EXPECT_EQ(shown(QStringLiteral("availability-yes")), nullptr);
}

TEST_F(StageAvailabilityCardTest, TheCardFitsNarrowAndWideWindows) {
  for (int width : {600, 840, 1280}) {
    window->resize(width, 800);
    // The long note puts pressure on the width: if it were not wrapped or cut, it could push the
    // buttons out of the window.
    openCard(statusOf(riderStatus(kStage4, "yes", "A long note that goes on about the week and the weather and work")));
    for (const char* word : {"yes", "maybe", "no"}) {
      auto* b = shown<AnswerButton>(QStringLiteral("availability-") + QLatin1String(word));
      ASSERT_NE(b, nullptr);
      EXPECT_GE(b->width(), 96);
      EXPECT_GE(b->height(), 44);
      // Maps the button's right edge to the window, so offsets from the card and the layout
      // margins count as well.
      EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << width;
    }
    // Removes the card before the next width, so the search by name finds the new card's buttons
    // and not the old ones.
    delete card;
  }
}

}  // namespace
}  // namespace qor::test
