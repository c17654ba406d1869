/*
 * Checks how offers and hub answers are read from JSON and what is then worked out from them: live
 * terms, time left, permitted actions, result lines and price texts. Most cases lay a few keys
 * over one valid offer, so each shows just what it changes. No backend is involved. Expiry is
 * worked out against the clock when asked and not when the offer is read, so one record gives
 * different labels as a test moves the time.
 */
#include "app/features/transfers/transfers_api.h"

#include "app/core/utils/record_format_error.h"
#include "lib/base/virtual_clock.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {
namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal would act
// like a case without extra keys.
QJsonObject obj(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// An offer that reads, with `extra` keys over it.
QJsonObject offerJson(const QJsonObject& extra = {}) {
  QJsonObject o{{"id", "o1"},
                {"from_club_id", "club-a"},
                {"rider_id", "r1"},
                {"offered_by", "u9"},
                {"expires_at", "2026-01-10T12:00:00Z"},
                {"created_at", "2026-01-01T12:00:00Z"}};
  // insert() replaces a key that is already there, so `extra` can spoil a good field as well as
  // add one. It cannot take a key away, which is why the missing expiry below uses remove().
  for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
  return o;
}

class TransferRecordsTest : public test::VirtualTimeTest {
 protected:
  // The times end in Z and are read as UTC, so the results do not depend on the machine's time
  // zone.
  void at(const char* iso) { clock.setNow(fromDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate))); }
};

TEST_F(TransferRecordsTest, AnOfferReadsItsDefaultsAndFailsOnWhatIsRequired) {
  const TransferOffer o = TransferOffer::fromMap(offerJson());
  EXPECT_EQ(o.seasons, 1);
  EXPECT_EQ(o.offeredFee, 0);
  EXPECT_EQ(o.status, "pending");
  EXPECT_FALSE(o.toClubId);
  EXPECT_FALSE(o.riderDisplayName);
  // The rider's name and score and the club's tag come from nested objects. The fee loses its
  // fraction, 1200.9 becoming 1200, while the score keeps its own.
  const TransferOffer rich = TransferOffer::fromMap(offerJson(obj(
      R"({"offered_fee":1200.9,"riders":{"display_name":"Tove","zrs":3.6},"from_club":{"name":"Harbour","tag":"HBF"}})")));
  EXPECT_EQ(rich.offeredFee, 1200);
  EXPECT_EQ(rich.riderDisplayName, "Tove");
  EXPECT_EQ(rich.riderZrs, 3.6);
  EXPECT_EQ(rich.fromClubTag, "HBF");

  // Three kinds of failure: a required key that is absent, a date that does not parse, and a value
  // of the wrong type. The last holds for seasons too, although leaving it out is fine.
  QJsonObject noExpiry = offerJson();
  noExpiry.remove("expires_at");
  EXPECT_THROW(TransferOffer::fromMap(noExpiry), RecordFormatError);
  EXPECT_THROW(TransferOffer::fromMap(offerJson(obj(R"({"created_at":"yesterday"})"))), RecordFormatError);
  EXPECT_THROW(TransferOffer::fromMap(offerJson(obj(R"({"seasons":"two"})"))), RecordFormatError);
  EXPECT_THROW(TransferOffer::fromMap(offerJson(obj(R"({"offered_by":7})"))), RecordFormatError);
}

