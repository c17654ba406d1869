/*
 * Checks how a price quote is read from JSON, which reason it gives for blocking an offer, and
 * what the transfer service sends to the backend. The quote tests call OfferQuote::fromMap
 * directly, while the service tests queue canned answers and compare whole request bodies. Reading
 * is strict about types but not about gaps: a null or absent field takes its default, a value of
 * the wrong type throws.
 */
#include "app/features/transfers/transfers_api.h"

#include "app/core/league/league_cache.h"
#include "app/core/utils/record_format_error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

TEST(OfferQuoteTest, TheBlockReasonsInTheirOrder) {
  struct Case {
    const char* json;
    const char* reason;  // nullptr: none
  };
  // The kind is judged before the window: the own_rider quote has no open window either, yet its
  // contract is the reason given. In the first case the fee, window and balance would all pass, so
  // only the unknown kind blocks. The last two cases are the balance check: 1200.9 is shown as
  // 1,200, and a balance equal to the fee is enough.
  const Case cases[] = {
      {R"({"kind":"mystery","fee":10,"window_open":true,"club_balance":99})",
       "This rider is on a locked contract (no release clause) — they cannot be bought out"},
      {R"({"kind":"own_rider","fee":10})", "This rider is already under contract with your club — use a renewal"},
      {R"({"kind":"transfer","window_open":true})", "No price available for this rider"},
      {R"({"kind":"transfer","fee":10})",
       "No transfer window is open — a contracted rider can only move during a transfer window"},
      {R"({"kind":"free_agent","fee":10})",
       "No transfer window is open — your club signs free agents only during a transfer window"},
      {R"({"kind":"free_agent","fee":4500,"window_open":true,"club_balance":1200.9})",
       "Your club has 1,200 LC, this offer costs 4,500 LC"},
      {R"({"kind":"free_agent","fee":4500,"window_open":true,"club_balance":4500})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const OfferQuote q = OfferQuote::fromMap(QJsonDocument::fromJson(QByteArray(c.json)).object());
    const std::optional<QString> reason = q.blockReason();
    if (c.reason) {
      EXPECT_EQ(reason, QString::fromUtf8(c.reason));
    } else {
      EXPECT_FALSE(reason);
    }
  }
  EXPECT_EQ(OfferQuote::fromMap(QJsonObject()).seasons, 1);
  // Renewal needs an active contract and a first argument of at most 1; 2 is too early.
  EXPECT_TRUE(renewalEligible(1, "active"));
  EXPECT_TRUE(renewalEligible(0, "active"));
  EXPECT_FALSE(renewalEligible(2, "active"));
  EXPECT_FALSE(renewalEligible(1, "expired"));
}

// A value of the wrong type breaks the quote: it is never read as "no price".
TEST(OfferQuoteTest, AValueOfTheWrongTypeFailsTheRead) {
  // One field is wrong in each quote. A number in quotes is not converted, and a kind of 3 throws
  // although an unknown word such as "mystery" is accepted and treated as a locked contract.
  for (const char* json :
       {R"({"kind":"transfer","fee":"1200","window_open":true})", R"({"kind":"transfer","fee":1200,"seasons":"2"})",
        R"({"kind":"transfer","fee":1200,"club_balance":"lots"})",
        R"({"kind":"transfer","fee":1200,"window_open":"yes"})", R"({"kind":3,"fee":1200})"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(OfferQuote::fromMap(QJsonDocument::fromJson(QByteArray(json)).object()), RecordFormatError);
  }
  // Null is a gap and not a wrong type: the fee stays empty and seasons falls back to 1. A
  // fraction is cut off, 1200.9 becoming 1200.
  const OfferQuote nulls =
      OfferQuote::fromMap(QJsonDocument::fromJson(R"({"kind":"transfer","fee":null,"seasons":null})").object());
  EXPECT_FALSE(nulls.fee);
  EXPECT_EQ(nulls.seasons, 1);
  EXPECT_EQ(OfferQuote::fromMap(QJsonDocument::fromJson(R"({"kind":"transfer","fee":1200.9})").object()).fee, 1200);
}

class TransferServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
  }
  // The shared pointer refers to a member of this fixture, so it has to be reset before the
  // fixture is destroyed.
  void TearDown() override {
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  LeagueCache cache;
  SupabaseTransferService service;
};

TEST_F(TransferServiceTest, QuotesAndOffersGoToTheirProcedures) {
  signIn();
  backend.setRpcResult("quote_transfer_offer", json(R"({"kind":"transfer","seasons":3,"fee":4000})"));
  backend.setRpcResult("make_transfer_offer", QJsonValue(QStringLiteral("offer-1")));
  const OfferQuote q = await(service.quoteOffer("r-1", 3));
  EXPECT_EQ(q.kind, OfferKind::transfer);
  EXPECT_EQ(q.fee, 4000);
  EXPECT_EQ(rpcRequests("quote_transfer_offer").last().json().toObject(),
            (QJsonObject{{"p_rider", "r-1"}, {"p_seasons", 3}}));
  // The procedure's bare string answer is the offer's id. A missing message is still sent, as an
  // explicit null, and comparing the whole object also catches an extra or dropped argument.
  EXPECT_EQ(await(service.makeOffer("r-1", 4000, 3, std::nullopt)), "offer-1");
  EXPECT_EQ(rpcRequests("make_transfer_offer").last().json().toObject(),
            (QJsonObject{{"p_rider", "r-1"}, {"p_seasons", 3}, {"p_fee", 4000}, {"p_message", QJsonValue()}}));
}

}  // namespace
}  // namespace qor
