/*
 * Tests the step-up card from its first status read to the finished step-up. The card shows
 * nothing, a list of reasons or a button, depending on the status; the button opens a
 * confirmation, and only confirming sends the request. Success tells the owner and reads the
 * status again, while a refusal shows its message and frees the button. The later tests use the
 * demo league, where the backend applies its own rules, and look into its tables to see what was
 * written.
 */
#include "app/features/qualification/qualification_api.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

namespace qor::test {
namespace {

// A status that allows the step-up, with 620 points against a cost of 500. The demo league tests
// compare this kind of constant by pointer, so pass it on as it is rather than as a copy.
constexpr const char* kAllowed = R"({"visible":true,"allowed":true,"season_id":"s9","season_name":"Season 9",
    "from_division":{"id":"d3","name":"Division 3","tier":3},"to_division":{"id":"d2","name":"Division 2","tier":2},
    "cost":500,"balance":620})";

class StepUpCardTest : public QualificationViewTest {
 protected:
  // Sets the status, places the card and waits until the status has been asked for and the card is
  // visible. It therefore suits only visible statuses; a hidden one would run into the time-out.
  StepUpCard* makeCard(const char* status) {
    backend.setRpcResult("fn_division_step_up_status", json(status));
    auto* card = place(new StepUpCard({.teamId = QStringLiteral("t1"),
                                       .onSteppedUp = [this] { ++steppedUp; },
                                       .outerPadding = QMargins(0, 12, 0, 0)}));
    EXPECT_TRUE(
        waitFor([&] { return rpcRequests("fn_division_step_up_status").size() >= 1 && shown("step-up-card"); }));
    return card;
  }
  // Opens the confirmation and answers it with the button `answer` (or the scrim when empty).
  void openConfirmation() {
    click("step-up-btn");
    // Waits for the confirm button as well as the dialog, so that a test can click it straight
    // away.
    ASSERT_TRUE(waitFor([&] { return dialog() && shown("step-up-confirm"); }));
  }
  int stepUpRequests() const { return rpcRequests("fn_request_division_step_up").size(); }

  int steppedUp = 0;
};

TEST_F(StepUpCardTest, NotVisibleShowsNothing) {
  // allowed is true here on purpose: visible decides alone whether anything is shown.
  backend.setRpcResult("fn_division_step_up_status", json(R"({"visible":false,"allowed":true})"));
  auto* card = place(new StepUpCard({.teamId = QStringLiteral("t1")}));
  // Nothing appears that could be waited for, so the test waits for the request and then lets
  // pending events run before it checks that the card is still empty.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_division_step_up_status").size() == 1; }));
  pumpEvents();
  EXPECT_FALSE(find(card, "step-up-card"));
  EXPECT_EQ(card->sizeHint().height(), 0);
}

TEST_F(StepUpCardTest, BlockedShowsTheLabelAndEachReasonWithoutAButton) {
  makeCard(R"({"visible":true,"allowed":false,"from_division":{"id":"d3","name":"Division 3","tier":3},
               "balance":120,"reasons":["Not enough points","Roster below 6 riders"]})");
  // The status has neither a target division nor a cost, so the line falls back to "the next
  // division" and 500 points.
  EXPECT_EQ(textOf("step-up-blocked"), QStringLiteral("Step up to the next division · 500 pts"));
  // Reason lines are named by position from 0, in the order the backend sent them.
  EXPECT_EQ(textOf("step-up-reason-0"), QStringLiteral("• Not enough points"));
  EXPECT_EQ(textOf("step-up-reason-1"), QStringLiteral("• Roster below 6 riders"));
  EXPECT_EQ(textOf("step-up-placed"), QStringLiteral("Placed in Division 3 (tier 3) · 120 qualification points"));
  EXPECT_FALSE(shown("step-up-btn"));
}

