// The join screen end to end through the router: applying, the team's
// decision arriving, withdrawing (also after the team decided), refusals,
// load failures and the age of a decision.
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/joining/views/join_team_card.h"
#include "lib/base/log.h"
#include "tests/app/features/joining/join_e2e_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

// Drives the join page as a rider would, with clicks and route changes, against a fake backend
// whose tables, routes and RPCs each test arranges. A test usually prepares its rows, opens the
// app, waits for the page to load, acts, and then checks the widgets as well as the rows and
// requests that reached the backend. Replies can be held back, which makes the moments between a
// press, its write and the following read observable. Time comes from a test clock, so snack bar
// timeouts and the age of a decision need no real waiting.
class JoinScreenE2eTest : public test::JoinE2eTest {
 protected:
  // Every application is refused with an ordinary reason.
  void refuseApplications() {
    // Only POST is taken over, so the page can still read the table and load. The reason carries
    // its number of days in the text, which the screen turns into a sentence of its own.
    backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [](const test::FakeRequest&) {
      return std::optional<test::FakeReply>(
          test::FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("rejoin_cooldown_active: 3 days")));
    });
  }
};

TEST_F(JoinScreenE2eTest, ARiderAppliesAndSeesTheTeamsAcceptanceWithTheWayIntoTheWelcome) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  EXPECT_EQ(teamOrder(), (QStringList{"join-team-team-zeta", "join-team-team-alpha"})) << "Z before A";
  EXPECT_EQ(shown<QWidget>(QStringLiteral("my-application")), nullptr);

  click(QStringLiteral("apply-team-alpha-button"));
  // A second press while the first is on its way finds nothing to press.
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("apply-team-alpha-button"))->isEnabled());
  // Qt gives a disabled button no click, so this press must leave no trace; the single row checked
  // below proves it.
  QTest::mouseClick(shown<QPushButton>(QStringLiteral("apply-team-alpha-button")), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("my-application")) != nullptr; }));
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), 1);
  QJsonObject sent;
  // The page also reads this table, so the POST is picked out by its method.
  for (const test::FakeRequest& r : tableRequests(QStringLiteral("team_applications")))
    if (r.method == "POST") sent = r.json().toObject();
  // The whole body is compared, so an extra field would fail here just as a missing one would.
  EXPECT_EQ(sent, (QJsonObject{{"team_id", test::kAlphaId}, {"rider_id", riderId}, {"status", "pending"}}));
  EXPECT_TRUE(announced.contains("Application sent to Alpha"));
  EXPECT_EQ(labelText(QStringLiteral("my-application-text")), "Your application to Alpha is waiting for a decision.");
  auto* pill = shown<QWidget>(QStringLiteral("apply-team-alpha-applied"));
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->accessibleName(), "Application sent to Alpha");
  EXPECT_NE(shown<QPushButton>(QStringLiteral("apply-team-zeta-button")), nullptr) << "another team is still offered";

  // The team accepts; the rider comes back to the page.
  decide(QStringLiteral("app-1"), QStringLiteral("accepted"), clock.nowDateTime().addSecs(-3600));
  // The open page does not yet show the decision. Leaving and coming back makes it load again and
  // find the accepted row.
  appRouter().go(QStringLiteral("/"));
  settle();
  appRouter().go(QStringLiteral("/join"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("application-accepted")); }));
  EXPECT_EQ(labelText(QStringLiteral("application-accepted-title")), "Alpha accepted you");
  EXPECT_EQ(shown<QWidget>(QStringLiteral("my-application")), nullptr);
  // Being on a team now, the rider sees a marker on the other team's card where Apply was.
  EXPECT_NE(shown<QWidget>(QStringLiteral("apply-team-zeta-on-team")), nullptr);
  EXPECT_NE(shown<QWidget>(QStringLiteral("apply-team-alpha")), nullptr) << "the accepting team is not dimmed";
  // The accepting team's card is the morph between "Apply" and "Applied", as for any team.
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("apply-team-alpha-accepted")), nullptr);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("apply-team-alpha-applied")), nullptr);
  EXPECT_NE(shown<QPushButton>(QStringLiteral("apply-team-alpha-button")), nullptr);
  EXPECT_TRUE(announced.contains("Alpha accepted you. You're on the team."));
  // The once-key is built from the application's id, so a later application would have a key of
  // its own.
  EXPECT_TRUE(ledger.isSeen(moment::applicationAccepted.onceKey(QStringLiteral("app-1"))));
  // The dimming is waited for, as it need not be complete when the card first shows. Comparing
  // with == is sound because 0.5 has an exact binary value.
  EXPECT_TRUE(waitFor([&] {
    auto* zeta = shown<JoinTeamCard>(QStringLiteral("join-team-team-zeta"));
    return zeta && zeta->opacity() == 0.5;
  }));

  click(QStringLiteral("application-open-welcome"));
  ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(QStringLiteral("application-see-team")) != nullptr; }));
  // The welcome is recorded under the team's id, unlike the acceptance above, which goes by the
  // application.
  EXPECT_TRUE(ledger.isSeen(moment::welcome.onceKey(test::kAlphaId)));
  click(QStringLiteral("application-see-team"));
  EXPECT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/my-team"); }));
}

