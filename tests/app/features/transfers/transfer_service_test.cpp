#include "tests/app/features/transfers/transfers_fixture.h"

namespace qor::test {
namespace {

using TransferServiceRoadTest = TransfersTest;

TEST_F(TransferServiceRoadTest, AnOfferCarriesTheQuotedFeeAndAnyOtherIsRefused) {
  asOwner();
  TransferService& service = TransferService::instance();
  const OfferQuote quote = await(service.quoteOffer(rider, 2));
  EXPECT_EQ(quote.kind, OfferKind::freeAgent);
  EXPECT_EQ(quote.fee, 1600);
  EXPECT_EQ(quote.clubBalance, 20000);
  EXPECT_FALSE(quote.blockReason());

  EXPECT_NE(failure(service.makeOffer(rider, 1500, 2, std::nullopt)).indexOf("The price has changed"), -1);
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
  EXPECT_TRUE(failure(service.counterOffer(id, std::nullopt, 5)).endsWith("Seasons must be 1-4"));
  EXPECT_EQ(calls("respond_to_offer"), 0);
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
  EXPECT_EQ(await(service.acceptOffer(id)).value("status").toString(), "accepted");
  EXPECT_EQ(await(service.getOffer(id))->status, "accepted");
  const TransferHubRecord after = TransferHubRecord::of(await(service.hub()));
  EXPECT_TRUE(after.roster.contains(rider));
  EXPECT_FALSE(await(service.getOffer(QStringLiteral("nope"))));
}

TEST_F(TransferServiceRoadTest, ACommittedWriteWithAnUnexpectedAnswerIsNotAFailure) {
  asOwner();
  TransferService& service = TransferService::instance();
  backend.setRpcResult("make_transfer_offer", json(R"({"id":"o-1"})"));
  backend.setRpcResult("respond_to_offer", json(R"(["accepted"])"));
  EXPECT_EQ(await(service.makeOffer(rider, 800, 1, std::nullopt)), QString());
  EXPECT_EQ(await(service.withdrawOffer(QStringLiteral("o-1"))), QJsonObject());
}

TEST_F(TransferServiceRoadTest, TheOwnedClubNeedsASignedInOwner) {
  TransferService& service = TransferService::instance();
  EXPECT_FALSE(await(service.ownedClubId()));
  EXPECT_TRUE(tableRequests("teams").isEmpty());
  asRider();
  EXPECT_FALSE(await(service.ownedClubId()));
  asOwner();
  EXPECT_EQ(await(service.ownedClubId()), club);
}

}  // namespace
}  // namespace qor::test
