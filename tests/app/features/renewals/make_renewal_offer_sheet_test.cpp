/*
 * Drives the renewal offer sheet with a service whose quotes and offers stay open until the test
 * completes or fails them. That puts the order of answers in the test's hands, so late prices,
 * late failures and a dismissal during a send can be staged exactly. The sheet runs as a detached
 * task whose answer lands in the fixture, and the tests read its labels and buttons between the
 * steps.
 */
#include "app/features/renewals/views/make_renewal_offer_sheet.h"

#include "app/features/renewals/services/renewal_service.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/renewals/renewals_fixture.h"

#include <QPlainTextEdit>
#include <QTest>

#include <deque>
#include <stdexcept>

namespace qor {
namespace {

// Quotes and offers wait for the test to answer them, one by one.
class ScriptedRenewals : public RenewalService {
 public:
  struct Quote {
    qint64 seasons;
    Completer<qint64> answer;
  };
  struct Offer {
    std::optional<QString> message;
    qint64 seasons;
    Completer<QString> answer;
  };
  // Offers of a rider and responses to them play no part here, so both calls end at once with
  // empty results.
  QCoro::Task<QList<RenewalOffer>> pendingForRider(QString) override { co_return QList<RenewalOffer>(); }
  // Not a coroutine: it records the request and hands back the future of that very entry, so the
  // caller waits until the test completes it. makeOffer works the same way.
  QCoro::Task<qint64> renewalCost(QString, qint64 seasons) override {
    quotes.push_back({seasons, {}});
    return quotes.back().answer.future();
  }
  QCoro::Task<QString> makeOffer(QString, std::optional<QString> message, qint64 seasons) override {
    offers.push_back({message, seasons, {}});
    return offers.back().answer.future();
  }
  QCoro::Task<QJsonObject> respond(QString, QString) override { co_return QJsonObject(); }
  // A deque keeps references to its elements valid when more are added at the end, and the index
  // of an entry is the order in which it was asked for.
  std::deque<Quote> quotes;
  std::deque<Offer> offers;
};

class MakeRenewalOfferSheetTest : public test::RenewalsTest {
 protected:
  // The order matters: waiting tasks are ended first, then the dialog is closed and the remaining
  // work runs, all while the service and window are still alive.
  void TearDown() override {
    // Quotes and offers the test left unanswered end, so no sheet waits on them.
    for (auto& q : service.quotes) {
      if (!q.answer.isCompleted()) q.answer.fail(std::make_exception_ptr(std::runtime_error("test over")));
    }
    for (auto& o : service.offers) {
      if (!o.answer.isCompleted()) o.answer.fail(std::make_exception_ptr(std::runtime_error("test over")));
    }
    if (dialog()) dialog()->close();
    settle();
    RenewalsTest::TearDown();
  }
  // Returns as soon as the sheet exists. Its first quote is then still unanswered, and each test
  // settles that itself.
  void openSheet() {
    result.reset();
    startDetached(show());
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
  }
  // Sets closed after result, so a test that has waited for closed can read the answer.
  QCoro::Task<> show() {
    result = co_await MakeRenewalOfferSheet::show(window.get(), "c-1", "Tomas Reyes", service);
    closed = true;
  }
  MakeRenewalOfferSheet* sheet() const { return window->findChild<MakeRenewalOfferSheet*>(); }
  QString cost() const { return textOf("renewal-cost"); }