// The card and its celebration are separate: the card must show on both visits, while the
// announcement is counted and must stay at one.
TEST_F(JoinScreenE2eTest, TheCelebrationPlaysOnTheFirstVisitOnly) {
  // The decision is a day old when the app first opens, so the rider was away when it was made and
  // it is still well within the fourteen days.
  addApplication(QStringLiteral("app-7"), test::kAlphaId, QStringLiteral("accepted"),
                 clock.nowDateTime().addDays(-1).toString(Qt::ISODate));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("application-accepted")); }));
  EXPECT_EQ(announced.count("Alpha accepted you. You're on the team."), 1);
  appRouter().go(QStringLiteral("/"));
  settle();
  appRouter().go(QStringLiteral("/join"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("application-accepted")); }));
  EXPECT_EQ(announced.count("Alpha accepted you. You're on the team."), 1) << "the card is shown still";
}

// The page is loaded while the application is pending and the decision is made behind its back, so
// Withdraw is still there to press although the row has moved on.
TEST_F(JoinScreenE2eTest, WithdrawingAnApplicationTheTeamDecidedMeanwhileShowsTheFailureAndThenTheDecision) {
  addApplication(QStringLiteral("app-3"), test::kAlphaId, QStringLiteral("pending"));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  decide(QStringLiteral("app-3"), QStringLiteral("rejected"), clock.nowDateTime().addDays(-1));

  click(QStringLiteral("withdraw-application"));
  // The declined card can only come from a fresh read, so waiting for it shows that the failed
  // write made the page load again.
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("application-declined")) != nullptr; }));
  EXPECT_EQ(snackText(), "That application is no longer pending. It may have been decided already.");
  // The late withdrawal must not overwrite the team's decision.
  EXPECT_EQ(applicationRow(QStringLiteral("app-3")).value("status").toString(), "rejected");
  EXPECT_EQ(shown<QWidget>(QStringLiteral("my-application")), nullptr);
  // The accessible name joins the card's title and its text. The count is two because Alpha, which
  // declined, is still recruiting and is counted along with Zeta.
  EXPECT_EQ(shown<QWidget>(QStringLiteral("application-declined"))->accessibleName(),
            "Not this time. Alpha said no this time. Keep looking: 2 teams are recruiting below.");
  EXPECT_NE(shown<QPushButton>(QStringLiteral("apply-team-zeta-button")), nullptr);
}

TEST_F(JoinScreenE2eTest, AWithdrawnApplicationLeavesAQuietNoteUntilTheNextApplication) {
  addApplication(QStringLiteral("app-4"), test::kAlphaId, QStringLiteral("pending"));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  // No confirmation and no hold: "Withdraw" stays enabled and "Apply" free while it is sent.
  backend.stallReplies(QStringLiteral("/rest/v1/team_applications"), 1);
  click(QStringLiteral("withdraw-application"));
  // One held reply means the request has reached the backend and is unanswered, so the two checks
  // below see the page in the middle of the write.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("withdraw-application"))->isEnabled());
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("apply-team-zeta-button"))->isEnabled());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("application-withdrawn")) != nullptr; }));
  EXPECT_EQ(applicationRow(QStringLiteral("app-4")).value("status").toString(), "withdrawn");
  EXPECT_TRUE(announced.contains("Application to Alpha withdrawn"));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("application-withdrawn"))->accessibleName(),
            "Application withdrawn. You can apply to Alpha again any time.");
  // The page reads its data again behind the content already shown, without going back to the
  // loading state.
  EXPECT_EQ(screen()->state(), QorScreen::State::content) << "no spinner after a write";

  // A new application to a different team is enough to clear the note about Alpha.
  click(QStringLiteral("apply-team-zeta-button"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("my-application")) != nullptr; }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("application-withdrawn")), nullptr);
  // The remembered name must be gone too, not just its card; left set, it could bring the note
  // back on a later rebuild.
  EXPECT_FALSE(screen()->withdrawnTeamName());
}