TEST_F(StepUpCardTest, CancellingTheConfirmationSendsNothing) {
  makeCard(kAllowed);
  EXPECT_EQ(shown<QAbstractButton>("step-up-btn")->text(), QStringLiteral("Step up to Division 2 · 500 pts"));
  openConfirmation();
  EXPECT_EQ(textOf("step-up-dialog-title"), QStringLiteral("Step up to Division 2?"));
  // The sentence draws on four fields of the status: cost 500, balance 620, the target division
  // and the season name.
  EXPECT_EQ(textOf("step-up-dialog-text"),
            QStringLiteral("This spends 500 of your 620 qualification points and moves your team into Division 2 for "
                           "Season 9. It cannot be undone."));
  click("step-up-cancel");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Dismissing by Escape ends there too.
  openConfirmation();
  QTest::keyClick(dialog(), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  pumpEvents();
  // Checked after both ways out, the cancel button and Escape, so one count covers the two. The
  // button must be usable again, as the second opening above already needed.
  EXPECT_EQ(stepUpRequests(), 0);
  EXPECT_TRUE(enabled("step-up-btn"));
}

TEST_F(StepUpCardTest, ConfirmedStepUpRequestsTellsTheOwnerAndReadsAgain) {
  auto* card = makeCard(kAllowed);
  // Answers with a status alone. The division in the message further down must therefore come from
  // the status the card had read.
  backend.onRpc("fn_request_division_step_up", [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QJsonObject{{"status", "stepped_up"}});
  });
  openConfirmation();
  click("step-up-confirm");
  // Waits for the request and the owner's callback together, since the callback comes only after
  // the answer.
  ASSERT_TRUE(waitFor([&] { return stepUpRequests() == 1 && steppedUp == 1; }));
  EXPECT_EQ(rpcRequests("fn_request_division_step_up").last().json().toObject(),
            json(R"({"p_team":"t1","p_season":"s9"})").toObject());
  EXPECT_EQ(snackText(), QStringLiteral("Stepped up to Division 2"));
  // The first read came from opening the card, so a second one shows that the card refreshed
  // itself after the step-up.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_division_step_up_status").size() == 2; }));
  EXPECT_FALSE(card->errorLine());
}

TEST_F(StepUpCardTest, RefusedStepUpShowsTheErrorAndFreesTheButton) {
  auto* card = makeCard(kAllowed);
  backend.rpcError("fn_request_division_step_up", 400, "P0001", "Not enough qualification points");
  // Holds the refusal back so that the card can be seen busy, with its button disabled, before the
  // error arrives.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_request_division_step_up"), 1);
  openConfirmation();
  click("step-up-confirm");
  ASSERT_TRUE(waitFor([&] { return card->isBusy(); }));
  // Real time only while the answer is held: virtual time would run it into the time-out.
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(card->isBusy());
  EXPECT_FALSE(enabled("step-up-btn"));
  backend.releaseStalled();
  // The error is the sign that the reply has been dealt with; the button and the busy flag are
  // checked after it, not before.
  ASSERT_TRUE(waitFor([&] { return shown("step-up-error") != nullptr; }));
  EXPECT_EQ(textOf("step-up-error"), QStringLiteral("Not enough qualification points"));
  EXPECT_TRUE(enabled("step-up-btn"));
  EXPECT_FALSE(card->isBusy());
  EXPECT_EQ(steppedUp, 0);
}

TEST_F(StepUpCardTest, StatusWithoutASeasonFailsLikeARefusal) {
  // The status allows the step-up but names no season, which the request needs. The card still
  // offers the button and the dialog, and the failure comes on confirming, before anything is
  // sent.
  makeCard(R"({"visible":true,"allowed":true,"cost":300})");
  openConfirmation();
  click("step-up-confirm");
  ASSERT_TRUE(waitFor([&] { return shown("step-up-error") != nullptr; }));
  EXPECT_EQ(stepUpRequests(), 0);
  EXPECT_FALSE(textOf("step-up-error").isEmpty());
  EXPECT_TRUE(enabled("step-up-btn"));
}

TEST_F(StepUpCardTest, AnotherTeamStartsFromTheDefaultStatus) {
  auto* card = makeCard(kAllowed);
  // The handler answers by team: t2 is hidden and any other team is visible. A read that still
  // asked for t1 would bring the card back.
  backend.onRpc("fn_division_step_up_status", [](const QJsonObject& args, const FakeRequest&) {
    return FakeReply::json(args.value("p_team") == "t2" ? QJsonValue(QJsonObject{{"visible", false}})
                                                        : QJsonValue(QJsonObject{{"visible", true}}));
  });
  card->setTeam(QStringLiteral("t2"), 0);
  EXPECT_FALSE(shown("step-up-card"));  // dropped at once, before the answer
  // The second read, after the one from makeCard, must carry the new team's id.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_division_step_up_status").size() == 2; }));
  EXPECT_EQ(rpcRequests("fn_division_step_up_status").last().json().toObject().value("p_team"), "t2");
  // Same team, new revision: read again.
  card->setTeam(QStringLiteral("t2"), 1);
  // A third read, although the team is unchanged: the revision number is enough to make the card
  // ask again.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_division_step_up_status").size() == 3; }));
}