  ScriptedRenewals service;
  std::optional<bool> result;
  bool closed = false;
};

TEST_F(MakeRenewalOfferSheetTest, OnlyThePriceForTheSeasonsNowChosenIsShownButEveryFailureIsTold) {
  openSheet();
  // Opening the sheet already asks for a price, for the 2 seasons it starts with. Until an answer
  // comes there is a dash and nothing can be sent.
  ASSERT_EQ(service.quotes.size(), 1u);
  EXPECT_EQ(service.quotes[0].seasons, 2);
  EXPECT_EQ(cost(), "—");
  EXPECT_FALSE(enabled("send-renewal-offer-btn"));
  // Two steps up from 2 reach the upper limit of 4, and each step asks anew: quotes[1] is for 3
  // seasons and quotes[2] for 4. The answers below come in the order 2, 0, 1.
  click("renewal-seasons-plus");
  click("renewal-seasons-plus");
  EXPECT_FALSE(enabled("renewal-seasons-plus"));
  ASSERT_EQ(service.quotes.size(), 3u);
  service.quotes[2].answer.complete(3600);
  settle();
  EXPECT_EQ(cost(), "3,600 LC");
  // The late price for 2 seasons changes nothing; the late failure of the
  // quote for 3 seasons still sets the error text.
  service.quotes[0].answer.complete(1800);
  settle();
  EXPECT_EQ(cost(), "3,600 LC");
  EXPECT_FALSE(shown("renewal-error"));
  // A failed quote for another number of seasons shows its error but takes away neither the valid
  // price nor the send button.
  service.quotes[1].answer.fail(std::make_exception_ptr(Error("Net", "lost")));
  settle();
  EXPECT_EQ(cost(), "3,600 LC");
  EXPECT_TRUE(shown("renewal-error"));
  EXPECT_TRUE(enabled("send-renewal-offer-btn"));
  // From 4 down to 1, the lower limit, where minus is switched off.
  for (int i = 0; i < 3; ++i) click("renewal-seasons-minus");
  EXPECT_FALSE(enabled("renewal-seasons-minus"));
  EXPECT_EQ(service.quotes.back().seasons, 1);
}

// A new price does not clear an older error: both are visible together and sending is allowed. The
// error goes when the send starts, before the offer is answered.
TEST_F(MakeRenewalOfferSheetTest, AQuoteThatSucceedsAfterAFailedOneLeavesItsErrorUntilTheSend) {
  openSheet();
  service.quotes[0].answer.fail(std::make_exception_ptr(Error("Backend", "quote refused")));
  settle();
  EXPECT_TRUE(shown("renewal-error"));
  EXPECT_FALSE(enabled("send-renewal-offer-btn"));
  click("renewal-seasons-plus");
  service.quotes[1].answer.complete(2700);
  settle();
  EXPECT_EQ(cost(), "2,700 LC");
  EXPECT_TRUE(shown("renewal-error"));
  EXPECT_TRUE(enabled("send-renewal-offer-btn"));
  click("send-renewal-offer-btn");
  EXPECT_FALSE(shown("renewal-error"));
}

TEST_F(MakeRenewalOfferSheetTest, ADismissWhileSendingIsIgnoredAndTheOutcomeReported) {
  openSheet();
  service.quotes[0].answer.complete(1800);
  settle();
  // A message of blanks only is sent as no message, not as an empty text.
  shown<QPlainTextEdit>("renewal-message")->setPlainText("   ");
  click("send-renewal-offer-btn");
  ASSERT_EQ(service.offers.size(), 1u);
  EXPECT_EQ(service.offers[0].message, std::nullopt);
  EXPECT_EQ(service.offers[0].seasons, 2);
  EXPECT_EQ(shown<QAbstractButton>("send-renewal-offer-btn")->text(), "Sending…");
  EXPECT_FALSE(enabled("send-renewal-offer-btn"));
  EXPECT_FALSE(enabled("renewal-cancel"));
  // Only the two buttons are off while sending.
  EXPECT_TRUE(enabled("renewal-seasons-plus"));
  EXPECT_TRUE(enabled("renewal-seasons-minus"));
  EXPECT_TRUE(shown<QPlainTextEdit>("renewal-message")->isEnabled());
  EXPECT_FALSE(shown<QPlainTextEdit>("renewal-message")->isReadOnly());
  ASSERT_TRUE(dialog()->isHeld());
  // Tries both ways of dismissing, the Escape key and a tap beside the dialog. Closing here would
  // lose the outcome of an offer already on its way.
  QTest::keyClick(dialog(), Qt::Key_Escape);
  tapBarrier();
  settle();
  EXPECT_FALSE(closed);
  ASSERT_NE(sheet(), nullptr);
  // Once the offer is answered the sheet closes by itself and reports true.
  service.offers[0].answer.complete("o-9");
  ASSERT_TRUE(waitFor([&] { return closed; }));
  EXPECT_EQ(result, true);
}

TEST_F(MakeRenewalOfferSheetTest, AFailedSendKeepsTheSheetAndCancelAnswersFalse) {
  openSheet();
  service.quotes[0].answer.complete(1800);
  settle();
  click("send-renewal-offer-btn");
  // A failed send releases the dialog again and keeps the sheet open for another try. Cancel then
  // closes it with false, since no offer was made.
  service.offers[0].answer.fail(std::make_exception_ptr(Error("Backend", "Club balance too low")));
  settle();
  EXPECT_FALSE(textOf("renewal-error").isEmpty());
  EXPECT_TRUE(enabled("send-renewal-offer-btn"));
  EXPECT_FALSE(dialog()->isHeld());
  click("renewal-cancel");
  ASSERT_TRUE(waitFor([&] { return closed; }));
  EXPECT_EQ(result, false);
}

}  // namespace
}  // namespace qor
