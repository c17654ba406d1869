/*
 * Runs the transfer service through whole deals against fake procedures that change their tables,
 * then reads the effect back from the offers, contracts, roster and credit ledger. The tests
 * switch between owner and rider because the session decides which answers are allowed. A club's
 * balance is the sum of its ledger rows, and the buying club starts with 20,000 LC. Where a deal
 * cannot be reached through makeOffer, the rows are written straight into the tables.
 */
#include "tests/app/features/transfers/transfers_fixture.h"

namespace qor::test {
namespace {

using TransferServiceRoadTest = TransfersTest;

TEST_F(TransferServiceRoadTest, AnOfferCarriesTheQuotedFeeAndAnyOtherIsRefused) {
  asOwner();
  TransferService& service = TransferService::instance();
  // The league asks 800 LC a season for this free agent, so 2 seasons are quoted at 1,600.
  const OfferQuote quote = await(service.quoteOffer(rider, 2));
  EXPECT_EQ(quote.kind, OfferKind::freeAgent);
  EXPECT_EQ(quote.fee, 1600);
  EXPECT_EQ(quote.clubBalance, 20000);
  EXPECT_FALSE(quote.blockReason());

  EXPECT_NE(failure(service.makeOffer(rider, 1500, 2, std::nullopt)).indexOf("The price has changed"), -1);
  // The refused fee of 1,500 must leave no row behind, or offerRow() below could read the wrong
  // offer.
  EXPECT_TRUE(backend.table("transfer_offers").isEmpty());
  const QString id = await(service.makeOffer(rider, 1600, 2, QStringLiteral("Join us")));
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(offerRow().value("offered_fee").toInt(), 1600);
  EXPECT_EQ(offerRow().value("message").toString(), "Join us");
  EXPECT_EQ(offerStatus(), "pending");
}

TEST_F(TransferServiceRoadTest, CountersAcceptsAndMovesTheRider) {
  asOwner();
  TransferService& service = TransferService::instance();
  const QString id = await(service.makeOffer(rider, 800, 1, std::nullopt));
  asRider();
  // The length is checked before anything is sent, so 5 seasons fail without a request.
  EXPECT_TRUE(failure(service.counterOffer(id, std::nullopt, 5)).endsWith("Seasons must be 1-4"));
  EXPECT_EQ(calls("respond_to_offer"), 0);
  // The rider names only a length and the fee is worked out from it: 3 seasons at 800 LC make
  // 2,400.
  EXPECT_EQ(await(service.counterOffer(id, QStringLiteral("Three years?"), 3)).value("status").toString(), "countered");
  EXPECT_EQ(offerRow().value("counter_fee").toInt(), 2400);  // a free agent's price follows the length
  // A countered offer waits for the club: the rider cannot accept it now.
  EXPECT_NE(failure(service.acceptOffer(id)), QString());
  asOwner();
  const TransferHubRecord hub = TransferHubRecord::of(await(service.hub()));
  ASSERT_EQ(hub.outgoing.size(), 1);
  EXPECT_EQ(hub.outgoing[0].liveSeasons(), 3);
  EXPECT_EQ(hub.outgoing[0].riderDisplayName, "Tove Berg");
  EXPECT_TRUE(hub.isClubOwner());
  // The club accepts the live terms of the counter, so the ledger below shows 2,400 leaving and
  // not the 800 first offered.
  EXPECT_EQ(await(service.acceptOffer(id)).value("status").toString(), "accepted");
  EXPECT_EQ(await(service.getOffer(id))->status, "accepted");
  const TransferHubRecord after = TransferHubRecord::of(await(service.hub()));
  EXPECT_TRUE(after.roster.contains(rider));
  // An unknown id gives an empty result, not a failure.
  EXPECT_FALSE(await(service.getOffer(QStringLiteral("nope"))));
  // A free agent's signing cost leaves the club, and he is on its roster.
  const QJsonObject paid = backend.table("credit_ledger").last().toObject();
  EXPECT_EQ(paid.value("account_id").toString(), club);
  EXPECT_EQ(paid.value("amount_credits").toInt(), -2400);
  EXPECT_EQ(paid.value("reason").toString(), "signing_cost");
  EXPECT_TRUE(onRoster(rider, club));
  EXPECT_FALSE(backend.table("riders").at(1).toObject().value("is_free_agent").toBool());
}

// A transfer: the rider rides for another club, which gets the fee the
// buyer pays; a buyer without the credits is refused and nothing moves; a
// transfer offer for a rider no club holds any more asks no fee.
TEST_F(TransferServiceRoadTest, ASigningMovesTheFeeFromTheBuyerToTheSeller) {
  const QString seller = QStringLiteral("club-sel");
  QJsonArray teams = backend.table("teams");
  teams.append(QJsonObject{{"id", seller}, {"name", "Ridge Runners"}, {"tag", "RDG"}, {"dissolved_at", QJsonValue()}});
  backend.setTable("teams", teams);
  QJsonArray contracts = backend.table("contracts");
  contracts.append(QJsonObject{{"id", "c-tove"}, {"club_id", seller}, {"rider_id", rider}, {"seasons_total", 2},
                               {"seasons_remaining", 2}, {"status", "active"}, {"signing_cost_credits", 900}});
  // The seller's contract is added after the one already there, which makes it row 1 in the last
  // check of this test.
  backend.setTable("contracts", contracts);
  // Replaces the whole roster, so the rider's place at the selling club is its only entry.
  backend.setTable("team_riders", QJsonArray{QJsonObject{{"id", "tr-tove"}, {"team_id", seller}, {"rider_id", rider},
                                                         {"role", "rider"}, {"status", "active"}}});
  const auto offer = [&](const char* id, qint64 fee) {
    return QJsonObject{{"id", id},           {"from_club_id", club}, {"to_club_id", seller}, {"rider_id", rider},
                       {"status", "pending"}, {"offered_fee", fee},  {"seasons", 2},         {"offered_by", owner}};
  };
  // Written directly because makeOffer refuses a fee other than the quoted one. The first fee is
  // above the buyer's 20,000 and the second is well within it.
  backend.setTable("transfer_offers", QJsonArray{offer("o-dear", 30000), offer("o-fair", 1500)});
  const auto balance = [&](const QString& team) {
    qint64 sum = 0;
    for (const QJsonValue& v : backend.table("credit_ledger"))
      if (v.toObject().value("account_id").toString() == team) sum += qint64(v.toObject().value("amount_credits").toDouble());
    return sum;
  };
  TransferService& service = TransferService::instance();
  asRider();
  // The refusal has to come before any change: the offer stays pending, the balance stays at
  // 20,000 and the rider stays with the seller.
  EXPECT_NE(failure(service.acceptOffer(QStringLiteral("o-dear"))), QString());
  EXPECT_EQ(offerStatus(0), "pending");
  EXPECT_EQ(balance(club), 20000);
  EXPECT_TRUE(onRoster(rider, seller));

  EXPECT_EQ(await(service.acceptOffer(QStringLiteral("o-fair"))).value("status").toString(), "accepted");
  // 20,000 less 1,500 leaves 18,500, and the seller, who had no ledger rows, ends with exactly the
  // 1,500.
  EXPECT_EQ(balance(club), 18500);
  EXPECT_EQ(balance(seller), 1500);
  EXPECT_TRUE(onRoster(rider, club));
  EXPECT_FALSE(onRoster(rider, seller));
  // The old contract is kept and marked as transferred, not deleted.
  EXPECT_EQ(backend.table("contracts").at(1).toObject().value("status").toString(), "transferred");
}

TEST_F(TransferServiceRoadTest, ATransferOfferForARiderNoClubHoldsAsksNoFee) {
  // The offer names a selling club, but no contract ties the rider to it, so there is nobody to
  // pay. The ledger keeps its single opening row and the rider still joins.
  backend.setTable("transfer_offers",
                   QJsonArray{QJsonObject{{"id", "o-gone"}, {"from_club_id", club}, {"to_club_id", "club-gone"},
                                          {"rider_id", rider}, {"status", "pending"}, {"offered_fee", 1500},
                                          {"seasons", 1}, {"offered_by", owner}}});
  asRider();
  EXPECT_EQ(await(TransferService::instance().acceptOffer(QStringLiteral("o-gone"))).value("status").toString(),
            "accepted");
  EXPECT_EQ(backend.table("credit_ledger").size(), 1) << "no fee moved";
  EXPECT_TRUE(onRoster(rider, club));
}

TEST_F(TransferServiceRoadTest, ACommittedWriteWithAnUnexpectedAnswerIsNotAFailure) {
  asOwner();
  TransferService& service = TransferService::instance();
  // These canned answers have the wrong shape: an object where the id should be a bare string, and
  // a list where an object is expected. The service returns an empty value instead of throwing,
  // since an error would tell the user that a write already made had failed.
  backend.setRpcResult("make_transfer_offer", json(R"({"id":"o-1"})"));
  backend.setRpcResult("respond_to_offer", json(R"(["accepted"])"));
  EXPECT_EQ(await(service.makeOffer(rider, 800, 1, std::nullopt)), QString());
  EXPECT_EQ(await(service.withdrawOffer(QStringLiteral("o-1"))), QJsonObject());
}

TEST_F(TransferServiceRoadTest, TheOwnedClubNeedsASignedInOwner) {
  TransferService& service = TransferService::instance();
  // With nobody signed in the answer is empty without a request to the teams table. A signed-in
  // rider who owns no club also gets an empty answer.
  EXPECT_FALSE(await(service.ownedClubId()));
  EXPECT_TRUE(tableRequests("teams").isEmpty());
  asRider();
  EXPECT_FALSE(await(service.ownedClubId()));
  asOwner();
  EXPECT_EQ(await(service.ownedClubId()), club);
}

}  // namespace
}  // namespace qor::test