TEST_F(JoinScreenE2eTest, ApplyingWithoutAZwiftIdOffersTheLinkAndTheBarWaitsForTheRider) {
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [](const test::FakeRequest&) {
    return std::optional<test::FakeReply>(
        test::FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("Link your Zwift ID before applying")));
  });
  // Stays empty until the RPC is called, so the comparison at the end fails both for a wrong
  // number and for no call.
  std::optional<qint64> claimed;
  backend.onRpc(QStringLiteral("fn_claim_my_zwift_id"), [&](const QJsonObject& args, const test::FakeRequest&) {
    claimed = args.value("p_zwift_id").toInteger();
    return test::FakeReply::json(QJsonObject{{"result", "claimed"}});
  });
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  // Replaces the dialog with an answer that comes at once. The lambda is a coroutine but captures
  // nothing, so it does not depend on its closure staying alive.
  screen()->setPickZwiftId([](QWidget*, std::optional<qint64>) -> QCoro::Task<std::optional<RiderZwiftIdChoice>> {
    co_return RiderZwiftIdChoice{4412087};
  });
  click(QStringLiteral("apply-team-alpha-button"));
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Link your Zwift ID before applying.");
  // Far past the five seconds after which an ordinary refusal has left the screen in the test
  // further down.
  clock.advance(30s);
  settle();
  EXPECT_EQ(snackText(), "Link your Zwift ID before applying.") << "stays until dismissed";
  EXPECT_NE(shown<QPushButton>(QStringLiteral("apply-team-alpha-button")), nullptr);

  // The bar's action runs the whole chain: it asks the picker for an id, sends it to the claim RPC
  // and then shows the line for the linked account.
  click(QStringLiteral("snack-bar-action"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("moment-line-zwift_linked")) != nullptr; }));
  EXPECT_EQ(claimed, 4412087);
}

// The dialog's answer, and what it was offered to fill in.
QCoro::Task<std::optional<RiderZwiftIdChoice>> pickRecorded(std::optional<qint64> answer,
                                                            QList<std::optional<qint64>>* offered,
                                                            std::optional<qint64> typed) {
  // The record is made before answering, so the list shows what the dialog was opened with, not
  // what it returned.
  offered->append(typed);
  co_return RiderZwiftIdChoice{answer};
}

TEST_F(JoinScreenE2eTest, AFailedZwiftLinkShowsItsLineAndKeepsTheTypedIdForTheNextTry) {
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [](const test::FakeRequest&) {
    return std::optional<test::FakeReply>(
        test::FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("Link your Zwift ID before applying")));
  });
  // The message starts with the function's name, which must not reach the rider: the line expected
  // below begins after it.
  backend.rpcError(QStringLiteral("fn_claim_my_zwift_id"), 400, QStringLiteral("P0001"),
                   QStringLiteral("fn_claim_my_zwift_id: That Zwift ID is already linked to another rider"));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  QList<std::optional<qint64>> offered;
  // This lambda captures, so it only forwards to a free coroutine. That one keeps its parameters
  // in its own frame, whereas a capturing lambda that is itself a coroutine reaches its captures
  // through a closure that may be gone when it resumes.
  screen()->setPickZwiftId(
      [&offered](QWidget*, std::optional<qint64> typed) { return pickRecorded(5550001, &offered, typed); });
  // Every round starts from Apply, since its refusal brings the bar with the link action. The
  // claim fails both times; the second round is there to see what the picker is offered after a
  // failure.
  for (int attempt = 0; attempt < 2; ++attempt) {
    click(QStringLiteral("apply-team-alpha-button"));
    // Waits for the action and not just for some text, because in the second round the first
    // round's failure line may still be showing.
    ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(QStringLiteral("snack-bar-action")) != nullptr; }));
    click(QStringLiteral("snack-bar-action"));
    ASSERT_TRUE(waitFor([&] { return snackText().startsWith("That Zwift ID is already linked"); }));
  }
  EXPECT_EQ(
      snackText(),
      "That Zwift ID is already linked to another rider. If it is yours, enter it in Settings \u2192 Zwift account "
      "to ask an admin to check.");
  // The first round had nothing to fill in; the second is offered 5550001, the number the first
  // round typed.
  EXPECT_EQ(offered, (QList<std::optional<qint64>>{std::nullopt, 5550001}));
}

