#include "app/features/transfer_market/screens/contract_hub_screen.h"
#include "app/features/transfer_market/screens/transfer_market_screen.h"

#include <QPushButton>
#include "tests/app/features/transfers/transfers_fixture.h"

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QPlainTextEdit>

namespace qor::test {
namespace {

// The offer road end to end against the fake backend's transfer procedures:
// the market's sheet sends an offer, the rider counters it in the hub, the
// club accepts the counter and sees the signing once, and offers are
// withdrawn with one answer however often the button is tapped.
class OfferRoadTest : public TransfersTest {
 protected:
  TransferMarketScreen* market() {
    auto* screen = place(new TransferMarketScreen);
    EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
    return screen;
  }
  ContractHubScreen* hub(int tab = 3) {
    auto* screen = place(new ContractHubScreen(tab));
    EXPECT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
    settle();
    return screen;
  }
  MakeOfferSheet* openSheet(TransferMarketScreen* screen) {
    screen->open(0);
    MakeOfferSheet* sheet = nullptr;
    EXPECT_TRUE(waitFor([&] {
      sheet = dialog() ? dialog()->findChild<MakeOfferSheet*>() : nullptr;
      return sheet && enabled("offer-submit-btn");
    }));
    return sheet;
  }
  QString madeOffer() {
    asOwner();
    return await(TransferService::instance().makeOffer(rider, 800, 1, std::nullopt));
  }
};

TEST_F(OfferRoadTest, TheMarketsSheetSendsTheQuoteForTheChosenLength) {
  asOwner();
  TransferMarketScreen* screen = market();
  ASSERT_EQ(screen->shownAgents().size(), 1);
  MakeOfferSheet* sheet = openSheet(screen);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(textOf("offer-price"), "800 LC");
  click("offer-seasons-2");
  ASSERT_TRUE(waitFor([&] { return enabled("offer-submit-btn") && textOf("offer-price") == "1,600 LC"; }));
  EXPECT_EQ(textOf("offer-pays-line"), "Your club pays 1600 · you have 20000");
  shown<QPlainTextEdit>("offer-message-input")->setPlainText("   ");
  click("offer-submit-btn");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  ASSERT_EQ(backend.table("transfer_offers").size(), 1);
  EXPECT_EQ(offerRow().value("offered_fee").toInt(), 1600);
  EXPECT_EQ(offerRow().value("seasons").toInt(), 2);
  EXPECT_TRUE(offerRow().value("message").isNull());  // a message of spaces is none
  EXPECT_EQ(lastSent("make_transfer_offer").value("p_fee").toInt(), 1600);
}

// The market paints its whole area: what stood in its place before (the page
// it was pushed over, a sheet that has closed) leaves nothing behind. The
// window is read as the screen shows it (its backing store) after each step.
TEST_F(OfferRoadTest, TheMarketPaintsItsWholeAreaAndAClosedSheetLeavesNothing) {
  asOwner();
  TransferMarketScreen* screen = market();
  settle();
  auto* list = shown<QWidget>("market-list");
  ASSERT_NE(list, nullptr);
  // A point of the list below its one row, where the page's ground shows.
  const QPoint spot = list->mapTo(window.get(), QPoint(list->width() / 2, list->height() - 8));
  const auto onScreen = [&] {
    settle();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    return shot.pixelColor(spot * shot.devicePixelRatio());
  };
  const QColor ground = onScreen();
  const QColor loud(0, 0, 255);
  ASSERT_NE(ground, loud);

  // Something drawn over the list (the page below, during its exit), then gone.
  auto* cover = new QWidget(window.get());
  QPalette fill = cover->palette();
  fill.setColor(QPalette::Window, loud);
  cover->setPalette(fill);
  cover->setAutoFillBackground(true);
  cover->setGeometry(QRect(spot - QPoint(20, 20), QSize(40, 40)));
  cover->show();
  EXPECT_EQ(onScreen(), loud);
  cover->hide();
  EXPECT_EQ(onScreen(), ground);
  delete cover;

  // A sheet opens over the list and closes: nothing of it stays.
  ASSERT_NE(openSheet(screen), nullptr);
  dialog()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  clock.advance(std::chrono::seconds(2));  // every motion of the sheet ends
  EXPECT_EQ(onScreen(), ground);
}

TEST_F(OfferRoadTest, ADismissWhileTheOfferIsSentIsIgnoredAndTheOutcomeStillCloses) {
  asOwner();
  openSheet(market());
  backend.stallReplies("/rest/v1/rpc/make_transfer_offer");
  click("offer-submit-btn");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  QorModal* sheet = dialog();
  EXPECT_TRUE(sheet->isHeld());
  sheet->dismiss(QorModal::DismissBy::barrier);
  sheet->dismiss(QorModal::DismissBy::escape);
  sheet->dismiss(QorModal::DismissBy::drag);
  settle();
  EXPECT_FALSE(sheet->isClosing());
  EXPECT_FALSE(enabled("offer-submit-btn"));
  // A small ring stands in for the label while the offer goes.
  auto* submit = shown<QPushButton>("offer-submit-btn");
  ASSERT_NE(submit, nullptr);
  EXPECT_TRUE(submit->text().isEmpty());
  EXPECT_NE(submit->findChild<QWidget*>("busy-ring"), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(backend.table("transfer_offers").size(), 1);
}

TEST_F(OfferRoadTest, OnlyTheQuoteForTheLengthStillChosenIsShown) {
  asOwner();
  openSheet(market());
  backend.stallReplies("/rest/v1/rpc/quote_transfer_offer");
  click("offer-seasons-2");
  click("offer-seasons-3");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 2; }));
  EXPECT_FALSE(enabled("offer-submit-btn"));
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return enabled("offer-submit-btn"); }));
  settle();
  EXPECT_EQ(textOf("offer-price"), "2,400 LC");
  // A balance below the price holds the offer back and says why.
  QJsonArray ledger = backend.table("credit_ledger");
  ledger.append(QJsonObject{{"id", "l2"}, {"amount_credits", -18000}, {"account_kind", "club"}, {"account_id", club}});
  backend.setTable("credit_ledger", ledger);
  click("offer-seasons-4");
  ASSERT_TRUE(waitFor([&] { return !textOf("offer-block-reason").isEmpty(); }));
  EXPECT_EQ(textOf("offer-block-reason"), "Your club has 2,000 LC, this offer costs 3,200 LC");
  EXPECT_FALSE(enabled("offer-submit-btn"));
}

