/*
 * Sends offers, renewals, invites, messages, notes and forwards through MailComposeApi against an
 * in-memory backend, and checks both ends: the line handed back to the screen, and the arguments
 * or table rows the call left behind. The fixture seeds a club whose members hold different
 * powers, and each test signs in as the user whose powers it needs before it sends. Failures are
 * caught with qor::settle, which turns a thrown error into a value, so that a refusal can be told
 * from a lost answer. Many checks read the latest request, so their place after a send matters.
 */
#include "app/features/mail_compose/mail_compose_api.h"
#include "app/features/renewals/services/renewal_service.h"
#include "tests/app/features/transfers/transfers_fixture.h"
#include "tests/support/fake_backend/fake_compose.h"
#include "tests/support/fake_backend/fake_dm.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_renewals.h"

namespace qor::test {
namespace {

// The transfers league plus what compose needs: two teammates of the owner
// on Harbour Flyers (the captain Ida with "team.message", the rider Noor),
// a rider of the club in the last season of his contract, one whose
// contract ended, and a league admin.
class ComposeApiTest : public TransfersTest {
 protected:
  void SetUp() override {
    TransfersTest::SetUp();
    installFakeRenewals(backend);
    installFakeMail(backend);
    installFakeCompose(backend);
    installFakeDm(backend);
    // The reader is set on the class and not on this fixture, so it would outlive the test;
    // TearDown clears it again.
    RenewalOfferSheet::installOpenOfferReader(&openRenewalOfferExpiry);
    ida = backend.addUser(QStringLiteral("ida@example.com"), QStringLiteral("secret-pw"));
    noor = backend.addUser(QStringLiteral("noor@example.com"), QStringLiteral("secret-pw"));
    admin = backend.addUser(QStringLiteral("admin@example.com"), QStringLiteral("secret-pw"));
    // The riders and contracts already in the league are kept and added to, because the tests
    // still send offers to its free agent. The roster and role tables are replaced as a whole, so
    // they hold only what is listed here.
    QJsonArray riders = backend.table("riders");
    for (const auto& [id, name] : {std::pair{ida, "Ida Holm"}, {noor, "Noor Aziz"}, {admin, "Ada Office"}})
      riders.append(QJsonObject{{"id", id}, {"display_name", name}, {"is_free_agent", false}, {"zrs", 3.0}});
    backend.setTable("riders", riders);
    QJsonArray roster;
    for (const QString& id : {owner, ida, noor})
      roster.append(QJsonObject{
          {"id", QString(QStringLiteral("tr-") + id)}, {"team_id", club}, {"rider_id", id}, {"status", "active"}});
    backend.setTable("team_riders", roster);
    // Ida's role is bound to the club, while the admin's covers the league and so has no scope id.
    // The owner and Noor get no row, which leaves Noor as the plain member in the refusal cases.
    backend.setTable(
        "rider_roles",
        QJsonArray{
            QJsonObject{{"rider_id", ida}, {"role", "captain"}, {"scope_type", "team"}, {"scope_id", club}},
            QJsonObject{{"rider_id", admin}, {"role", "admin"}, {"scope_type", "league"}, {"scope_id", QJsonValue()}}});
    QJsonArray contracts = backend.table("contracts");
    contracts.append(QJsonObject{{"id", "c-noor"},
                                 {"club_id", club},
                                 {"rider_id", noor},
                                 {"seasons_total", 2},
                                 {"seasons_remaining", 1},
                                 {"status", "active"},
                                 {"signing_cost_credits", 500},
                                 {"signed_at", "2025-08-01T10:00:00Z"}});
    // An ended contract for Ida at the same club, so that a lookup by rider and club alone would
    // wrongly find one.
    contracts.append(QJsonObject{{"id", "c-ida-old"},
                                 {"club_id", club},
                                 {"rider_id", ida},
                                 {"seasons_total", 1},
                                 {"seasons_remaining", 0},
                                 {"status", "ended"},
                                 {"signing_cost_credits", 300},
                                 {"signed_at", "2024-08-01T10:00:00Z"}});
    backend.setTable("contracts", contracts);
    backend.setTable("renewal_offers", QJsonArray());
    backend.setTable("mail_items", QJsonArray());
    // Ida's capabilities; the owner's powers come with the club.
    backend.onRpc("fn_my_capabilities", [this](const QJsonObject&, const FakeRequest& request) {
      // The answer depends on who makes the request, not on who was signed in at setup, so a test
      // can change users midway and get the right powers.
      return FakeReply::json(request.userId == ida ? json(R"([{"team_id":"club-hbf","capabilities":["team.message"]}])")
                                                   : QJsonValue(QJsonArray()));
    });
  }
  void TearDown() override {
    // Done before the base teardown, so no reader stays installed while the backend is being taken
    // down.
    RenewalOfferSheet::installOpenOfferReader({});
    TransfersTest::TearDown();
  }

