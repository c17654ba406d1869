/*
 * Checks the links that open the mail composer: how they are written and read back, and which of
 * reply, resend, forward and team reply a mail allows for a given viewer. Most route tests build a
 * mail from JSON facts, ask for a route and parse it with ComposeLink::fromUri, so writer and
 * reader are tested against each other. The decision functions, such as replyTarget and canResend,
 * are checked apart from the routes. Sent mail is tried with several of them and allows nothing.
 */
#include "app/features/mail/models/mail_reply_routes.h"
#include "app/features/mail_compose/mail_compose_api.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QJsonObject facts(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The fixed case key is what the route tests expect to find in the links. The kind tag is not
// derived from the facts; a test that depends on it sets it by hand.
MailItem mailWith(const char* json, MailSender sender = {}) {
  MailItem m;
  m.caseKey = QStringLiteral("transfer_offers:o1");
  m.facts = facts(json);
  m.sender = std::move(sender);
  return m;
}

MailSender rider(const char* id, const char* name) {
  MailSender s;
  s.kind = MailSenderKind::rider;
  s.id = QString::fromLatin1(id);
  s.name = QString::fromLatin1(name);
  return s;
}

// The query items of a link, in the order written.
QList<std::pair<QString, QString>> itemsOf(const QString& link) {
  // Full decoding turns percent escapes back into plain characters, so values can be compared as
  // they were typed.
  return QUrlQuery(QUrl(link)).queryItems(QUrl::FullyDecoded);
}

TEST(ComposeLinkTest, WritesOnlyWhatItHoldsInItsOrderAndReadsItBack) {
  EXPECT_EQ(mailComposeRoute(), "/mail/new?t=" + composeTemplateCode(ComposeTemplate::message));
  ComposeLinkArgs reply;
  reply.to = {"r1"};
  // The characters &, = and ? would split or cut the query if they were written unescaped.
  reply.toName = QStringLiteral("Ann & Bo=Co?");
  reply.caseKey = QStringLiteral("mail_items:7");
  const QString link = mailComposeRoute(reply);
  using Items = QList<std::pair<QString, QString>>;
  // Comparing lists checks the order of the items as well as their values.
  EXPECT_EQ(itemsOf(link), (Items{{"t", composeTemplateCode(ComposeTemplate::message)},
                                  {"to", "r1"},
                                  {"name", "Ann & Bo=Co?"},
                                  {"case", "mail_items:7"}}));
  ComposeLinkArgs empty;
  // A null name is left out of the link, which leaves the template as the single item.
  empty.toName = QString();
  EXPECT_EQ(itemsOf(mailComposeRoute(empty)).size(), 1);

  const ComposeLink read = ComposeLink::fromUri(link);
  EXPECT_EQ(read.to, QStringList{"r1"});
  EXPECT_EQ(read.toName, QString("Ann & Bo=Co?"));
  EXPECT_EQ(read.caseKey, QString("mail_items:7"));
  // Empty pieces between commas are dropped, so "a,,b," gives two recipients.
  EXPECT_EQ(ComposeLink::fromUri("/mail/new?t=&to=a,,b,").to, (QStringList{"a", "b"}));
  // An empty or unknown template code falls back to a plain message instead of failing.
  EXPECT_EQ(ComposeLink::fromUri("/mail/new?t=&to=a").composeTemplate, ComposeTemplate::message);
  EXPECT_EQ(ComposeLink::fromUri("/mail/new?t=nonsense").composeTemplate, ComposeTemplate::message);
  const ComposeLink staff = ComposeLink::fromUri("/mail/new?t=" + composeTemplateCode(ComposeTemplate::teamMessage) +
                                                 "&audience=staff&offer=o9&draft=d1");
  EXPECT_EQ(staff.composeTemplate, ComposeTemplate::teamMessage);
  EXPECT_EQ(staff.audience, QString("staff"));
  EXPECT_EQ(staff.draftId, QString("d1"));
}

TEST(ReplyRoutesTest, TheReplyGoesToThePersonBehindTheMail) {
  // One offer names two people, the rider tomas and the offering mara. The reply goes to whichever
  // of them is not reading.
  const char* offer = R"({"kind":"transfer_offer","rider_id":"tomas","rider_name":"Tomas","offered_by":"mara",
                          "offered_by_name":"Mara"})";
  // A missing rider name becomes "Rider". Mail without facts falls back to its sender, if that is
  // a rider. When the person found is the viewer, as with one's own application or message, there
  // is no target.
  struct Case {
    const char* what;
    MailItem mail;
    const char* me;
    std::optional<ReplyTarget> target;
  } cases[] = {
      {"an offer read by the rider replies to who offered", mailWith(offer), "tomas", ReplyTarget{"mara", "Mara"}},
      {"an offer read by the club replies to the rider", mailWith(offer), "mara", ReplyTarget{"tomas", "Tomas"}},
      {"no rider name", mailWith(R"({"kind":"renewal","rider_id":"tomas"})"), "mara", ReplyTarget{"tomas", "Rider"}},
      {"an application to its rider", mailWith(R"({"kind":"application","rider_id":"ines","rider_name":"Ines"})"),
       "mara", ReplyTarget{"ines", "Ines"}},
      {"my own application", mailWith(R"({"kind":"application","rider_id":"ines"})"), "ines", std::nullopt},
      {"the league office", mailWith(R"({"kind":"season_report"})"), "mara", std::nullopt},
      {"a rider's message", mailWith("{}", rider("ben", "Ben")), "mara", ReplyTarget{"ben", "Ben"}},
      {"my own message", mailWith("{}", rider("mara", "Mara")), "mara", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(replyTarget(c.mail, c.me), c.target);
  }
  MailItem sent = mailWith(offer);
  // The same offer gave tomas a target above; being sent is enough to take it away.
  sent.sent = true;
  EXPECT_EQ(replyTarget(sent, "tomas"), std::nullopt);
  const ComposeLink reply = ComposeLink::fromUri(replyRoute(mailWith(offer), "tomas"));
  EXPECT_EQ(reply.composeTemplate, ComposeTemplate::message);
  EXPECT_EQ(reply.to, QStringList{"mara"});
  EXPECT_EQ(reply.toName, QString("Mara"));
  EXPECT_EQ(reply.caseKey, QString("transfer_offers:o1"));
}

