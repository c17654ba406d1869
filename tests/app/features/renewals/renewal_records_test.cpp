/*
 * Tests a renewal offer's way from a raw JSON row to a typed record, to the texts shown for it, to
 * the answer a user sends back. The first tests call the parsing and text functions directly on
 * hand-made rows. The RenewalServiceTest cases run the service against the fake backend, where the
 * reply of a procedure is set before the call that needs it. The last test puts RenewalActions on
 * top of that service and follows one answer through a refusal, an ID claim and a second call.
 */
#include "app/features/renewals/models/renewal_offer.h"
#include "app/features/renewals/services/renewal_actions.h"
#include "app/features/renewals/services/renewal_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "lib/base/unhandled.h"
#include "lib/base/log.h"
#include "tests/app/features/renewals/renewals_fixture.h"

#include <QScopeGuard>

namespace qor {
namespace {

// Builds a fresh row on each call, with the fixture's defaults of 2 seasons and pending, so a
// field spoiled in one case does not leak into the next.
QJsonObject row() {
  return test::RenewalsTest::offerRow("o-1", "r-1");
}

TEST(RenewalOfferTest, StatusReadsItsFourWordsAndEverythingElseAsPending) {
  const std::vector<std::pair<QJsonValue, RenewalOfferStatus>> cases = {
      {"accepted", RenewalOfferStatus::accepted}, {"declined", RenewalOfferStatus::declined},
      {"expired", RenewalOfferStatus::expired},   {"withdrawn", RenewalOfferStatus::withdrawn},
      {"countered", RenewalOfferStatus::pending}, {QJsonValue(), RenewalOfferStatus::pending},
      {QJsonValue(QJsonValue::Undefined), RenewalOfferStatus::pending}, {7, RenewalOfferStatus::pending}};
  for (const auto& [status, expected] : cases) {
    QJsonObject r = row();
    // Undefined stands for a row without the key, while QJsonValue() is an explicit null. Both
    // must read as pending, as the unknown word "countered" and the number 7 do.
    if (status.isUndefined())
      r.remove("status");
    else
      r.insert("status", status);
    // Null and absent both print as empty text here, so a failure with a blank message is one of
    // those two cases.
    EXPECT_EQ(RenewalOffer::fromRow(r).status, expected) << status.toVariant().toString().toStdString();
  }
}

TEST(RenewalOfferTest, RequiredFieldsFailTheRead) {
  for (const char* key : {"id", "contract_id", "club_id", "rider_id", "seasons", "signing_cost_proposed", "expires_at",
                          "created_at"}) {
    // One key is removed at a time from a complete row, so a key that is wrongly tolerated fails
    // under its own name.
    QJsonObject r = row();
    r.remove(key);
    EXPECT_ANY_THROW(RenewalOffer::fromRow(r)) << key;
  }
  // Being present is not enough for expires_at: text that is no date throws as well.
  QJsonObject bad = row();
  bad.insert("expires_at", "next week");
  EXPECT_ANY_THROW(RenewalOffer::fromRow(bad));
  // 2.9 seasons reads as 2, so the fraction is dropped and not rounded. The same kind of bad date
  // that throws in expires_at only leaves the optional respondedAt empty.
  QJsonObject fraction = row();
  fraction.insert("seasons", 2.9);
  fraction.insert("responded_at", "soon");
  const RenewalOffer offer = RenewalOffer::fromRow(fraction);
  EXPECT_EQ(offer.seasons, 2);
  EXPECT_FALSE(offer.respondedAt.has_value());
}

TEST(RenewalOfferTest, LinesCountSeasonsAndWholeDaysLeft) {
  RenewalOffer one = RenewalOffer::fromRow(row());
  one.seasons = 1;
  EXPECT_EQ(renewalOfferedLine(one), "Renewal offered · 1 more season");
  EXPECT_EQ(renewalSeasonsText(1), "1 season");
  one.seasons = 2;
  EXPECT_EQ(renewalOfferedLine(one), "Renewal offered · 2 more seasons");
  EXPECT_EQ(renewalSeasonsText(2), "2 seasons");
  // The current time is passed in, so the results do not hang on the clock. Days are cut to whole
  // ones: 36 hours is 1.5 days and gives 1, 74 hours is just over 3 and gives 3. 20 hours gives 0
  // days, which reads "expires soon", and so does a time already past.
  const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
  EXPECT_EQ(renewalExpiryText(now.addSecs(36 * 3600), now), "expires in 1 day");
  EXPECT_EQ(renewalExpiryText(now.addSecs(74 * 3600), now), "expires in 3 days");
  EXPECT_EQ(renewalExpiryText(now.addSecs(20 * 3600), now), "expires soon");
  EXPECT_EQ(renewalExpiryText(now.addSecs(-3600), now), "expires soon");
}

TEST(RenewalActionsTest, AnAcceptSignsOnlyWhenTheAnswerSaysAccepted) {
  struct Case {
    QString action;
    QJsonObject answer;
    bool signedNow;
    QString line;
  };
  // An empty answer means the action went through, so accept with {} is signed. When accept comes
  // back with a status, the status decides: "expired" is not signed and gets its own line, and
  // "pending" gets the general "no longer open". Other actions are not signed, and an unknown one
  // such as "counter" falls back to "Offer " plus its word.
  const std::vector<Case> cases = {
      {"accept", {}, true, "Renewal accepted"},
      {"accept", {{"status", "accepted"}}, true, "Renewal accepted"},
      {"accept", {{"status", "expired"}}, false, "This renewal offer has expired"},
      {"accept", {{"status", "withdrawn"}}, false, "This renewal offer was withdrawn"},
      {"accept", {{"status", "declined"}}, false, "This renewal offer was declined"},
      {"accept", {{"status", "pending"}}, false, "This renewal offer is no longer open"},
      {"decline", {{"status", "declined"}}, false, "Renewal declined"},
      {"withdraw", {}, false, "Renewal withdrawn"},
      {"counter", {}, false, "Offer counter"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenewalActions::isSigned(c.action, c.answer), c.signedNow) << c.line.toStdString();
    EXPECT_EQ(RenewalActions::resultMessage(c.action, c.answer), c.line);
  }
}

class RenewalServiceTest : public test::RenewalsTest {};

TEST_F(RenewalServiceTest, OneBadOfferFailsTheWholeListAndIsLogged) {
  const QString me = signIn();
  // The broken row sits beside a sound one, so a read that merely skipped it would return o-1
  // instead of throwing.
  QJsonObject broken = offerRow("o-2", me);
  broken.remove("contract_id");
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me), broken});
  // Capturing starts before the call, since the line looked for is written while the read fails.
  LogCapture log;
  SupabaseRenewalService service;
  EXPECT_ANY_THROW(await(service.pendingForRider(me)));
  EXPECT_TRUE(log.contains(u"pendingForRider failed: ")) << log.lines().join('\n').toStdString();
}