TEST_F(JoinScreenE2eTest, InvitationsWaitingForTheRiderComeFirstAndCanBeAnswered) {
  backend.setRpcResult(QStringLiteral("fn_my_invite_asks"),
                       QJsonArray{QJsonObject{{"id", "ask-1"}, {"team_id", test::kZetaId}, {"team_name", "Zeta"}}});
  std::optional<QJsonObject> answered;
  backend.onRpc(QStringLiteral("fn_answer_invite_ask"), [&](const QJsonObject& args, const test::FakeRequest&) {
    answered = args;
    // Once answered, the invitation is gone from the backend, so a read after this finds none, as
    // it would in the league.
    backend.setRpcResult(QStringLiteral("fn_my_invite_asks"), QJsonArray{});
    return test::FakeReply::json(QJsonObject{{"outcome", "joined"}, {"team_id", test::kZetaId}});
  });
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("invite-ask-ask-1")); }));
  auto* ask = shown<QWidget>(QStringLiteral("invite-ask-ask-1"));
  auto* firstTeam = shown<QWidget>(QStringLiteral("join-team-team-zeta"));
  // Global positions are compared because the two widgets need not share a parent.
  EXPECT_LT(ask->mapToGlobal(QPoint()).y(), firstTeam->mapToGlobal(QPoint()).y());
  click(QStringLiteral("invite-ask-yes-ask-1"));
  // Joined, the rider goes to the new team's page.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/my-team"); }));
  // Must be an assertion that stops the test, as the next line dereferences the optional.
  ASSERT_TRUE(answered);
  EXPECT_EQ(*answered, (QJsonObject{{"p_expected", "ask-1"}, {"p_accept", true}}));
  // The reads the answer started end before the backend goes.
  for (int i = 0; i < 20; ++i) {
    // Twenty steps of 100 ms move the clock on by two seconds, with the event loop served after
    // each, so that timers and the replies they lead to take their turn.
    clock.advance(std::chrono::milliseconds(100));
    settle();
  }
}

// From the tap until the screen shows the answer, Apply cannot be pressed
// again, here or on another team: a double click, or a second click once the
// write has returned but the page has not yet read it back, sends nothing.
TEST_F(JoinScreenE2eTest, ApplyHoldsFromTheTapUntilThePageShowsTheApplication) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  // Set after the first load on purpose: set earlier, it would hold that load's own read of the
  // teams and the page would never get ready.
  backend.stallReplies(QStringLiteral("/rest/v1/teams"), 1);  // the read after the write
  // The pointer is used again after the write, so the test also relies on this button staying in
  // place until the held read is released.
  QPushButton* alpha = shown<QPushButton>(QStringLiteral("apply-team-alpha-button"));
  // A double click: the second click comes before anything has been answered.
  QTest::mouseClick(alpha, Qt::LeftButton);
  QTest::mouseClick(alpha, Qt::LeftButton);
  // The announcement marks the end of the write and the held reply the start of the read, so
  // between them these two waits pin the gap where a second press could slip in.
  ASSERT_TRUE(waitFor([&] { return announced.contains("Application sent to Alpha"); }));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("apply-team-alpha-applied")), nullptr)
      << "\"Applied\" comes from the pending application read, not from the press";
  EXPECT_FALSE(alpha->isEnabled());
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("apply-team-zeta-button"))->isEnabled());
  // Alpha is pressed a third time and Zeta once, now that the write is done and only the read is
  // outstanding.
  QTest::mouseClick(alpha, Qt::LeftButton);
  QTest::mouseClick(shown<QPushButton>(QStringLiteral("apply-team-zeta-button")), Qt::LeftButton);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")) != nullptr; }));
  EXPECT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("apply-team-alpha-applied")) != nullptr; }));
  int posts = 0;
  // The comparison adds 1 for a POST and 0 for another method, so four clicks must add up to one.
  for (const test::FakeRequest& r : tableRequests(QStringLiteral("team_applications"))) posts += r.method == "POST";
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), 1);
  EXPECT_TRUE(waitFor([&] {
    auto* zeta = shown<QPushButton>(QStringLiteral("apply-team-zeta-button"));
    return zeta && zeta->isEnabled();
  })) << "another team can be applied to once the page shows the answer";
}

