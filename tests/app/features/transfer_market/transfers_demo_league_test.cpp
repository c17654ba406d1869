// The demo league (tools/run) on the transfer pages: the seed and the fake
// backend's transfer procedures give the market its free agents and the hub
// offers in every state for the demo manager's club and the demo rider.
#include "app/core/economy/economy_service.h"
#include "app/core/economy/club_finance_service.h"
#include "app/core/errors/error_texts.h"
#include "app/features/transfer_market/screens/contract_hub_screen.h"
#include "app/features/transfer_market/screens/transfer_market_screen.h"
#include "app/features/transfers/transfers_api.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/fake_backend/fake_transfers.h"

namespace qor {
namespace {

class TransfersDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    test::installFakeTransfers(backend);
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  static QStringList statuses(const QList<TransferOffer>& offers) {
    QStringList out;
    for (const TransferOffer& o : offers) out << o.status;
    out.sort();
    return out;
  }
};

TEST_F(TransfersDemoLeagueTest, TheManagersHubHoldsOffersInEveryState) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const TransferHubRecord hub = TransferHubRecord::of(await(TransferService::instance().hub()));
  EXPECT_TRUE(hub.isClubOwner());
  EXPECT_EQ(statuses(hub.outgoing), (QStringList{"countered", "expired", "pending", "withdrawn"}));
  EXPECT_EQ(statuses(hub.incoming), (QStringList{"countered", "pending", "rejected"}));
  EXPECT_EQ(hub.atRisk.size(), 2);
  EXPECT_GE(hub.contracts.size(), 7);

  auto* screen = place(new ContractHubScreen(3));
  ASSERT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
  settle();
  EXPECT_EQ(screen->offersCount(), 4);
  EXPECT_EQ(textOf("offers-badge"), "4");
  EXPECT_EQ(screen->atRiskRows().size(), 2);
}

// One league on every page: the home board's "contracts end" count is the
// hub's "Expiring" figure, each contract card has its own number, and a
// card's signing cost follows the league's rule from the salary the cap
// counts (V x (1 + 0.5 x (seasons - 1)), V being the salary).
TEST_F(TransfersDemoLeagueTest, TheHubsFiguresAgreeWithTheHomeBoardAndTheContracts) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const QJsonObject board = await(SupabaseService::client().rpc(QStringLiteral("fn_my_home_board"))).toObject();
  auto* screen = place(new ContractHubScreen(0));
  ASSERT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
  settle();
  EXPECT_EQ(textOf("hub-figure-expiring-value"), QString::number(board.value(u"expiring").toInt()));
  int committed = 0;
  QStringList numbers;
  for (const ContractRow& row : screen->activeRows()) {
    const Contract& c = row.contract;
    SCOPED_TRACE(c.id.toStdString());
    committed += int(c.annualSalary);
    numbers << c.id.left(8);
    EXPECT_EQ(c.signingCost, std::llround(double(c.annualSalary) * (1 + 0.5 * (c.seasonsTotal - 1))));
  }
  EXPECT_EQ(committed, 7875);  // the cap card's committed salary
  numbers.removeDuplicates();
  EXPECT_EQ(numbers.size(), screen->activeRows().size());
}

TEST_F(TransfersDemoLeagueTest, TheRiderSeesTheOffersMadeToHim) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  const TransferHubRecord hub = TransferHubRecord::of(await(TransferService::instance().hub()));
  EXPECT_FALSE(hub.isClubOwner());
  EXPECT_EQ(statuses(hub.incoming), (QStringList{"countered", "pending"}));
  EXPECT_TRUE(hub.outgoing.isEmpty());
  auto* screen = place(new ContractHubScreen(3));
  ASSERT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
  settle();
  EXPECT_TRUE(screen->memberView());
  // The pending offer may be answered; the countered one waits for its club.
  EXPECT_TRUE(enabled("offer-counter-btn"));
  EXPECT_EQ(textOf("offer-waiting"), "Waiting for Coastline Velo to answer the counter");
}