// The card over the demo league and the local backend's own step-up: only
// the team's manager may ask, the backend holds the status it showed, and a
// step-up spends the points and enrols the team a tier up.
class StepUpDemoLeagueTest : public StepUpCardTest {
 protected:
  void SetUp() override {
    StepUpCardTest::SetUp();
    loadDemoLeague();
  }
  // The window is closed first, so the card is gone before the demo league is left. The base
  // TearDown closes the window again, so closeWindow() has to bear being called twice.
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    StepUpCardTest::TearDown();
  }
  // Like makeCard, but for a team that exists in the demo league, so that the backend can match
  // the signed-in account and its tables to it.
  StepUpCard* harbourCard(const char* status) {
    backend.setRpcResult("fn_division_step_up_status", json(status));
    auto* card = place(new StepUpCard({.teamId = QString::fromLatin1(kHarbour), .onSteppedUp = [this] { ++steppedUp; }}));
    EXPECT_TRUE(waitFor([&] { return shown("step-up-card") != nullptr; }));
    return card;
  }
  static constexpr const char* kHarbour = "30000000-0000-4000-8000-000000000001";
};

TEST_F(StepUpDemoLeagueTest, TheManagerStepsUpAndTheBackendSpendsThePoints) {
  signInAs("manager@demo.qorvane.test");
  // The fixed status replaces the demo league's own for this team, so the season s9 and division
  // d2 in the checks below come from kAllowed.
  harbourCard(kAllowed);
  openConfirmation();
  click("step-up-confirm");
  // On a time-out the card's error line is added to the failure, which tells a refusal from a
  // missing answer.
  ASSERT_TRUE(waitFor([&] { return steppedUp == 1; })) << textOf("step-up-error").toStdString();
  EXPECT_EQ(snackText(), QStringLiteral("Stepped up to Division 2"));
  // The backend appends its new rows, so the last row of each table is the one this step-up wrote.
  // The cost of 500 is stored as a change of -500.
  const QJsonObject spent = backend.table(QStringLiteral("qualification_point_events")).last().toObject();
  EXPECT_EQ(spent.value("team_id").toString(), QString::fromLatin1(kHarbour));
  EXPECT_EQ(spent.value("source").toString(), QStringLiteral("step_up_spent"));
  EXPECT_EQ(spent.value("points").toInt(), -500);
  const QJsonObject enrolled = backend.table(QStringLiteral("team_division_enrollments")).last().toObject();
  EXPECT_EQ(enrolled.value("season_id").toString(), QStringLiteral("s9"));
  EXPECT_EQ(enrolled.value("division_id").toString(), QStringLiteral("d2"));
}

TEST_F(StepUpDemoLeagueTest, TheBackendRefusesARiderAndAStepUpItsStatusDoesNotAllow) {
  // A status that claims a step-up into the top division is open, though the team already rides
  // there. It shows that the backend checks the division itself and does not rely on the status
  // alone.
  static constexpr const char* kIntoTheTop = R"({"visible":true,"allowed":true,
      "season_id":"10000000-0000-4000-8000-000000000005","season_name":"Season 5",
      "to_division":{"id":"20000000-0000-4000-8000-000000000005","name":"Pro Division","tier":1},"cost":500,"balance":620})";
  struct Case {
    const char* account;
    const char* status;
    QString error;
  };
  const Case cases[] = {
      {"rider@demo.qorvane.test", kAllowed, QStringLiteral("Only the team's manager can step the team up.")},
      // The status changed after the card read it: the backend goes by its own.
      {"manager@demo.qorvane.test", R"({"visible":true,"allowed":false,"reasons":["Not enough points"]})",
       QStringLiteral("Not enough points")},
      // Harbour Flyers ride in the top division: no status steps them into it again.
      {"manager@demo.qorvane.test", kIntoTheTop, QStringLiteral("There is no division above this one.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    signInAs(c.account);
    // This compares pointers, not text, which works because the row holds the very constant. The
    // other two rows open the card with kAllowed, since a status that forbids the step-up would
    // give no button to click.
    harbourCard(c.status == kIntoTheTop ? kIntoTheTop : kAllowed);
    // Set after the card has read its status, so this is what the backend finds when the request
    // comes. In the second row the two differ, and the step-up is refused with the stored reason.
    backend.setRpcResult("fn_division_step_up_status", json(c.status));
    openConfirmation();
    click("step-up-confirm");
    ASSERT_TRUE(waitFor([&] { return shown("step-up-error") != nullptr; }));
    EXPECT_EQ(textOf("step-up-error"), c.error);
    EXPECT_EQ(steppedUp, 0);
    // Goes through the whole table, because the team has other events in the demo data; what must
    // be missing is a step_up_spent row for it.
    for (const QJsonValue& v : backend.table(QStringLiteral("qualification_point_events")))
      EXPECT_FALSE(v.toObject().value("team_id").toString() == QLatin1StringView(kHarbour) &&
                   v.toObject().value("source").toString() == u"step_up_spent");
    // A fresh window for each row, as an error line left from the last one would satisfy the next
    // wait at once.
    closeWindow();
    openWindow({800, 700});
  }
}

}  // namespace
}  // namespace qor::test