TEST_F(OfferRoadTest, ANonOwnerIsToldAndNothingIsQuoted) {
  asRider();
  market()->open(0);
  ASSERT_TRUE(waitFor([&] { return !textOf("offer-not-owner").isEmpty(); }));
  EXPECT_EQ(calls("quote_transfer_offer"), 0);
  EXPECT_EQ(shown<QAbstractButton>("offer-seasons-1"), nullptr);
}

TEST_F(OfferRoadTest, TheRiderCountersAndTheClubAcceptsWithTheSigningMomentOnce) {
  const QString id = madeOffer();
  asRider();
  ContractHubScreen* riderHub = hub();
  click("offer-counter-btn");
  answerDialog("counter-seasons-3");
  answerDialog("counter-send-btn");
  ASSERT_TRUE(waitFor([&] { return offerStatus() == "countered"; }));
  EXPECT_EQ(offerRow().value("counter_seasons").toInt(), 3);
  ASSERT_TRUE(waitFor([&] { return !textOf("offer-waiting").isEmpty(); }));
  EXPECT_EQ(textOf("offer-waiting"), "Waiting for Harbour Flyers to answer the counter");
  delete riderHub;

  asOwner();
  ContractHubScreen* clubHub = hub();
  EXPECT_EQ(clubHub->offersCount(), 1);
  const int loadsBefore = calls("fn_transfer_hub");
  click("offer-accept-btn");
  ASSERT_TRUE(waitFor([&] { return dialog() && !dialog()->findChildren<QWidget*>("accept-summary").isEmpty(); }));
  EXPECT_EQ(textOf("accept-summary"), "Harbour Flyers pays 2,400 LC · 3 seasons");
  answerDialog("accept-confirm");
  ASSERT_TRUE(waitFor([&] { return offerStatus() == "accepted"; }));
  ASSERT_TRUE(waitFor([&] { return shown("signed-" + id) != nullptr; }));
  EXPECT_EQ(window->findChildren<SignedOfferMoment*>().size(), 1);
  EXPECT_EQ(calls("fn_transfer_hub"), loadsBefore);  // the reload waits for the moment
  EXPECT_EQ(calls("respond_to_offer"), 2);
  // The moment folds away after its hold and the hub loads again, once.
  clock.advance(std::chrono::milliseconds(2600));
  ASSERT_TRUE(waitFor([&] { return clubHub->signedOfferIds().isEmpty() && calls("fn_transfer_hub") > loadsBefore; }));
  settle();
  EXPECT_EQ(shown("signed-" + id), nullptr);
  EXPECT_EQ(calls("respond_to_offer"), 2);
  EXPECT_EQ(clubHub->offersCount(), 0);
}