TEST_F(TransferRecordsTest, TheHubReadsLeniently) {
  // An answer that is not an object at all gives an empty hub, not an exception.
  EXPECT_FALSE(TransferHubRecord::fromJson(QJsonArray()).teamId);
  EXPECT_TRUE(TransferHubRecord::fromJson(QJsonValue()).incoming.isEmpty());
  // Bad entries are dropped one by one. Of two contracts the number 5 goes, leaving 1; the roster
  // loses the entry with id 7 and keeps the later name for the repeated r1, leaving Anna alone;
  // at_risk loses id 2, leaving 2, and the one without a status counts as open. An `incoming` that
  // is not a list reads as empty.
  QJsonObject answer = obj(R"({"team_id":"t1","owned_club":"t1","incoming":{"not":"a list"},
      "contracts":[{"id":"c1"}, 5],
      "roster":[{"rider_id":"r1","display_name":"Ann"},{"rider_id":7,"display_name":"X"},{"rider_id":"r1","display_name":"Anna"}],
      "at_risk":[{"rider_id":"r1"},{"rider_id":2},{"rider_id":"r2","status":"wants_out","ambition":"win"}]})");
  answer.insert("outgoing", QJsonArray{offerJson()});
  const TransferHubRecord hub = TransferHubRecord::fromJson(answer);
  EXPECT_TRUE(hub.isClubOwner());
  EXPECT_TRUE(hub.incoming.isEmpty());
  EXPECT_EQ(hub.outgoing.size(), 1);
  EXPECT_EQ(hub.contracts.size(), 1);
  EXPECT_EQ(hub.roster.size(), 1);
  EXPECT_EQ(hub.roster.value("r1"), "Anna");
  ASSERT_EQ(hub.atRisk.size(), 2);
  EXPECT_EQ(hub.atRisk[0].status, "open");
  EXPECT_EQ(hub.atRisk[1].ambition, "win");
  // One offer that does not read fails the whole hub.
  answer.insert("incoming", QJsonArray{obj(R"({"id":"broken"})")});
  EXPECT_THROW(TransferHubRecord::fromJson(answer), RecordFormatError);
  // Ownership means that the team and the owned club are the same: t1 with t1 above is an owner,
  // t1 with t2 is not.
  EXPECT_FALSE((TransferHubRecord{.teamId = QString("t1"), .ownedClub = QString("t2")}).isClubOwner());
}