TEST(ReplyRoutesTest, AnOfferTheViewerMadeCanBeMadeAgainOnceItEnded) {
  // The viewer counts as the maker when they are not the rider in the facts, so the same withdrawn
  // offer gives true for mara and false for tomas. An accepted offer, a rejected founding offer
  // and a declined renewal all give false.
  struct Case {
    const char* facts;
    const char* me;
    bool resend;
  } cases[] = {
      {R"({"kind":"transfer_offer","rider_id":"tomas","status":"withdrawn"})", "mara", true},
      {R"({"kind":"transfer_offer","rider_id":"tomas","status":"expired"})", "mara", true},
      {R"({"kind":"transfer_offer","rider_id":"tomas","status":"withdrawn"})", "tomas", false},  // the rider's copy
      {R"({"kind":"transfer_offer","rider_id":"tomas","status":"rejected","is_founding":true})", "mara", false},
      {R"({"kind":"transfer_offer","rider_id":"tomas","status":"accepted"})", "mara", false},
      {R"({"kind":"renewal","rider_id":"tomas","status":"declined"})", "mara", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facts);
    EXPECT_EQ(canResend(mailWith(c.facts), c.me), c.resend);
  }
  const ComposeLink again = ComposeLink::fromUri(
      resendRoute(mailWith(R"({"kind":"transfer_offer","rider_id":"tomas","rider_name":"Tomas","offer_id":42})")));
  // Resending opens a contract offer, not a message, addressed to the rider of the old offer.
  EXPECT_EQ(again.composeTemplate, ComposeTemplate::contractOffer);
  EXPECT_EQ(again.to, QStringList{"tomas"});
  EXPECT_EQ(again.toName, QString("Tomas"));
  EXPECT_EQ(again.caseKey, QString("transfer_offers:o1"));
  // The numeric offer id is written as text, and the link can be built even when the facts hold no
  // rider.
  EXPECT_TRUE(QUrlQuery(QUrl(resendRoute(mailWith(R"({"offer_id":42})")))).queryItemValue("offer") ==
              QStringLiteral("42"));
}

TEST(ReplyRoutesTest, ForwardsAndTeamRepliesLeaveOutContractsAndTheUsersOwnMail) {
  MailItem league;
  league.caseKey = QStringLiteral("announcements:1");
  league.category = QStringLiteral("league");
  EXPECT_TRUE(canForward(league));
  EXPECT_EQ(ComposeLink::fromUri(forwardRoute(league)).composeTemplate, ComposeTemplate::forward);
  EXPECT_EQ(ComposeLink::fromUri(forwardRoute(league)).caseKey, QString("announcements:1"));
  MailItem contract = mailWith(R"({"kind":"transfer_offer"})");
  // The tag has to be set here, since the facts alone leave it at its default.
  contract.kindTag = MailKindTag::offer;
  EXPECT_FALSE(canForward(contract));

  MailItem team;
  team.kindTag = MailKindTag::teamMessage;
  // With no audience in the facts, the subject decides: this one means staff, and "Race night"
  // below means team. When the second argument is false there is no audience at all.
  team.subject = QStringLiteral("Staff message from Mara");
  EXPECT_EQ(replyTeamAudience(team, true), QString("staff"));
  EXPECT_EQ(replyTeamAudience(team, false), std::nullopt);
  team.subject = QStringLiteral("Race night");
  EXPECT_EQ(replyTeamAudience(team, true), QString("team"));
  // An audience in the facts wins over the subject, which still reads "Race night".
  team.facts = facts(R"({"audience":"staff"})");
  EXPECT_EQ(replyTeamAudience(team, true), QString("staff"));
  const ComposeLink teamReply = ComposeLink::fromUri(replyTeamRoute("staff"));
  EXPECT_EQ(teamReply.composeTemplate, ComposeTemplate::teamMessage);
  EXPECT_EQ(teamReply.audience, QString("staff"));

  // Both mails gave a positive answer above, so the sent flag alone accounts for the refusals
  // below.
  team.sent = league.sent = true;
  EXPECT_EQ(replyTeamAudience(team, true), std::nullopt);
  EXPECT_FALSE(canForward(league));
  // For this sent mail the combined result equals a default-built one, so it offers no links.
  EXPECT_EQ(mailComposeLinks(team, "mara", true), MailComposeLinks());
}

}  // namespace
}  // namespace qor::test
