/*
 * These tests drive the rider signing sheet through its real widgets while a scripted transfer
 * service holds each quote and offer pending until the test settles it. The fixture installs that
 * service and opens the sheet, so the first quote request is already recorded when a test body
 * starts. From there a test moves the season slider to cause further requests, answers or fails
 * them by index, and reads the labels, notices and button. A flag shared with a small watching
 * coroutine tells when the sheet's own task has finished.
 */
#include "app/features/economy/views/sign_rider_modal.h"

#include "app/core/widgets/qor_sheet.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <deque>

namespace qor::test {
namespace {

// Quotes answered by the test, one by one and in any order; offers recorded,
// answered or failed by the test too.
class ScriptedQuotes : public TransferService {
 public:
  // What the test left unanswered ends with it, so no quote or offer stays suspended.
  ~ScriptedQuotes() override {
    for (Ask& a : asks) a.answer.fail(std::make_exception_ptr(std::runtime_error("test over")));
    for (Offer& o : offers) o.answer.fail(std::make_exception_ptr(std::runtime_error("test over")));
  }
  struct Ask {
    qint64 seasons;
    Completer<OfferQuote> answer;
  };
  struct Offer {
    QString riderId;
    std::optional<qint64> fee;
    qint64 seasons;
    Completer<QString> answer;
  };
  // The request is stored before its future is taken, so the test can find the completer by index.
  // The caller stays suspended until that completer is settled.
  QCoro::Task<OfferQuote> quoteOffer(QString, qint64 seasons) override {
    asks.push_back({seasons, {}});
    return asks.back().answer.future();
  }
  QCoro::Task<QString> makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                 std::optional<QString>) override {
    offers.push_back({riderId, fee, seasons, {}});
    return offers.back().answer.future();
  }
  // The defaults describe an offer that can be sent: a free agent, an open window, and a fee of
  // 2400 against a balance of 10000. A test changes one argument to get one obstacle, such as a
  // balance of 100.
  static OfferQuote quote(qint64 seasons, OfferKind kind = OfferKind::freeAgent, bool window = true,
                          qint64 balance = 10000) {
    OfferQuote q;
    q.kind = kind;
    q.seasons = seasons;
    q.fee = 2400;
    q.windowOpen = window;
    q.clubBalance = balance;
    return q;
  }
  // A deque's push_back leaves references to its existing elements valid, so a recorded completer
  // stays in place while later requests arrive.
  std::deque<Ask> asks;
  std::deque<Offer> offers;
};

class SignRiderModalTest : public EconomyViewTest {
 protected:
  // The scripted service goes in before the sheet is shown because the sheet asks for its first
  // quote on opening. Installed later, it would miss request 0, which the tests count from.
  void SetUp() override {
    EconomyViewTest::SetUp();
    TransferService::setInstanceForTesting(&transfers);
    page = place(new QWidget);
    page->setMinimumHeight(600);
    startDetached(watch(SignRiderModal::show(page, QStringLiteral("r-fa"), QStringLiteral("Noor Haddad"))));
    ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  }
  // The order matters: the sheet closes and its task ends while the window and the scripted
  // service still exist, then the base fixture is torn down, and last the service pointer is
  // cleared. The window is tested for null before the topmost layer is looked up.
  void TearDown() override {
    // The sheet the test left open would keep its caller waiting past the test.
    if (QorModal* layer = window ? QorModal::topmost(window.get()) : nullptr) {
      layer->close();
      waitFor([this] { return closed; });
    }
    EconomyViewTest::TearDown();
    TransferService::setInstanceForTesting(nullptr);
  }
  // The task is taken by value, so this coroutine's own frame keeps it alive after SetUp returns.
  // The flag turns true only once the awaited task completes normally.
  QCoro::Task<> watch(QCoro::Task<> shown) {
    co_await std::move(shown);
    closed = true;
  }
  SignRiderModal* modal() const { return window->findChild<SignRiderModal*>(QStringLiteral("sign-rider-modal")); }
  // QSlider reports no change when it is set to the value it already has, so asking again for the
  // same length means moving away and back.
  void slide(int value) {
    auto* slider = shown<QSlider>(QStringLiteral("sign-seasons-slider"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(value);
    settle();
  }
  void answer(std::size_t ask, OfferQuote quote) {
    transfers.asks.at(ask).answer.complete(std::move(quote));
    settle();
  }

  ScriptedQuotes transfers;
  QWidget* page = nullptr;
  bool closed = false;
};

TEST_F(SignRiderModalTest, OpensOnThreeSeasonsWithADashUntilTheQuote) {
  ASSERT_EQ(transfers.asks.size(), 1u);
  EXPECT_EQ(transfers.asks[0].seasons, 3);
  EXPECT_EQ(textOf("sign-seasons"), QStringLiteral("Seasons: 3"));
  EXPECT_EQ(textOf("sign-cost"), QStringLiteral("—"));
  EXPECT_EQ(textOf("offer-consent-note"), QStringLiteral("The rider joins when they accept"));
  EXPECT_FALSE(enabled("send-offer-btn"));
  answer(0, ScriptedQuotes::quote(3));
  EXPECT_NE(textOf("sign-cost"), QStringLiteral("—"));
  EXPECT_TRUE(textOf("sign-balance").startsWith(QStringLiteral("You have ")));
  EXPECT_TRUE(enabled("send-offer-btn"));
}

// The slider moves leave three requests: index 0 for 3 seasons, index 1 for 2 and index 2 for 3
// again. Index 0 matches the chosen length yet must not apply, so comparing seasons alone would
// not be enough to pick the right answer.
TEST_F(SignRiderModalTest, OnlyTheNewestQuoteForTheChosenLengthApplies) {
  slide(2);
  slide(3);
  ASSERT_EQ(transfers.asks.size(), 3u);
  // The first answer for 3 is superseded by the later request for 3, and the one for 2 by both.
  answer(1, ScriptedQuotes::quote(2));
  answer(0, ScriptedQuotes::quote(3));
  EXPECT_EQ(modal()->quote(), std::nullopt);
  EXPECT_TRUE(modal()->loading());
  EXPECT_FALSE(enabled("send-offer-btn"));
  transfers.asks.at(1).answer.fail(std::make_exception_ptr(std::runtime_error("late")));
  EXPECT_FALSE(shown("sign-quote-error"));
  answer(2, ScriptedQuotes::quote(3));
  EXPECT_EQ(textOf("sign-seasons"), QStringLiteral("Seasons: 3"));
  EXPECT_TRUE(enabled("send-offer-btn"));
}

TEST_F(SignRiderModalTest, NoticesKeepTheButtonDisabled) {
  struct Case {
    OfferQuote quote;
    QString shownKey;
    QString text;
  };
  const std::vector<Case> cases{
      {ScriptedQuotes::quote(3, OfferKind::freeAgent, false), "signing-window-closed-banner", {}},
      {ScriptedQuotes::quote(3, OfferKind::transfer), "sign-block-reason",
       QStringLiteral("This rider is no longer a free agent")},
      {ScriptedQuotes::quote(3, OfferKind::freeAgent, true, 100), "sign-block-reason", {}},
  };
  // Each later case moves the slider to 2 and back to 3 to get a fresh request, so the count of
  // requests is 1, 3, then 5 and the answers go to indexes 0, 2 and 4.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (i > 0) {
      slide(2);
      slide(3);
    }
    answer(transfers.asks.size() - 1, cases[i].quote);
    EXPECT_TRUE(shown(cases[i].shownKey)) << i;
    if (!cases[i].text.isEmpty()) {
      EXPECT_EQ(textOf(cases[i].shownKey), cases[i].text);
    }
    // A closed window has its own banner, and the general reason must not appear beside it.
    if (cases[i].shownKey == "signing-window-closed-banner") {
      EXPECT_FALSE(shown("sign-block-reason"));
    }
    EXPECT_FALSE(enabled("send-offer-btn")) << i;
  }
  // The balance case gives the quote's own reason.
  EXPECT_EQ(textOf("sign-block-reason"), *ScriptedQuotes::quote(3, OfferKind::freeAgent, true, 100).blockReason());
}

TEST_F(SignRiderModalTest, AFailedQuoteShowsItsTextUntilANewOne) {
  transfers.asks.at(0).answer.fail(std::make_exception_ptr(std::runtime_error("boom")));
  settle();
  EXPECT_TRUE(shown("sign-quote-error"));
  EXPECT_FALSE(enabled("send-offer-btn"));
  // Moving to 4 seasons makes request 1, and the old error goes away as soon as that request
  // starts, before it is answered.
  slide(4);
  EXPECT_FALSE(shown("sign-quote-error"));
  answer(1, ScriptedQuotes::quote(4));
  EXPECT_TRUE(enabled("send-offer-btn"));
}

TEST_F(SignRiderModalTest, SendingOffersTheQuotedTermsAndClosesOnSuccess) {
  answer(0, ScriptedQuotes::quote(3));
  click("send-offer-btn");
  settle();
  ASSERT_EQ(transfers.offers.size(), 1u);
  EXPECT_EQ(transfers.offers[0].riderId, QStringLiteral("r-fa"));
  // The fee is the 2400 from the answered quote; the test enters no amount itself.
  EXPECT_EQ(transfers.offers[0].fee, 2400);
  EXPECT_EQ(transfers.offers[0].seasons, 3);
  auto* send = shown<QPushButton>(QStringLiteral("send-offer-btn"));
  ASSERT_NE(send, nullptr);
  // The offer is still unanswered here, so this is the sheet's state during sending, when a second
  // click must not be able to send another offer.
  EXPECT_EQ(send->text(), QStringLiteral("Sending…"));
  EXPECT_FALSE(send->isEnabled());

  // A failed send keeps the sheet with the same choice.
  transfers.offers[0].answer.fail(std::make_exception_ptr(std::runtime_error("nope")));
  settle();
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("The offer failed. ")));
  EXPECT_TRUE(snackIsFailure());
  EXPECT_FALSE(closed);
  EXPECT_TRUE(enabled("send-offer-btn"));

  click("send-offer-btn");
  settle();
  // The retry is a new request at index 1; the failed one stays recorded at index 0.
  ASSERT_EQ(transfers.offers.size(), 2u);
  transfers.offers[1].answer.complete(QString());
  EXPECT_TRUE(waitFor([&] { return closed; }));
  EXPECT_EQ(snackText(), QStringLiteral("Offer sent — Noor Haddad joins when they accept"));
}

}  // namespace
}  // namespace qor::test