// The card keeps no state and shows no progress: its buttons stay on while
// an answer runs, and a second answer of an offer that is no longer open is
// the backend's to refuse.
TEST_F(OfferRoadTest, AnAnswerKeepsTheButtonsOnAndASecondIsRefusedByTheBackend) {
  madeOffer();
  ContractHubScreen* screen = hub();
  backend.stallReplies("/rest/v1/rpc/respond_to_offer");
  click("offer-withdraw-btn");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(enabled("offer-withdraw-btn"));
  const QString id = offerRow().value("id").toString();
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return offerStatus() == "withdrawn"; }));
  ASSERT_TRUE(waitFor([&] { return !textOf("offer-ended-line").isEmpty(); }));
  EXPECT_EQ(textOf("offer-ended-line"), "Withdrawn · no contract was made");
  startDetached(screen->respondToOffer(id, QStringLiteral("withdraw")));
  ASSERT_TRUE(waitFor([&] { return calls("respond_to_offer") == 2; }));
  settle();
  EXPECT_EQ(offerStatus(), "withdrawn");
}

TEST_F(OfferRoadTest, TheMarketShowsARingWhileItLoads) {
  asOwner();
  backend.stallReplies("/rest/v1/riders");
  auto* screen = place(new TransferMarketScreen);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(screen->loading());
  EXPECT_NE(shown("market-loading"), nullptr);
  EXPECT_EQ(shown("market-status"), nullptr);
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(shown("market-loading"), nullptr);
  EXPECT_EQ(screen->shownAgents().size(), 1);
}

TEST_F(OfferRoadTest, TheMarketFiltersAsTheUserTypes) {
  QJsonArray riders = backend.table("riders");
  riders.append(QJsonObject{{"id", "fa-2"}, {"display_name", "Uma Gallo"}, {"is_free_agent", true}, {"zrs", 4.1},
                            {"specialty", "sprinter"}, {"location", "Genoa"}, {"avatar_url", QJsonValue()}});
  riders.append(QJsonObject{{"id", "fa-3"}, {"is_free_agent", true}, {"zrs", QJsonValue()}, {"avatar_url", QJsonValue()},
                            {"location", QJsonValue()}, {"specialty", QJsonValue()}});
  backend.setTable("riders", riders);
  asOwner();
  TransferMarketScreen* screen = market();
  ASSERT_EQ(screen->shownAgents().size(), 3);
  EXPECT_EQ(screen->shownAgents()[0].displayName, "Uma Gallo");  // best score first, unscored last
  EXPECT_EQ(screen->shownAgents()[2].displayName, "Unknown");
  struct Case {
    const char* typed;
    int count;
  };
  for (const Case& c : {Case{"clim", 1}, Case{"GENOA", 1}, Case{"gallo ", 0}, Case{"uma ", 1}, Case{"", 3}, Case{"zzz", 0}}) {
    SCOPED_TRACE(c.typed);
    screen->searchField()->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(screen->shownAgents().size(), c.count);
  }
  screen->searchField()->setText("zzz");
  EXPECT_EQ(textOf("market-status"), "No free agents found");
  EXPECT_FALSE(screen->searchField()->isClearButtonEnabled());
  EXPECT_EQ(screen->searchField()->actions().size(), 1);  // the search icon in front
  const FakeRequest read = tableRequests("riders").last();
  EXPECT_EQ(read.queryValue(u"limit"), "100");
}

}  // namespace
}  // namespace qor::test