TEST_F(TransferRecordsTest, LiveTermsFollowTheCounterOnlyWhileCountered) {
  // Fee and length fall back separately: the countered length of 3 applies while the fee stays at
  // the offered 800.
  const TransferOffer countered =
      TransferOffer::fromMap(offerJson(obj(R"({"status":"countered","offered_fee":800,"seasons":1,"counter_seasons":3})")));
  EXPECT_EQ(countered.liveFee(), 800);  // no counter fee: the offered one
  EXPECT_EQ(countered.liveSeasons(), 3);
  // A counter fee on an offer that is not countered is ignored, so 800 stands and not 2,400.
  const TransferOffer pending = TransferOffer::fromMap(offerJson(obj(R"({"offered_fee":800,"counter_fee":2400})")));
  EXPECT_EQ(pending.liveFee(), 800);
  EXPECT_EQ(TransferOffer::fromMap(offerJson(obj(R"({"status":"countered","offered_fee":800,"counter_fee":2400,
      "counter_seasons":3,"from_club":{"name":"Harbour"}})")))
                .acceptSummary(),
            "Harbour pays 2,400 LC · 3 seasons");
  // Without a club name the text says "The club", and a founding offer is described as free.
  EXPECT_EQ(TransferOffer::fromMap(offerJson(obj(R"({"is_founding":true})"))).acceptSummary(),
            "Join The club as a founding rider — free, 1 season");
}

TEST_F(TransferRecordsTest, TimeLeftAndExpiry) {
  const TransferOffer o = TransferOffer::fromMap(offerJson());  // expires 2026-01-10 12:00
  struct Case {
    const char* now;
    const char* label;
  };
  // The expiry instant itself still counts as open, and one second later the offer has expired.
  // Units are rounded down: 59 minutes 59 seconds read as 59m, 23 hours 59 minutes as 23h, and
  // exactly 24 hours as 1d.
  for (const Case& c : {Case{"2026-01-10T12:00:00Z", "0m left"}, Case{"2026-01-10T11:00:01Z", "59m left"},
                        Case{"2026-01-09T12:01:00Z", "23h left"}, Case{"2026-01-09T12:00:00Z", "1d left"},
                        Case{"2026-01-10T12:00:01Z", "Expired"}}) {
    SCOPED_TRACE(c.now);
    at(c.now);
    EXPECT_EQ(o.timeRemainingLabel(), c.label);
  }
  at("2026-01-11T00:00:00Z");
  EXPECT_TRUE(o.isExpired());
  EXPECT_TRUE(o.actionsFor(true, false).isEmpty());
  // The clock is past the expiry here, yet an accepted offer does not count as expired.
  EXPECT_FALSE(TransferOffer::fromMap(offerJson(obj(R"({"status":"accepted"})"))).isExpired());
  EXPECT_TRUE(TransferOffer::fromMap(offerJson(obj(R"({"status":"expired"})"))).isExpired());
}

TEST_F(TransferRecordsTest, WhoMayDoWhat) {
  // Lies between the creation and the expiry, so an empty action list below comes from the status
  // or the side and not from time.
  at("2026-01-02T00:00:00Z");
  using A = OfferAction;
  struct Case {
    const char* extra;
    bool outgoing;
    bool forMe;
    QList<OfferAction> actions;
  };
  // The rider may counter once, and a founding offer not at all. After a counter the turn passes
  // to the club, which may accept, reject or still withdraw, while the rider has nothing to do.
  // Someone on neither side gets no actions.
  const Case cases[] = {
      {R"({})", false, true, {A::accept, A::reject, A::counter}},
      {R"({"counter_count":1})", false, true, {A::accept, A::reject}},
      {R"({"is_founding":true})", false, true, {A::accept, A::reject}},
      {R"({"status":"countered"})", false, true, {}},
      {R"({"status":"countered"})", true, false, {A::accept, A::reject, A::withdraw}},
      {R"({})", true, false, {A::withdraw}},
      {R"({})", false, false, {}},
      {R"({"status":"accepted"})", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(TransferOffer::fromMap(offerJson(obj(c.extra))).actionsFor(c.outgoing, c.forMe), c.actions);
  }
}

TEST_F(TransferRecordsTest, ResultLinesAndPriceBreakdowns) {
  const auto line = [](const char* action, const char* status) {
    return offerResultMessage(QString::fromLatin1(action), status ? QJsonObject{{"status", status}} : QJsonObject());
  };
  EXPECT_EQ(line("accept", "expired"), "This offer has expired");
  EXPECT_EQ(line("accept", "accepted"), "Offer accepted");
  EXPECT_EQ(line("reject", "declined"), "Offer rejected");
  EXPECT_EQ(line("withdraw", "withdrawn"), "Offer withdrawn");
  EXPECT_EQ(line("counter", "countered"), "Counter-offer sent");
  // The line follows the answered status and not just the action: an accept that comes back as
  // pending is not reported as accepted, and an answer without a status gives only "Done".
  EXPECT_EQ(line("accept", "pending"), "Offer updated");
  EXPECT_EQ(line("accept", nullptr), "Done");

  EXPECT_EQ(OfferQuote::fromMap(obj(R"({"kind":"free_agent"})")).priceBreakdown(), "League signing cost for 1 season");
  EXPECT_EQ(OfferQuote::fromMap(obj(R"({"kind":"transfer","fee":1200,"transfer_fee":1000,"release_clause":200})"))
                .priceBreakdown(),
            "Transfer fee 1000 + release clause 200, to the selling club");
  // Missing parts of the price are written as 0, while a rider of the club's own has no breakdown
  // at all.
  EXPECT_EQ(OfferQuote::fromMap(obj(R"({"kind":"transfer"})")).priceBreakdown(),
            "Transfer fee 0 + release clause 0, to the selling club");
  EXPECT_FALSE(OfferQuote::fromMap(obj(R"({"kind":"own_rider"})")).priceBreakdown());
}

TEST(CounterOfferDialogText, ThePriceNoteBySide) {
  TransferOffer freeAgent;
  EXPECT_EQ(CounterOfferDialog::priceNote(freeAgent),
            "A free agent's fee is the league signing cost — it follows the contract length.");
  // The selling club decides the wording: the default offer above has no toClubId and reads as a
  // free agent's, and setting one makes it a transfer with a fixed price.
  TransferOffer transfer;
  transfer.toClubId = QStringLiteral("club-b");
  transfer.offeredFee = 3525;
  EXPECT_EQ(CounterOfferDialog::priceNote(transfer),
            "The price is fixed by the league: 3,525 LC (transfer fee + release clause), whatever the length.");
}

}  // namespace
}  // namespace qor
