/*
 * Drives the sponsor page from loading to settling, editing, adding and ending deals, against a
 * fake backend with demo data. A typical test prepares the backend, signs in, opens the page,
 * clicks a control on one deal's card and waits for actionSettled, which also fires when an action
 * fails or is cancelled. It then compares the snack bar text, the requests sent and the rows the
 * page now holds. Backend tables and faults are changed during a test to produce refusals, failed
 * loads and answers that arrive late.
 */
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/features/sponsors/screens/sponsor_dashboard_screen.h"
#include "app/features/sponsors/views/sponsor_card.h"
#include "app/features/sponsors/views/sponsor_form_sheet.h"
#include "tests/app/features/sponsors/sponsor_screen_fixture.h"

#include "app/core/errors/error_texts.h"
#include "lib/backend/backend_errors.h"

#include <QPushButton>
#include <QSignalSpy>

namespace qor::test {
namespace {

// Identifies Quayside Bank, a running deal in the demo data, which the action tests use as their
// target.
const QString kQuayside = QStringLiteral("76000000-0000-4000-8000-000000000003");

class SponsorDashboardTest : public SponsorScreenTest {
 protected:
  // Waits for content and for loading to end, since a page that already shows content may still be
  // reloading. Tests that expect a failed load cannot use this and place the screen themselves.
  SponsorDashboardScreen* open() {
    auto* screen = place(new SponsorDashboardScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Looks for the card afresh on every call, as a reload may rebuild the cards. Hidden cards are
  // passed over, and null means no visible card has this ID.
  SponsorCard* card(const QString& id) const {
    for (SponsorCard* c : window->findChildren<SponsorCard*>())
      if (c->isVisible() && c->sponsorId() == id) return c;
    return nullptr;
  }
  // Null means either that the deal has no visible card or that its card lacks this control, so a
  // test that expects null needs to know the deal is on the page.
  QAbstractButton* control(const QString& id, const char* key) const {
    SponsorCard* c = card(id);
    return c ? c->findChild<QAbstractButton*>(QString::fromLatin1(key)) : nullptr;
  }
  // The pointer refers to the screen's own rows, so look it up again after a reload and do not
  // keep it.
  const SponsorRow* row(SponsorDashboardScreen* screen, const QString& id) const {
    for (const SponsorRow& r : screen->data().rows)
      if (r.contract.id == id) return &r;
    return nullptr;
  }
  // Gives the first deal with that status, or nothing if there is none; the callers count on the
  // demo data having an expired and a departed deal.
  std::optional<QString> idOf(SponsorDashboardScreen* screen, SponsorStatus status) const {
    for (const SponsorRow& r : screen->data().rows)
      if (r.contract.status == status) return r.contract.id;
    return std::nullopt;
  }
  // fn_end_sponsor marks the deal departed, as the backend does.
  void endMarksDeparted() {
    backend.onRpc(QStringLiteral("fn_end_sponsor"), [this](const QJsonObject& args, const FakeRequest&) {
      ++endCalls;
      QJsonArray rows = backend.table(QStringLiteral("team_sponsors"));
      for (auto it = rows.begin(); it != rows.end(); ++it) {
        // toObject() returns a copy, so the edited object has to be written back to the array, and
        // the array to the table.
        QJsonObject r = it->toObject();
        if (r.value(u"id") == args.value(u"p_sponsor_id")) r.insert(QStringLiteral("status"), QStringLiteral("departed"));
        *it = r;
      }
      backend.setTable(QStringLiteral("team_sponsors"), rows);
      return FakeReply::json(QJsonValue::Null);
    });
  }
  int endCalls = 0;
};

TEST_F(SponsorDashboardTest, AnOwnerManagesDealsButCannotSettleThem) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_TRUE(screen->data().teamId.has_value());
  EXPECT_TRUE(screen->data().owner);
  EXPECT_FALSE(screen->data().leagueStaff);
  ASSERT_FALSE(screen->data().rows.isEmpty());
  // Expired and departed deals get cards too, so the count matches all rows and not just the
  // running ones.
  EXPECT_EQ(allShown<SponsorCard>(QStringLiteral("sponsor-card")).size(), screen->data().rows.size());
  EXPECT_TRUE(shown(QStringLiteral("sponsor-add")));
  // The buttons are absent and not merely disabled, because this user owns the team but is not
  // league staff.
  EXPECT_TRUE(allShown(QStringLiteral("sponsor-settle")).isEmpty());
  // Only the running deals count: 1,500 and 900, not the expired 1,100 or the departed 1,300.
  EXPECT_EQ(textOf(QStringLiteral("sponsor-income-total")), QStringLiteral("2,400 LC"));

  const auto expired = idOf(screen, SponsorStatus::expired);
  const auto departed = idOf(screen, SponsorStatus::departed);
  ASSERT_TRUE(expired && departed);
  // An expired deal is re-signed by league staff only; a departed one is closed.
  EXPECT_FALSE(control(*expired, "sponsor-edit")->isEnabled());
  EXPECT_TRUE(control(*expired, "sponsor-end")->isEnabled());
  EXPECT_FALSE(control(*departed, "sponsor-edit")->isEnabled());
  EXPECT_FALSE(control(*departed, "sponsor-end")->isEnabled());
}

TEST_F(SponsorDashboardTest, TheSeasonObjectivesTheSponsorsMeasureStandAboveTheDeals) {
  signInAs("manager@demo.qorvane.test");
  // The pass with deals has to come first, as the other empties the table for the rest of the
  // test.
  for (const bool withDeals : {true, false}) {
    SCOPED_TRACE(withDeals ? "deals" : "no deals");
    if (!withDeals) backend.setTable(QStringLiteral("team_sponsors"), QJsonArray());
    auto* screen = open();
    auto* objectives = shown<SeasonObjectivesLoader>(QStringLiteral("season-objectives-loader"));
    ASSERT_NE(objectives, nullptr);
    // The objectives load on their own, so the page being ready does not mean that they are.
    ASSERT_TRUE(waitFor([&] { return objectives->isLoaded(); }));
    settle();
    EXPECT_FALSE(objectives->objectives().isEmpty()) << "the Harbour Flyers' objectives of the season racing";
    if (withDeals) {
      SponsorCard* first = allShown<SponsorCard>(QStringLiteral("sponsor-card")).value(0);
      ASSERT_NE(first, nullptr);
      // The two widgets may have different parents, so both positions are converted to window
      // coordinates before they are compared.
      EXPECT_LT(objectives->mapTo(window.get(), QPoint(0, 0)).y(), first->mapTo(window.get(), QPoint(0, 0)).y());
    } else {
      EXPECT_EQ(textOf(QStringLiteral("sponsor-centered-title")), QStringLiteral("No sponsors yet."));
    }
    // Removes this pass's widgets, so the lookups by name in the next pass cannot find them.
    delete screen;
    settle();
  }
}

TEST_F(SponsorDashboardTest, SettlingAsksNothingAndSendsOneCallHoweverOftenItIsTapped) {
  // Done before signing in, so that the page opens with the staff role already in place.
  makeManagerLeagueStaff();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_TRUE(screen->data().leagueStaff);
  ASSERT_NE(control(kQuayside, "sponsor-settle"), nullptr);
  // Only running deals can be settled.
  EXPECT_EQ(control(*idOf(screen, SponsorStatus::expired), "sponsor-settle"), nullptr);

  // The spy is created before the click so that the signal cannot be missed, however quickly the
  // action ends.
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  control(kQuayside, "sponsor-settle")->click();
  // The page must be busy as soon as click() returns, before any reply. That is what makes the
  // second tap below harmless, and it also locks the other actions on the deal.
  EXPECT_TRUE(screen->isBusy());
  EXPECT_FALSE(control(kQuayside, "sponsor-end")->isEnabled());
  control(kQuayside, "sponsor-settle")->click();
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  // Settling has no confirmation step, so no dialog may exist even though the tap already took
  // effect.
  EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("sponsor-settle-dialog")).size(), 0);
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_settle_sponsor")).size(), 1);
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_settle_sponsor")).first().json().toObject().value(u"p_sponsor_id"),
            kQuayside);
  EXPECT_EQ(snackText(), QStringLiteral("Settled Quayside Bank: 82 satisfaction · +1,500 LC · active"));
  EXPECT_FALSE(screen->isBusy());
  // The deal is still running after the settlement, so it can be settled again.
  EXPECT_TRUE(control(kQuayside, "sponsor-settle")->isEnabled());
}