  MailComposeApi& api() { return MailComposeApi::instance(); }
  // Gives the arguments of the newest call to the procedure, which must have been called at least
  // once. A later call hides an earlier one, so read it before sending again.
  QJsonObject lastArgs(const char* procedure) const {
    return rpcRequests(QString::fromLatin1(procedure)).last().json().toObject();
  }
  // The riders who received a mail.
  // Whose inbox holds mail (the senders' own copies in Sent aside).
  QStringList inboxes() const {
    // Holds one entry per mail and not per rider, so a rider who was mailed twice shows up twice.
    // A row without a "sent" value counts as received.
    QStringList out;
    for (const QJsonValue& v : backend.table("mail_items"))
      if (!v.toObject().value("sent").toBool()) out << v.toObject().value("rider_id").toString();
    out.sort();
    return out;
  }
  int sentCopies() const {
    int n = 0;
    for (const QJsonValue& v : backend.table("mail_items")) n += v.toObject().value("sent").toBool();
    return n;
  }
  // Works on its own copy, and brings an expected list into the order that inboxes() returns.
  static QStringList sorted(QStringList ids) {
    ids.sort();
    return ids;
  }

  QString ida, noor, admin;
};

TEST_F(ComposeApiTest, AnOfferIsPricedWithBandsAndSentWithItsTerms) {
  asOwner();
  // Two seasons cost 1600, twice the 800 that a single season costs in the next test.
  const ComposeQuote quote = await(api().quote(rider, 2));
  EXPECT_EQ(quote.kind, "free_agent");
  EXPECT_EQ(quote.fee, 1600);
  EXPECT_EQ(quote.clubBalance, 20000);
  EXPECT_FALSE(quote.blockReason());
  ASSERT_TRUE(quote.bands);
  // The bands follow from the value of 800: salaries run from 0.8 times, 640, to 1.5 times, 1200,
  // and the suggested clause is three times the value, 2400.
  EXPECT_EQ(quote.bands->value, 800);
  EXPECT_EQ(quote.bands->salaryOptions.first(), 640);
  EXPECT_EQ(quote.bands->salaryOptions.last(), 1200);
  EXPECT_EQ(quote.bands->clauseSuggested, 2400);
  EXPECT_EQ(quote.bands->roleBest, ContractRole::climber);

  OfferTerms terms;
  terms.seasons = 2;
  // Each term gets a value of its own, so one that ended up in the wrong parameter or column would
  // be noticed.
  terms.salary = 880;
  terms.role = ContractRole::climber;
  terms.leadership = ContractLeadership::roadCaptain;
  terms.clause = 2400;
  terms.openFor = OfferOpenFor::oneDay;
  EXPECT_EQ(await(api().offer(rider, terms, QStringLiteral("  "), true)).text, "Offer sent");
  const QJsonObject args = lastArgs("make_transfer_offer");
  // No price is sent along with full terms. The backend sets it, and the stored row below shows
  // the 1600 that was quoted.
  EXPECT_TRUE(args.value("p_fee").isNull());
  EXPECT_TRUE(args.value("p_message").isNull());  // a blank letter is no letter
  EXPECT_EQ(args.value("p_role").toString(), "climber");
  EXPECT_EQ(args.value("p_leadership").toString(), "road_captain");
  // The one-day choice travels as a number of hours.
  EXPECT_EQ(args.value("p_expires_hours").toInt(), 24);
  const QJsonObject row = offerRow();
  EXPECT_EQ(row.value("offered_fee").toInt(), 1600);  // the league's price
  EXPECT_EQ(row.value("salary").toInt(), 880);
  EXPECT_EQ(row.value("release_clause").toInt(), 2400);
  EXPECT_TRUE(await(api().offerStands(rider)));
}

TEST_F(ComposeApiTest, AnOfferWithoutTermsGoesThroughTheTransferServiceAtTheLeaguePrice) {
  asOwner();
  OfferTerms terms;
  terms.seasons = 1;
  terms.salary = 999;  // not sent without full terms
  EXPECT_EQ(await(api().offer(rider, terms, QStringLiteral(" Join us "), false)).text, "Offer sent");
  const QJsonObject args = lastArgs("make_transfer_offer");
  // QJsonObject lists its keys in sorted order, so this compares the full set: neither the salary
  // of 999 nor any other contract term may slip in.
  EXPECT_EQ(args.keys(), (QStringList{"p_fee", "p_message", "p_rider", "p_seasons"}));
  EXPECT_EQ(args.value("p_message").toString(), "Join us");
  EXPECT_EQ(offerRow().value("offered_fee").toInt(), 800);
}

// The answer of a committed offer is lost: the send fails, but as an
// unknown outcome, and the re-read finds the offer, so the screen need not
// call it "Not sent" (nor send a second one). A refusal is no unknown outcome.
TEST_F(ComposeApiTest, ALostAnswerIsAnUnknownOutcomeThatTheOfferListSettles) {
  asOwner();
  // The backend carries out the call and only its answer is lost, once. That is why a row exists
  // below although the send failed.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/make_transfer_offer"), 1);
  Settled<ComposeSent> lost = await(qor::settle(api().offer(rider, OfferTerms(), QString(), false)));
  ASSERT_TRUE(lost.failure);
  EXPECT_TRUE(MailComposeApi::sendOutcomeUnknown(lost.failure));
  // One row here and still one after the second try: the offer was stored, and the refused attempt
  // added none.
  EXPECT_EQ(backend.table("transfer_offers").size(), 1);
  EXPECT_TRUE(await(api().offerStands(rider)));

  // The drop is used up by now, so this answer does arrive. It is a plain refusal, which must not
  // count as an unknown outcome.
  Settled<ComposeSent> refused = await(qor::settle(api().offer(rider, OfferTerms(), QString(), false)));
  ASSERT_TRUE(refused.failure);
  EXPECT_FALSE(MailComposeApi::sendOutcomeUnknown(refused.failure));
  EXPECT_EQ(backend.table("transfer_offers").size(), 1);
  EXPECT_FALSE(await(api().offerStands(QStringLiteral("someone-else"))));

  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_make_renewal_offer"), 1);
  // Checked before the send, so that the true at the end can only come from the renewal whose
  // answer was lost.
  EXPECT_FALSE(await(api().renewalStands(QStringLiteral("c-noor"))));
  Settled<ComposeSent> renewal =
      await(qor::settle(api().renewal(QStringLiteral("c-noor"), OfferTerms(), QString(), false)));
  ASSERT_TRUE(renewal.failure);
  EXPECT_TRUE(MailComposeApi::sendOutcomeUnknown(renewal.failure));
  EXPECT_TRUE(await(api().renewalStands(QStringLiteral("c-noor"))));
}

TEST_F(ComposeApiTest, ARenewalFindsTheActiveContractAndSendsItsTerms) {
  asOwner();
  EXPECT_EQ(await(api().contractFor(noor)), QStringLiteral("c-noor"));
  EXPECT_EQ(await(api().contractFor(ida)), std::nullopt);  // only an ended contract
  // The free agent has no contract with the club at all, which must give the same empty answer as
  // Ida's ended one.
  EXPECT_EQ(await(api().contractFor(rider)), std::nullopt);
  OfferTerms terms;
  terms.seasons = 3;
  terms.salary = 450;
  terms.openFor = OfferOpenFor::window;
  EXPECT_EQ(await(api().renewal(QStringLiteral("c-noor"), terms, QStringLiteral("Stay!"), true)).text,
            "Renewal offer sent");
  const QJsonObject args = lastArgs("fn_make_renewal_offer");
  EXPECT_EQ(args.value("p_seasons").toInt(), 3);
  EXPECT_EQ(args.value("p_salary").toInt(), 450);
  // A role left open is sent as an explicit null, whereas the expiry below is left out altogether.
  // The two are not the same in the request.
  EXPECT_TRUE(args.contains("p_role") && args.value("p_role").isNull());
  EXPECT_FALSE(args.contains("p_expires_hours"));  // a renewal has no open-for choice
  const QJsonObject row = backend.table("renewal_offers").first().toObject();
  EXPECT_EQ(row.value("salary").toInt(), 450);
  EXPECT_EQ(row.value("message").toString(), "Stay!");
}

// Each send as a user without the power (refused by the backend, nothing
// delivered) and as one with it (the line, and who got the mail).
TEST_F(ComposeApiTest, SendsGoOutOnlyWithTheSendersPowers) {
  addFakeMail(backend, fakeMailRow(ida, "race_results:r1", "result", "2026-12-01T10:00:00Z"));
  const QString owners = "owner@example.com", captain = "ida@example.com", plain = "noor@example.com",
                office = "admin@example.com";
  const QString solo = "rider@example.com";
  using Send = std::function<QCoro::Task<ComposeSent>()>;
  // Each case holds a function and not a started task, because the same send runs twice, first as
  // the user who is refused and then as the one who is allowed. A QCoro task starts when it is
  // created, so a stored one would have gone out before either sign-in.
  const struct {
    const char* name;
    QString deniedAs, allowedAs;
    Send send;
    QString line;
    QStringList receivers;
  } cases[] = {
      {"invite", plain, owners, [&] { return api().invite(club, rider, QStringLiteral(" ")); }, "Invite sent", {rider}},
      {"team message",
       plain,
       captain,
       [&] { return api().teamMessage(club, QStringLiteral("team"), QStringLiteral(" Ride on ")); },
       "Sent to 2 people",
       {owner, noor}},
      {"staff message",
       plain,
       captain,
       [&] { return api().teamMessage(club, QStringLiteral("staff"), QStringLiteral("Staff only")); },
       "Sent to 0 people",
       {}},
      {"call-up",
       captain,
       owners,
       [&] {
         // No list of receivers means the whole roster apart from the sender, here Ida and Noor.
         // The training note below names Noor alone.
         return api().staffNote(club, std::nullopt, QStringLiteral("callup"), QStringLiteral("You start Sunday"));
       },
       "Sent to 2 people",
       {ida, noor}},
      {"training note",
       plain,
       owners,
       [&] { return api().staffNote(club, QStringList{noor}, QStringLiteral("training"), QStringLiteral("Zone 2")); },
       "Sent to 1 person",
       {noor}},
      {"league office",
       owners,
       office,
       [&] {
         return api().leagueOffice(QStringLiteral("owners"), std::nullopt, QStringLiteral(" News "),
                                   QStringLiteral("Body"));
       },
       "Sent to 1 person",
       {owner}},
      {"forward",
       solo,
       captain,
       [&] {
         // The mail being forwarded is the one seeded into Ida's inbox on each pass. The user who
         // is refused has no such mail and is not on the club's roster.
         return api().forward(QStringLiteral("race_results:r1"), QStringList{noor, owner}, QString());
       },
       "Forwarded to 2 teammates",
       {noor, owner}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with only Ida's seeded mail, so deliveries from the case before cannot
    // count towards this one.
    backend.setTable("mail_items", QJsonArray());
    addFakeMail(backend, fakeMailRow(ida, "race_results:r1", "result", "2026-12-01T10:00:00Z"));
    signInAs(c.deniedAs);
    Settled<ComposeSent> denied = await(qor::settle(c.send()));
    EXPECT_TRUE(denied.failure);
    // The backend gave a clear no, so the screen may say that nothing was sent.
    EXPECT_FALSE(MailComposeApi::sendOutcomeUnknown(denied.failure));
    // The seeded mail must be all that is left, which shows that the refusal came before anything
    // was delivered.
    EXPECT_EQ(inboxes(), QStringList{ida});
    EXPECT_EQ(sentCopies(), 0);
    signInAs(c.allowedAs);
    EXPECT_EQ(await(c.send()).text, c.line);
    EXPECT_EQ(sentCopies(), c.receivers.isEmpty() ? 0 : 1) << "the sender keeps one copy of what reached someone";
    // The seeded mail is added to the expected receivers. For the call-up Ida is a receiver too,
    // so she appears twice, once for each mail.
    QStringList got = c.receivers;
    got << ida;
    EXPECT_EQ(inboxes(), sorted(got));
  }
  // Texts go trimmed; a blank letter is none.
  EXPECT_TRUE(lastArgs("fn_team_invite_rider").value("p_message").isNull());
  EXPECT_EQ(lastArgs("fn_team_invite_rider").value("p_lift_block"), false);
  // The table sends two team messages, and the newest is the staff one, so its text is expected
  // here and not "Ride on".
  EXPECT_EQ(lastArgs("fn_send_team_message").value("p_text").toString(), "Staff only");
  EXPECT_EQ(lastArgs("fn_send_team_message").value("p_discord"), true);
  EXPECT_EQ(lastArgs("fn_league_office_send").value("p_subject").toString(), "News");
  EXPECT_TRUE(lastArgs("fn_send_staff_note").value("p_stage").isNull());
  EXPECT_TRUE(lastArgs("fn_mail_forward").value("p_note").isNull());
}

TEST_F(ComposeApiTest, AnswersAreReadForTheirCountsAndABlockedInviteIsNotSent) {
  asOwner();
  backend.setRpcResult("fn_send_team_message", json(R"({"sent":1,"posted":true})"));
  EXPECT_EQ(await(api().teamMessage(club, "team", "Hello")).text,
            "Sent to 1 person \u00b7 posted on the team's Discord");
  // This answer holds no count, so the line falls back on the number of riders asked for, three.
  backend.setRpcResult("fn_mail_forward", json(R"([{}])"));
  EXPECT_EQ(await(api().forward("k", {"a", "b", "c"}, "n")).text, "Forwarded to 3 teammates");
  backend.setRpcResult("fn_send_staff_note", json(R"("done")"));  // committed, odd shape: not a failure
  EXPECT_EQ(await(api().staffNote(club, std::nullopt, "callup", "Go")).text, "Sent to 0 people");
  // The owner does have the power to invite, so the failure below comes from the block. As no
  // invite row may appear, the block has to be respected before anything is stored.
  backend.setTable("team_invite_blocks", QJsonArray{QJsonObject{{"rider_id", rider}, {"team_id", club}}});
  Settled<ComposeSent> blocked = await(qor::settle(api().invite(club, rider, "Hi")));
  ASSERT_TRUE(blocked.failure);
  EXPECT_TRUE(backend.table("team_invites").isEmpty());
}

TEST_F(ComposeApiTest, AMessageOpensOneConversationAndSendsOnlyAText) {
  asOwner();
  // A blank text still opens the conversation and returns its id, but stores no message, although
  // the line reads the same as for a real one.
  const ComposeSent blank = await(api().message(rider, "   "));
  ASSERT_TRUE(blank.conversationId);
  EXPECT_EQ(blank.text, "Message sent");
  EXPECT_TRUE(backend.table("messages").isEmpty());
  const ComposeSent sent = await(api().message(rider, " See you "));
  EXPECT_EQ(sent.conversationId, blank.conversationId);  // the same conversation, not a second one
  // Exactly one message after two calls: the blank one left nothing behind, and the second was
  // stored trimmed in the conversation that the first had opened.
  ASSERT_EQ(backend.table("messages").size(), 1);
  EXPECT_EQ(backend.table("messages").first()["body"].toString(), "See you");
  EXPECT_EQ(backend.table("messages").first()["conversation_id"].toString(), *sent.conversationId);
}

}  // namespace
}  // namespace qor::test