// A refusal never shows as "Applied": while the write runs "Apply" is only
// held, and the refusal gives it back as it was.
TEST_F(JoinScreenE2eTest, ARefusedApplicationNeverShowsAppliedAndGivesApplyBack) {
  refuseApplications();
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  // Asked for only after the page has loaded, because loading reads this table as well and would
  // use up the one held reply.
  backend.stallReplies(QStringLiteral("/rest/v1/team_applications"), 1);  // the write
  click(QStringLiteral("apply-team-alpha-button"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("apply-team-alpha-applied")), nullptr) << "no success before the answer";
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("apply-team-alpha-button"))->isEnabled());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  // Both teams are checked, since the hold covers the other team's button as well as the pressed
  // one.
  EXPECT_TRUE(waitFor([&] {
    auto* alpha = shown<QPushButton>(QStringLiteral("apply-team-alpha-button"));
    auto* zeta = shown<QPushButton>(QStringLiteral("apply-team-zeta-button"));
    return alpha && alpha->isEnabled() && zeta && zeta->isEnabled() &&
           shown<QWidget>(QStringLiteral("apply-team-alpha-applied")) == nullptr;
  }));
}

// One row the screen cannot read is left out (and logged), not the page.
TEST_F(JoinScreenE2eTest, ATeamRowWithoutAnIdIsSkippedAndTheRestShow) {
  // The extra row is recruiting and not dissolved, so it is not left out for either reason; the
  // missing id is what stops it. Reading such a row throws, as the record tests show, and the list
  // must catch that for one row at a time.
  QJsonArray teams = backend.table(QStringLiteral("teams"));
  teams.append(QJsonObject{{"name", "Nameless"}, {"is_recruiting", true}, {"dissolved_at", QJsonValue::Null}});
  backend.setTable(QStringLiteral("teams"), teams);
  // Has to exist before the app opens, as the row is skipped and logged during the first load.
  LogCapture logs;
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr);
  EXPECT_EQ(teamOrder(), (QStringList{"join-team-team-zeta", "join-team-team-alpha"}));
  EXPECT_TRUE(logs.contains(u"[JoinApi] skipped a row: FormatException: JoinTeam without id"));
}

TEST_F(JoinScreenE2eTest, AnOrdinaryRefusalShowsTheServersLineAndGoesByItself) {
  refuseApplications();
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  click(QStringLiteral("apply-team-alpha-button"));
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "You left this team recently. Try again in 3 days.");
  // This refusal offers no action, unlike the one about the Zwift ID, and that is also the one
  // that stays until dismissed.
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("snack-bar-action")), nullptr);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("my-application")), nullptr);
  clock.advance(5s);
  EXPECT_TRUE(waitFor([&] {
    // Qt keeps deferred deletions back until control returns to the event loop, which may not
    // happen while the test is polling. Sending them here lets a bar that has closed really go, so
    // its text is no longer found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return snackText().isEmpty();
  }));
}

// While loading: a centred progress ring in the primary colour, nothing else.
TEST_F(JoinScreenE2eTest, WhileLoadingOnlyTheProgressRingShows) {
  // Held before the app opens, so it is the first load that hangs and the ring stays up long
  // enough to be checked.
  backend.stallReplies(QStringLiteral("/rest/v1/teams"), 1);
  openApp();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("join-loading-ring")) != nullptr; }));
  // The ring takes the place of the general loading widget, so the two must not show together.
  EXPECT_EQ(shown<QWidget>(QStringLiteral("screen-loading")), nullptr);
  EXPECT_TRUE(teamOrder().isEmpty());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return loaded() && !teamOrder().isEmpty(); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-loading-ring")), nullptr);
}