TEST_F(TransfersDemoLeagueTest, TheMarketListsTheFreeAgents) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  auto* screen = place(new TransferMarketScreen);
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  ASSERT_EQ(screen->allAgents().size(), 5);
  EXPECT_EQ(screen->allAgents().first().displayName, "Wren Rossi");  // the best score first
}

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Harbour Flyers accept Uma Gallo's counter (2,850 LC for 3 seasons against
// their 950 LC for 1): the offer then reads as what was signed, and every
// figure of the club's money moves by the fee.
TEST_F(TransfersDemoLeagueTest, AnAcceptedCounterReadsAsSignedAndMovesTheClubsMoney) {
  const QString uma = QStringLiteral("79000000-0000-4000-8000-000000000002");
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const auto balances = [&] {
    const std::optional<ClubFinance> finance = await(ClubFinanceService::instance().forTeam(kHarbour));
    return QList<qint64>{await(economyServiceProvider().creditBalance(kHarbour, QStringLiteral("club"))),
                         finance ? finance->balance : -1};
  };
  // What the club's ledger adds up to in the demo league (every stage entry's fee booked, the Tuesday Open's
  // unsettled pool has paid nothing yet, the called-off Thursday Open refunded).
  const qint64 balance = 28362;
  EXPECT_EQ(balances(), (QList<qint64>{balance, balance}));
  auto* screen = place(new ContractHubScreen(3));
  ASSERT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
  settle();
  auto* card = shown(QStringLiteral("offer-card-") + uma);
  ASSERT_NE(card, nullptr);
  auto* accept = card->findChild<QAbstractButton*>(QStringLiteral("offer-accept-btn"));
  ASSERT_NE(accept, nullptr);
  QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
  answerDialog(QStringLiteral("accept-confirm"));
  ASSERT_TRUE(waitFor([&] { return screen->signedOfferIds().contains(uma); }));
  clock.advance(std::chrono::milliseconds(2600));
  ASSERT_TRUE(
      waitFor([&] { return screen->signedOfferIds().isEmpty() && shown(QStringLiteral("offer-card-") + uma); }));
  settle();
  card = shown(QStringLiteral("offer-card-") + uma);
  ASSERT_NE(card, nullptr);
  const QStringList shownOnCard = texts(card);
  EXPECT_TRUE(shownOnCard.contains(QStringLiteral("2,850 LC"))) << shownOnCard.join(u'|').toStdString();
  EXPECT_FALSE(shownOnCard.contains(QStringLiteral("950 LC"))) << shownOnCard.join(u'|').toStdString();
  EXPECT_EQ(balances(), (QList<qint64>{balance - 2850, balance - 2850}));
  const QJsonObject quote =
      await(SupabaseService::client().rpc(
                QStringLiteral("quote_transfer_offer"),
                QJsonObject{{"p_rider", "50000000-0000-4000-8000-000000000030"}, {"p_seasons", 1}}))
          .toObject();
  EXPECT_EQ(quote.value("club_balance").toInteger(), balance - 2850);
}

// A suspended account signs nothing, whichever way in: the club cannot offer
// Wren Rossi (suspended) a contract nor take a counter of his, and the demo
// league holds no open offer of his.
TEST_F(TransfersDemoLeagueTest, ASuspendedRiderIsOfferedNothingAndSignsNothing) {
  const QString wren = QStringLiteral("50000000-0000-4000-8000-000000000033");
  const auto failureText = [this](auto task) {
    try {
      await(std::move(task));
    } catch (...) {
      return friendlyErrorText(std::current_exception());
    }
    return QStringLiteral("(no failure)");
  };
  for (const QJsonValue& v : backend.table(QStringLiteral("transfer_offers"))) {
    const QJsonObject o = v.toObject();
    if (o.value(u"rider_id").toString() != wren) continue;
    EXPECT_NE(o.value(u"status").toString(), u"pending");
    EXPECT_NE(o.value(u"status").toString(), u"countered");
  }
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const QString banned = QStringLiteral("This rider's account is banned from the league, so he can't join a team.");
  EXPECT_EQ(failureText(TransferService::instance().makeOffer(wren, std::nullopt, 1, std::nullopt)), banned);
  // A counter of his that waited on the club before his suspension.
  QJsonArray offers = backend.table(QStringLiteral("transfer_offers"));
  offers.append(QJsonObject{{"id", "offer-wren"}, {"from_club_id", kHarbour}, {"to_club_id", QJsonValue()},
                            {"rider_id", wren}, {"offered_fee", 1250}, {"counter_fee", 2500}, {"seasons", 1},
                            {"counter_seasons", 2}, {"status", "countered"}, {"counter_count", 1},
                            {"is_founding", false}, {"expires_at", "2099-01-01T00:00:00.000Z"},
                            {"created_at", "2026-12-01T00:00:00.000Z"}});
  backend.setTable(QStringLiteral("transfer_offers"), offers);
  const QJsonArray contractsBefore = backend.table(QStringLiteral("contracts"));
  EXPECT_EQ(failureText(TransferService::instance().acceptOffer(QStringLiteral("offer-wren"))), banned);
  EXPECT_EQ(backend.table(QStringLiteral("contracts")), contractsBefore);
}

}  // namespace
}  // namespace qor