TEST_F(RenewalServiceTest, QuotesTruncateAndOffersAreSentWithTheirMessage) {
  signIn();
  // A fractional cost is cut to whole credits: 1234.9 comes back as 1234.
  backend.setRpcResult("quote_renewal_offer", QJsonObject{{"cost", 1234.9}});
  backend.setRpcResult("fn_make_renewal_offer", "offer-9");
  SupabaseRenewalService service;
  EXPECT_EQ(await(service.renewalCost("c-1", 3)), 1234);
  EXPECT_EQ(lastSent("quote_renewal_offer"), (QJsonObject{{"p_contract", "c-1"}, {"p_seasons", 3}}));
  // A missing message is sent as an explicit null under p_message, not left out of the arguments.
  EXPECT_EQ(await(service.makeOffer("c-1", std::nullopt, 2)), "offer-9");
  EXPECT_EQ(lastSent("fn_make_renewal_offer"),
            (QJsonObject{{"p_contract", "c-1"}, {"p_seasons", 2}, {"p_message", QJsonValue()}}));
}

TEST_F(RenewalServiceTest, ACommittedAnswerOfAnotherShapeIsReadAsEmptyAndMarksTheTeamStale) {
  signIn();
  // The reply is a bare string where an object is expected. It must not turn into an error,
  // because the backend has already acted on the answer.
  backend.setRpcResult("fn_respond_to_renewal_offer", "done");
  int pings = 0;
  QObject::connect(&cache.changes(), &Notifier::changed, [&] { ++pings; });
  SupabaseRenewalService service;
  EXPECT_EQ(await(service.respond("accept", "o-1")), QJsonObject());
  EXPECT_GT(pings, 0);
  // The answer counts as signed: the call went through.
  EXPECT_TRUE(RenewalActions::isSigned("accept", QJsonObject()));
}

// Makes the end of a detached task visible to a polling test: out stays empty until the task is
// done, which is distinct from a result of false. The task is taken by value, so it lives in the
// coroutine's frame across the await. What out points to must outlive the coroutine.
QCoro::Task<> store(QCoro::Task<bool> task, std::optional<bool>* out) {
  *out = co_await std::move(task);
}

// Takes the place of the ID dialog and answers at once, so no window has to be operated.
QCoro::Task<std::optional<qint64>> pickZwiftId(QWidget*) {
  co_return 5530291;
}

TEST_F(RenewalServiceTest, AMissingZwiftIdIsAskedForAndTheSameAnswerSentAgain) {
  signIn();
  int answers = 0;
  // The first call is refused for want of a Zwift ID and the second is accepted. The argument
  // check runs on both, so the repeated answer must equal the first.
  backend.onRpc("fn_respond_to_renewal_offer", [&](const QJsonObject& args, const test::FakeRequest&) {
    EXPECT_EQ(args, (QJsonObject{{"p_offer", "o-1"}, {"p_action", "accept"}}));
    if (++answers == 1) return test::FakeReply::restError(400, "P0001", "Add your Zwift ID first");
    return test::FakeReply::json(QJsonObject{{"status", "accepted"}});
  });
  backend.setRpcResult("fn_claim_my_zwift_id", QJsonObject{{"result", "claimed"}});
  zwiftIdDialog() = &pickZwiftId;
  // The hook outlives this test, and a failing ASSERT returns early; the guard clears it on that
  // path too.
  const auto unset = qScopeGuard([] { zwiftIdDialog() = nullptr; });
  auto* page = place(new QWidget);
  SupabaseRenewalService service;
  RenewalActions actions(service);
  bool signedHere = false;
  std::optional<bool> took;
  std::function<void()> onSigned = [&] { signedHere = true; };
  startDetached(store(actions.respond(page, "accept", "o-1", onSigned), &took));
  ASSERT_TRUE(waitFor([&] { return took.has_value(); }));
  EXPECT_EQ(took, true);
  EXPECT_TRUE(signedHere);
  // Two answers and one claim: refused, claimed, then accepted. More would mean that the retry
  // repeats itself.
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(calls("fn_claim_my_zwift_id"), 1);
}

}  // namespace
}  // namespace qor