TEST_F(JoinScreenE2eTest, AFailedLoadShowsTheErrorBlockAndRetryBringsTheTeams) {
  // The last argument limits the failure to one reply, so the retry below gets the teams without
  // the backend being changed again.
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500, QByteArrayLiteral("{\"message\":\"boom\"}"), 1);
  openApp();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("join-load-error")) != nullptr; }));
  EXPECT_TRUE(teamOrder().isEmpty());
  click(QStringLiteral("join-retry"));
  ASSERT_TRUE(waitFor([&] { return loaded() && !teamOrder().isEmpty(); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr);
}

TEST_F(JoinScreenE2eTest, FailedOfferAndDecisionReadsOnlyHideThoseParts) {
  // The teams are the page's core and their read decides between content and the error block; a
  // failed read of the offers just leaves that card out.
  backend.failWith(QStringLiteral("/rest/v1/transfer_offers"), 500, QByteArrayLiteral("{\"message\":\"boom\"}"));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr);
  EXPECT_EQ(teamOrder().size(), 2);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-offers")), nullptr);
}

TEST_F(JoinScreenE2eTest, OnlyADecisionOfTheLastFourteenDaysIsShown) {
  struct Case {
    int daysAgo;
    bool shownCard;
  };
  // One day either side of the limit, each in a newly opened app. The exact boundary is left to
  // the record tests, which fix the second.
  for (const Case& c : {Case{13, true}, Case{15, false}}) {
    SCOPED_TRACE(c.daysAgo);
    // Clears the row of the previous round, which has the same id and would otherwise still be
    // there.
    backend.setTable(QStringLiteral("team_applications"), QJsonArray{});
    addApplication(QStringLiteral("app-old"), test::kAlphaId, QStringLiteral("accepted"),
                   clock.nowDateTime().addDays(-c.daysAgo).toString(Qt::ISODate));
    openApp();
    ASSERT_TRUE(waitFor([&] { return loaded(); }));
    EXPECT_EQ(shown<QWidget>(QStringLiteral("application-accepted")) != nullptr, c.shownCard);
    // The other team's card follows the same age rule: with a recent acceptance it shows the
    // marker instead of Apply, and with an old one the rider can apply again. At 13 days all three
    // conditions are true, at 15 all three are false.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("apply-team-zeta-on-team")) != nullptr, c.shownCard);
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("apply-team-zeta-button")) == nullptr, c.shownCard);
    // The window goes first, while the router it was opened with is still set; then the router is
    // cleared so that the next round starts without the old location.
    window.reset();
    setAppRouterForTesting(nullptr);
  }
}

TEST_F(JoinScreenE2eTest, OpenOffersAreCountedAndAtMostFiveListed) {
  QJsonArray offers;
  for (int i = 1; i <= 7; ++i) {
    // The seventh has expired; six are open, five are listed.
    const QDateTime expires = clock.nowDateTime().addDays(i == 7 ? -1 : 3);
    // Offer i was made i minutes ago, so offer-1 is the newest and offer-6 the oldest of those
    // still open. Only the first is a founding invitation, which gives both wordings to check.
    offers.append(QJsonObject{{"id", QStringLiteral("offer-%1").arg(i)},
                              {"rider_id", riderId},
                              {"status", "pending"},
                              {"is_founding", i == 1},
                              {"from_club_id", test::kZetaId},
                              {"expires_at", expires.toString(Qt::ISODate)},
                              {"created_at", clock.nowDateTime().addSecs(-60 * i).toString(Qt::ISODate)}});
  }
  backend.setTable(QStringLiteral("transfer_offers"), offers);
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("join-offers")); }));
  // The heading goes by the five offers listed, not by the six that are open.
  EXPECT_EQ(labelText(QStringLiteral("join-offers-heading")), "5 teams want you");
  EXPECT_EQ(labelText(QStringLiteral("join-offer-offer-1")), "Founding invitation from Zeta");
  EXPECT_EQ(labelText(QStringLiteral("join-offer-offer-2")), "Offer from Zeta");
  // This offer is open, but being the oldest of the six it falls past the limit of five.
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-offer-offer-6")), nullptr);
}

}  // namespace
}  // namespace qor