TEST_F(SponsorDashboardTest, TheSettlementLineSaysWhenNothingWasPaid) {
  makeManagerLeagueStaff();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // A payment of 0 is worded as no payout instead of +0 LC, and since this reply carries no
  // status, the last part of the line becomes a question mark.
  backend.setRpcResult(QStringLiteral("fn_settle_sponsor"), QJsonObject{{"paid", 0}, {"satisfaction", 40}});
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  control(kQuayside, "sponsor-settle")->click();
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_EQ(snackText(), QStringLiteral("Settled Quayside Bank: 40 satisfaction · no payout · ?"));
}

TEST_F(SponsorDashboardTest, EditingOpensTheDealInTheFormAndCancellingChangesNothing) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  control(kQuayside, "sponsor-edit")->click();
  settle();
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-title")), QStringLiteral("Edit sponsor"));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("sponsor-form-name"))->text(), QStringLiteral("Quayside Bank"));
  // An open form counts as an action in progress, so the controls on the cards stay locked until
  // it is closed.
  EXPECT_TRUE(screen->isBusy());
  EXPECT_FALSE(control(kQuayside, "sponsor-end")->isEnabled());
  // Counted after the form has opened, so the comparison at the end shows that cancelling caused
  // no new read of the deals.
  const int reads = tableRequests(QStringLiteral("team_sponsors")).size();
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  click(QStringLiteral("sponsor-form-cancel"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_FALSE(screen->isBusy());
  EXPECT_TRUE(control(kQuayside, "sponsor-end")->isEnabled());
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_upsert_sponsor")).isEmpty());
  EXPECT_EQ(tableRequests(QStringLiteral("team_sponsors")).size(), reads);
}

TEST_F(SponsorDashboardTest, ASettleThatFailsSaysSoAndFreesTheButtons) {
  makeManagerLeagueStaff();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // Fails with a message the page has no special wording for, so the general text with its prefix
  // is expected; what follows the prefix is left open.
  backend.rpcError(QStringLiteral("fn_settle_sponsor"), 400, QStringLiteral("P0001"), QStringLiteral("no season"));
  const int reads = tableRequests(QStringLiteral("team_sponsors")).size();
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  control(kQuayside, "sponsor-settle")->click();
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Settle failed: "))) << snackText().toStdString();
  // Nothing changed on the backend, so a failed settlement must not read the deals again.
  EXPECT_EQ(tableRequests(QStringLiteral("team_sponsors")).size(), reads);
  EXPECT_FALSE(screen->isBusy());
}

TEST_F(SponsorDashboardTest, ASettleTheBackendRefusesSaysWhoMay) {
  makeManagerLeagueStaff();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // Status and code are the same as in the test before; the message alone differs, so it must be
  // what selects the sentence about league staff.
  backend.rpcError(QStringLiteral("fn_settle_sponsor"), 400, QStringLiteral("P0001"),
                   QStringLiteral("admin/executive_staff only"));
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  control(kQuayside, "sponsor-settle")->click();
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_EQ(snackText(), QStringLiteral("Only league staff can settle a sponsor."));
}

TEST_F(SponsorDashboardTest, EndingAsksFirstThenEndsOnceAndShowsTheDealDeparted) {
  endMarksDeparted();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  control(kQuayside, "sponsor-end")->click();
  // The second tap arrives while the first is still being handled and must not lead to a second
  // ending.
  control(kQuayside, "sponsor-end")->click();
  settle();
  EXPECT_EQ(textOf(QStringLiteral("sponsor-end-dialog-title")), QStringLiteral("End the deal with Quayside Bank?"));
  // Asking sends nothing; the call may go out only after the confirmation.
  EXPECT_EQ(endCalls, 0);
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  click(QStringLiteral("sponsor-end-dialog-confirm"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_EQ(endCalls, 1);
  EXPECT_EQ(snackText(), QStringLiteral("Quayside Bank has left your team"));
  // The row is departed because the page read the table again after the call, which the handler
  // had updated by then.
  EXPECT_EQ(row(screen, kQuayside)->contract.status, SponsorStatus::departed);
  EXPECT_FALSE(control(kQuayside, "sponsor-end")->isEnabled());
}

TEST_F(SponsorDashboardTest, AnOlderLoadsAnswerDoesNotOverwriteTheDealsAfterAnEnd) {
  endMarksDeparted();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // Keeps the rows as they were while the deal was still running; the array is a value, so later
  // changes to the table do not touch it.
  const QJsonArray before = backend.table(QStringLiteral("team_sponsors"));
  // A pull-to-refresh whose list read hangs.
  backend.stallReplies(QStringLiteral("/rest/v1/team_sponsors"), 1);
  screen->reload(QorScreen::LoadOptions{.force = true, .silent = true});
  // Ending the deal before the older read is really waiting would not produce the overlap this
  // test is about.
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));

  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  control(kQuayside, "sponsor-end")->click();
  settle();
  click(QStringLiteral("sponsor-end-dialog-confirm"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  // The newer read has been applied by now, so the late answer has something to overwrite.
  ASSERT_EQ(row(screen, kQuayside)->contract.status, SponsorStatus::departed);

  // The hanging read now answers with the rows from before the end.
  QJsonArray after = backend.table(QStringLiteral("team_sponsors"));
  backend.setTable(QStringLiteral("team_sponsors"), before);
  // Created after the newer load has finished, so a count of 0 below means that the late answer
  // was dropped without being announced as a finished load.
  QSignalSpy settled(screen, &QorScreen::settled);
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  // Gives the released answer time to arrive, as the page may have stopped loading before it did.
  settle();
  EXPECT_EQ(settled.count(), 0);
  EXPECT_EQ(row(screen, kQuayside)->contract.status, SponsorStatus::departed);
  backend.setTable(QStringLiteral("team_sponsors"), after);
}

TEST_F(SponsorDashboardTest, AFeeThatDoesNotReadAsAWholeNumberIsSentAsZero) {
  makeManagerLeagueStaff();
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  click(QStringLiteral("sponsor-add"));
  settle();
  ASSERT_NE(shown(QStringLiteral("sponsor-form-sheet")), nullptr);
  EXPECT_TRUE(screen->isBusy());
  type(QStringLiteral("sponsor-form-name"), QStringLiteral("Harbour Ales"));
  EXPECT_TRUE(shown<QLineEdit>(QStringLiteral("sponsor-form-logo"))->placeholderText().isEmpty());
  // Twenty nines exceed the largest signed 64-bit number, 9,223,372,036,854,775,807, so the text
  // is all digits yet cannot be read as a whole number.
  type(QStringLiteral("sponsor-form-fee"), QStringLiteral("99999999999999999999"));
  // Sent once, and the page reloads with the sheet gone.
  QSignalSpy done(screen, &SponsorDashboardScreen::actionSettled);
  click(QStringLiteral("sponsor-form-save"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  ASSERT_EQ(rpcRequests(QStringLiteral("fn_upsert_sponsor")).size(), 1);
  const QJsonObject sent = rpcRequests(QStringLiteral("fn_upsert_sponsor")).first().json().toObject();
  EXPECT_EQ(sent.value(u"p_fee_per_season").toInteger(), 0);
  // A new deal has no ID yet, and the key must be sent as an explicit null: a missing key would
  // read as undefined, for which isNull() is false.
  EXPECT_TRUE(sent.value(u"p_sponsor_id").isNull());
  EXPECT_FALSE(screen->isBusy());
}

// A failed load is the page's own block: the error-outline icon, "Could not
// load sponsors." apart from its line, and an outlined "Retry" with a refresh
// icon. The failure's own words are not shown, except a refusal's.
TEST_F(SponsorDashboardTest, AFailedLoadOffersRetryAndNotTheFailuresWords) {
  // The expected line for the refusal comes from the same function that words errors elsewhere, so
  // a change in its wording does not break this test. The server failure has a fixed line, and its
  // own word, boom, must not appear.
  const struct {
    const char* name;
    int status;
    const char* body;
    QString line;
  } cases[] = {
      {"a server failure", 500, R"({"message":"boom"})", QStringLiteral("Check your connection, then retry.")},
      {"a refusal", 403, R"({"code":"42501","message":"permission denied for table team_sponsors"})",
       friendlyErrorText(std::make_exception_ptr(backend::RestError(
           QStringLiteral("permission denied for table team_sponsors"), QStringLiteral("42501"), {}, {}, 403)))},
  };
  signInAs("manager@demo.qorvane.test");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The final 1 limits the fault to a single read, so the retry further down reaches the real
    // rows.
    backend.failWith(QStringLiteral("/rest/v1/team_sponsors"), c.status, c.body, 1);
    // Placed directly because open() waits for content, which a failed load does not reach.
    auto* screen = place(new SponsorDashboardScreen);
    ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::error; }));
    settle();
    ASSERT_NE(shown(QStringLiteral("sponsor-load-error")), nullptr);
    EXPECT_EQ(textOf(QStringLiteral("sponsor-centered-title")), QStringLiteral("Could not load sponsors."));
    EXPECT_EQ(textOf(QStringLiteral("sponsor-centered-text")), c.line);
    EXPECT_EQ(shown(QStringLiteral("screen-error")), nullptr) << "not the screen base's generic view";
    auto* retry = shown<QPushButton>(QStringLiteral("load-error-retry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    EXPECT_FALSE(retry->icon().isNull()) << "the refresh icon";
    EXPECT_TRUE(screen->data().rows.isEmpty());
    click(QStringLiteral("load-error-retry"));
    // Retry must bring the same screen from its error state to content, without the page being
    // opened again.
    ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    EXPECT_FALSE(screen->data().rows.isEmpty());
    delete screen;
    settle();
  }
}

TEST_F(SponsorDashboardTest, AUserWithNoTeamIsToldSoAndCannotAdd) {
  signInAs("newcomer@demo.qorvane.test");
  // Having no team is not a failed load: open() waits for the content state, so the message has to
  // appear there and not as an error.
  auto* screen = open();
  EXPECT_FALSE(screen->data().teamId.has_value());
  EXPECT_EQ(textOf(QStringLiteral("sponsor-centered-title")), QStringLiteral("No team to manage sponsors for."));
  EXPECT_EQ(shown(QStringLiteral("sponsor-add")), nullptr);
}

}  // namespace
}  // namespace qor::test
