/*
 * Plays the answer to an offer from both sides against the fake backend: the club's owner makes
 * the offer, the session switches to the rider, and the test then checks the stored status, the
 * requests sent and the messages shown. An accept stops at a confirmation dialog, so it runs
 * detached through runLater while the test body presses the button. The card and the signing
 * moment are also tested on their own, with offers whose status or expiry is set by hand. Time
 * comes from the fixture's clock, which a test moves instead of waiting.
 */
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "app/features/transfers/views/contract_signed_moment.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/transfers/transfers_fixture.h"

#include <QMouseEvent>

namespace qor::test {
namespace {

// The offer actions, the card and the signing moment over the fake
// backend's transfer procedures, with the hooks the app replaces.
class OfferActionsTest : public TransfersTest {
 protected:
  // Both settings outlive the fixture. A sheet hook left in place would still refer to the locals
  // of a finished test, so it is cleared before the base class tears down.
  void TearDown() override {
    zwiftIdRequiredSheet() = {};
    setPlatformReduceMotionForTesting(std::nullopt);
    TransfersTest::TearDown();
  }
  // Leaves the owner signed in, so a test that answers as the rider has to call asRider()
  // afterwards. The offer is for 800 LC and 1 season; value(0) gives a default offer instead of
  // crashing when the hub lists none.
  TransferOffer madeOffer() {
    asOwner();
    await(TransferService::instance().makeOffer(rider, 800, 1, std::nullopt));
    // The hub's rows carry the rider and club names the card and the lines read.
    return TransferHubRecord::of(await(TransferService::instance().hub())).outgoing.value(0);
  }
  QWidget* view() { return place(new QWidget); }
  // Starts a task that waits on the user, lets `meanwhile` act as that user, then waits for the
  // result. The task goes in as a parameter because a coroutine keeps its parameters in its own
  // frame, while the captures of a temporary lambda would be gone after the first suspension.
  // Without a result in time the expectation fails and T() is returned, so an empty optional is
  // not read.
  template <class T>
  T runLater(QCoro::Task<T> task, const std::function<void()>& meanwhile) {
    std::optional<T> out;
    startDetached([](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<> { *o = co_await std::move(t); }(
        std::move(task), &out));
    meanwhile();
    EXPECT_TRUE(waitFor([&] { return out.has_value(); }));
    return out.value_or(T());
  }
};

TEST_F(OfferActionsTest, TheRiderAcceptsAndIsWelcomedThenAskedAboutDiscord) {
  const TransferOffer offer = madeOffer();
  asRider();
  std::optional<QString> joined;
  // The offer is taken by value so that it lives in the coroutine's frame. `joined` stays empty
  // until the hook has run, which is what the wait further down relies on.
  OfferActions::onJoinedTeam() = [&](QWidget*, TransferOffer o) -> QCoro::Task<> {
    joined = o.fromClubId;
    co_return;
  };
  QWidget* page = view();
  const bool answered = runLater(OfferActions().accept(page, offer), [&] {
    ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(textOf("accept-summary"), "Harbour Flyers pays 800 LC · 1 season");
    answerDialog("accept-confirm");
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(offerStatus(), "accepted");
  ASSERT_TRUE(waitFor([&] { return ledger.current().has_value(); }));
  EXPECT_EQ(ledger.current()->title, "Welcome to Harbour Flyers");
  EXPECT_EQ(ledger.current()->subtitle, "League · 1 season");
  ledger.dismissCurrent();
  ASSERT_TRUE(waitFor([&] { return joined.has_value(); }));
  EXPECT_EQ(*joined, club);
  EXPECT_EQ(snackText(), "Offer accepted");
}

TEST_F(OfferActionsTest, ACancelledConfirmationSendsNothing) {
  const TransferOffer offer = madeOffer();
  asRider();
  // Dismissing the dialog counts as a no: the task ends with false and respond_to_offer is not
  // called.
  const bool answered = runLater(OfferActions().accept(view(), offer), [&] { tapBarrier(); });
  EXPECT_FALSE(answered);
  EXPECT_EQ(calls("respond_to_offer"), 0);
}

TEST_F(OfferActionsTest, AMissingZwiftIdOpensTheSheetAndTheAcceptIsSentAgainWithoutAskingTwice) {
  const TransferOffer offer = madeOffer();
  // Row 1 is the rider who signs in below. The array is a copy, so the changed row has to be put
  // back into it and the table stored again before the backend sees the missing id.
  QJsonArray riders = backend.table("riders");
  QJsonObject row = riders[1].toObject();
  row.insert("zwift_id", QJsonValue());
  riders[1] = row;
  backend.setTable("riders", riders);
  asRider();
  QStringList asked;
  // Plays the part of the sheet: it stores an id and returns true, which tells the flow to send
  // the accept again. The rider is answering for himself here, and the refusal carries no rider
  // name.
  zwiftIdRequiredSheet() = [&](QWidget*, ZwiftIdRefusal refusal, QString retryLabel) -> QCoro::Task<bool> {
    asked << retryLabel;
    EXPECT_FALSE(refusal.riderName);
    QJsonArray rows = backend.table("riders");
    QJsonObject me = rows[1].toObject();
    me.insert("zwift_id", 77);
    rows[1] = me;
    backend.setTable("riders", rows);
    co_return true;
  };
  const bool answered = runLater(OfferActions().accept(view(), offer), [&] { answerDialog("accept-confirm"); });
  EXPECT_TRUE(answered);
  EXPECT_EQ(asked, QStringList{"Accept the offer"});
  // One refused request and its repeat. The dialog was answered a single time, so a second
  // confirmation would leave the task waiting and runLater would fail.
  EXPECT_EQ(calls("respond_to_offer"), 2);
  EXPECT_EQ(offerStatus(), "accepted");
  ledger.dismissCurrent();
}

// A club's signing outside the hub (from mail) shows the "Contract signed"
// content in the moment line's floating bar for four seconds.
TEST_F(OfferActionsTest, AClubsSigningOutsideTheHubShowsTheContractSignedContentInTheBar) {
  const TransferOffer made = madeOffer();
  asRider();
  await(TransferService::instance().counterOffer(made.id, std::nullopt, 2));
  asOwner();
  // Read again because `made` dates from before the counter. The fresh record is countered with 2
  // live seasons, and that is the length the signing line has to name.
  const TransferOffer offer = TransferHubRecord::of(await(TransferService::instance().hub())).outgoing.value(0);
  ASSERT_TRUE(offer.isCountered());
  const bool answered = runLater(OfferActions().accept(view(), offer), [&] { answerDialog("accept-confirm"); });
  EXPECT_TRUE(answered);
  EXPECT_EQ(offerStatus(), "accepted");
  QWidget* bar = shown("moment-line-contract_signed");
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->findChild<QWidget*>("contract-signed-moment"), nullptr);
  EXPECT_EQ(textOf("contract-signed-title"), "Contract signed");
  EXPECT_EQ(textOf("contract-signed-line"),
            ContractSignedMoment::line(offer.riderDisplayName.value_or("The rider"),
                                       offer.fromClubName.value_or("your team"), offer.liveSeasons()));
  EXPECT_TRUE(momentLineText("contract_signed").isEmpty()) << "the content, not a one-line moment";
  ledger.dismissCurrent();
  clock.advance(QorMomentLine::kShownFor);
  settle();
  EXPECT_EQ(shown("moment-line-contract_signed"), nullptr);
}

TEST_F(OfferActionsTest, ARejectEndsTheOfferWithItsLine) {
  const TransferOffer offer = madeOffer();
  asRider();
  QStringList heard;
  // The recorder holds a reference to `heard`, so it is taken out again before the test ends.
  setAnnouncementRecorderForTesting([&heard](const QString& text, AnnouncePoliteness) { heard.append(text); });
  EXPECT_TRUE(await(OfferActions().respond(view(), offer.id, QStringLiteral("reject"))));
  setAnnouncementRecorderForTesting({});
  EXPECT_EQ(offerStatus(), "rejected");
  EXPECT_EQ(momentLineText("offer_ended"), "Offer rejected");
  EXPECT_FALSE(heard.contains("Offer rejected")) << "the line shows without firing the moment";
  // An answer the league refuses reports its failure and says no answer came.
  EXPECT_FALSE(await(OfferActions().respond(view(), QStringLiteral("missing"), QStringLiteral("reject"))));
  EXPECT_FALSE(snackText().isEmpty());
  EXPECT_TRUE(snackIsFailure());
}

TEST_F(OfferActionsTest, TheCardShowsTheStateOfTheOffer) {
  TransferOffer o = madeOffer();
  // Builds a card for one state, reads the pill's accessible name and deletes the card, so cards
  // of earlier states do not pile up in the window.
  const auto pill = [&](const TransferOffer& offer) {
    auto* card = place(new OfferCard(offer, false));
    const QString text = card->findChild<QWidget*>("offer-status")->accessibleName();
    delete card;
    return text;
  };
  // Whole units only, rounded down: 30 hours give 1 day, and 5 hours and a minute give 5 hours.
  o.expiresAt = clock.nowDateTime().addSecs(30 * 3600);
  EXPECT_EQ(pill(o), "1d left");
  o.expiresAt = clock.nowDateTime().addSecs(5 * 3600 + 60);
  EXPECT_EQ(pill(o), "5h left");
  o.expiresAt = clock.nowDateTime().addSecs(-60);
  EXPECT_EQ(pill(o), "PENDING");  // expired by time: its status, no buttons
  // The card gets callbacks here, so the empty button list comes from the expiry and not from
  // missing handlers.
  auto* expired = place(new OfferCard(o, false, {[] {}, [] {}, [] {}, {}}));
  EXPECT_TRUE(expired->buttons().isEmpty());
  EXPECT_EQ(expired->findChild<QWidget*>("offer-waiting"), nullptr);
  delete expired;
  o.status = QStringLiteral("rejected");
  EXPECT_EQ(pill(o), "DECLINED");
  EXPECT_EQ(OfferCard::endedLine(o.status), "Declined · no contract was made");
  // With neither text given the badge shows a question mark; otherwise it is cut to four letters
  // in capitals, "harbour" giving "HARB".
  EXPECT_EQ(OfferCard::clubBadgeText(std::nullopt, std::nullopt), "?");
  EXPECT_EQ(OfferCard::clubBadgeText(QStringLiteral("Harbour"), QStringLiteral("harbour")), "HARB");
  EXPECT_EQ(OfferCard::statusColor("countered"), QorColors::warning());
}

TEST_F(OfferActionsTest, WithReducedMotionAPressFoldsTheSigningAtOnce) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  TransferOffer o = madeOffer();
  o.status = QStringLiteral("accepted");
  int done = 0;
  auto* entry = place(new SignedOfferMoment(o, [&] { ++done; }));
  settle();
  // The press below is sent to the window and not to the entry, so the entry has to be hooked
  // first or it would miss it.
  ASSERT_TRUE(entry->isHooked());
  EXPECT_EQ(textOf("contract-signed-line"), "Tove Berg joins Harbour Flyers · 1 season");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(window.get(), &press);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(entry->isFolding());
  // A second press and three more seconds are both chances to fold again; `done` must stay at 1
  // through them.
  QApplication::sendEvent(window.get(), &press);
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(done, 1);  // folding happens once
}

}  // namespace
}  // namespace qor::test
