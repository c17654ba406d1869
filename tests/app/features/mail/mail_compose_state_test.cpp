/*
 * Tests the state behind the compose page without any widget: which price answer counts, how the
 * powers change or hold a template, when the prefilled letter stops following the recipients, and
 * which rule blocks a send. started() builds a state from a link and a given set of powers, and
 * the stub answers its price requests after delays on the virtual clock. A test moves time with
 * advance(), which also delivers the events that have come due.
 */
#include "app/features/mail/controllers/mail_compose_state.h"
#include "lib/base/error.h"
#include "tests/app/features/mail/compose_test_stubs.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <map>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Answers a price after the delay set for its contract length, or fails
// then when the length is listed as failing.
class TimedComposeApi : public ComposeApiStub {
 public:
  // Keyed by the number of seasons; a length without an entry answers after 100 ms.
  std::map<int, milliseconds> delays;
  QSet<int> failing;
  // Counts requests when they are made, so overtaken and failing ones are in it too.
  int asked = 0;

  // Wait and failure are both looked up before the suspension, so changing the tables later leaves
  // requests already on their way as they were. The fee is 100 a season, so a fee of 300 shows
  // that the answer for three seasons was applied.
  QCoro::Task<ComposeQuote> quote(QString, int seasons) override {
    ++asked;
    const milliseconds wait = delays.count(seasons) ? delays[seasons] : milliseconds(100);
    const bool fails = failing.contains(seasons);
    co_await delay(wait);
    if (fails) throw std::runtime_error("price lookup failed");
    ComposeQuote q;
    q.kind = QStringLiteral("free_agent");
    q.fee = seasons * 100;
    q.clubBalance = 10000;
    q.windowOpen = true;
    co_return q;
  }
};

using NoDirectory = RecipientsStub;

Recipient rider(const char* id, const char* name) {
  Recipient r;
  r.id = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  return r;
}

class MailComposeStateTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    MailComposeApi::setInstanceForTesting(&api);
    RecipientDirectory::setInstanceForTesting(&directory);
    directory.riders = {rider("r-jo", "Jo Berg Sand")};
  }
  void TearDown() override {
    // Every price still on its way answers, so no request outlives the test.
    clock.advance(std::chrono::hours(2));
    pumpEvents();
    MailComposeApi::setInstanceForTesting(nullptr);
    RecipientDirectory::setInstanceForTesting(nullptr);
  }
  // Runs the start as far as it gets without time passing. The powers are there on return, but a
  // price asked for is still on its way, so a test that needs the price must call advance() first.
  std::unique_ptr<MailComposeState> started(const QString& link, ComposerPowers powers = composeManagerPowers()) {
    auto state = std::make_unique<MailComposeState>(ComposeLink::fromUri(link), nullptr,
                                                    [powers]() -> QCoro::Task<ComposerPowers> { co_return powers; });
    QCoro::Task<> starting = state->start();
    Q_UNUSED(starting);
    pumpEvents();
    return state;
  }
  void advance(int ms) {
    clock.advance(milliseconds(ms));
    pumpEvents();
  }
  TimedComposeApi api;
  NoDirectory directory;
};

const QString kOfferLink = QStringLiteral("/mail/new?t=offer&to=r-jo&name=Jo");

TEST_F(MailComposeStateTest, OnlyTheNewestPriceRequestApplies) {
  // A slow request for two seasons is overtaken by one for three: its late
  // failure must neither end "quoting" nor show an error.
  api.delays = {{2, milliseconds(300)}, {3, milliseconds(600)}};
  api.failing = {2};
  auto state = started(mailComposeRoute({ComposeTemplate::contractOffer, {QStringLiteral("r-jo")}}));
  ASSERT_TRUE(state->quoting());
  state->setTerms(state->draft().terms.copyWith({.seasons = 3}));
  // At 350 ms the failure for two seasons has arrived (due at 300) and the answer for three has
  // not (due at 600), so the state must still be waiting and show no error.
  advance(350);
  EXPECT_TRUE(state->quoting());
  EXPECT_FALSE(state->quoteError());
  advance(600);
  EXPECT_FALSE(state->quoting());
  ASSERT_TRUE(state->quote());
  EXPECT_EQ(state->quote()->fee, 300);

  // Back to two seasons while three are asked again: the older answer for
  // the same length as now is not the newest request's.
  api.failing.clear();
  api.delays = {{2, milliseconds(900)}, {3, milliseconds(100)}};
  state->setTerms(state->draft().terms.copyWith({.seasons = 4}));
  api.delays[4] = milliseconds(900);
  state->setTerms(state->draft().terms.copyWith({.seasons = 2}));
  // The newest request, for two seasons, takes 900 ms, so its answer is in by 950 and the fee is 2
  // × 100 = 200.
  advance(950);
  EXPECT_FALSE(state->quoting());
  EXPECT_EQ(state->quote()->fee, 200);
  // Four requests in all: two seasons at the start, then three, four and two again. Each raised
  // the generation, whether or not its answer was applied.
  EXPECT_EQ(state->quoteGeneration(), 4u);
}

// A price depends on the rider and the number of seasons, the two arguments of quote(), so a new
// salary must leave the count at one.
TEST_F(MailComposeStateTest, ChangingOnlyTheSalaryAsksNoNewPrice) {
  auto state = started(kOfferLink);
  advance(200);
  ASSERT_EQ(api.asked, 1);
  state->setTerms(state->draft().terms.copyWith({.salary = 900}));
  advance(200);
  EXPECT_EQ(api.asked, 1);
}

TEST_F(MailComposeStateTest, AnUnknownOwnedClubHoldsOnlyTheOfferTemplatesAndKeepsThem) {
  // The flag says that the club could not be found out, which is not the same as having none. An
  // offer must then keep its template and wait; it is not turned into a message.
  ComposerPowers unsure;
  unsure.riderId = QStringLiteral("r-mara");
  unsure.ownedClubUnknown = true;
  const struct {
    QString link;
    ComposeTemplate templ;
    bool held;
  } cases[] = {{kOfferLink, ComposeTemplate::contractOffer, true},
               {mailComposeRoute({ComposeTemplate::renewalOffer, {QStringLiteral("r-jo")}}),
                ComposeTemplate::renewalOffer, true},
               {mailComposeRoute({ComposeTemplate::message, {QStringLiteral("r-jo")}}), ComposeTemplate::message,
                false}};
  for (const auto& c : cases) {
    auto state = started(c.link, unsure);
    EXPECT_EQ(state->draft().templ, c.templ) << c.link.toStdString();
    // An empty optional is unequal to any text, and so is a different blocker. The message row may
    // thus be blocked for another reason and still pass.
    EXPECT_EQ(state->blocker() == QStringLiteral("Could not check what you may send."), c.held)
        << c.link.toStdString();
  }

  // A complete answer that refuses offers turns the mail into a message to the same rider.
  auto refusing = std::make_unique<MailComposeState>(ComposeLink::fromUri(kOfferLink), nullptr,
                                                     []() -> QCoro::Task<ComposerPowers> {
                                                       ComposerPowers p;
                                                       p.riderId = QStringLiteral("r-mara");
                                                       co_return p;
                                                     });
  run(refusing->start(), &clock);
  EXPECT_EQ(refusing->draft().templ, ComposeTemplate::message);
  // The change of template must not lose the recipient the link named.
  EXPECT_EQ(refusing->draft().to.size(), 1);
}

TEST_F(MailComposeStateTest, TheLetterFollowsTheRecipientsUntilTyped) {
  auto state = started(kOfferLink);
  advance(200);
  EXPECT_TRUE(state->draft().text.startsWith(QStringLiteral("Hi Jo,\n\nVelo Nord would like you to ride for us.")));
  EXPECT_TRUE(state->draft().text.endsWith(QStringLiteral("Mara Lind · Manager, Velo Nord")));

  state->pickTemplate(ComposeTemplate::teamMessage);
  // The prefilled offer text goes with its template; a team message starts empty.
  EXPECT_EQ(state->draft().text, QString());
  state->pickTemplate(ComposeTemplate::contractOffer);
  EXPECT_TRUE(state->draft().text.startsWith(QStringLiteral("Hi,")));  // the team message kept no recipient

  state->setRecipients({rider("r-kai", "Kai Holm")});
  EXPECT_TRUE(state->draft().text.startsWith(QStringLiteral("Hi Kai,")));
  // One added character makes the letter the user's own. From here on a new recipient changes the
  // draft's `to` but leaves the greeting at "Hi Kai,".
  state->editLetter(state->draft().text + u'!');
  state->setRecipients({rider("r-jo", "Jo Berg Sand")});
  EXPECT_TRUE(state->draft().text.startsWith(QStringLiteral("Hi Kai,")));
}

// The rows fix the order of the rules: a missing recipient is named before an empty letter, and a
// missing subject where the letter is already fine. They fix the limits too: "  ok " counts as two
// characters without its spaces and is too short, "yes" with three passes, and 1001 is one too
// many. A call-up needs no recipient and a renewal no letter.
TEST_F(MailComposeStateTest, BlockerNamesTheFirstRuleThatApplies) {
  struct Case {
    const char* link;
    const char* subject;
    QString letter;
    std::optional<QString> blocker;
  };
  const QList<Case> cases = {
      {"/mail/new?t=message", "", QStringLiteral("Hello"), QStringLiteral("Choose who gets it.")},
      {"/mail/new?t=forward", "", QString(), QStringLiteral("Choose your teammates.")},
      {"/mail/new?t=league", "Hi", QStringLiteral("Hello all"), QStringLiteral("Write a subject.")},
      {"/mail/new?t=message&to=r-jo", "", QStringLiteral("  ok "), QStringLiteral("Write your message.")},
      {"/mail/new?t=message&to=r-jo", "", QStringLiteral("yes"), std::nullopt},
      {"/mail/new?t=callup", "", QStringLiteral("Race on Sunday"), std::nullopt},
      {"/mail/new?t=team", "", QString(1001, u'a'), QStringLiteral("At most 1000 characters.")},
      {"/mail/new?t=renewal&to=r-jo", "", QString(), std::nullopt},
  };
  ComposerPowers admin = composeManagerPowers();
  admin.isLeagueAdmin = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    auto state = started(QString::fromLatin1(c.link), admin);
    // Longer than the default 100 ms, so a price still on its way cannot be the blocker that is
    // found.
    advance(200);
    state->editSubject(QString::fromLatin1(c.subject));
    state->editLetter(c.letter);
    EXPECT_EQ(state->blocker(), c.blocker);
  }
}

// The price is asked for at the start and answers after the default 100 ms, so the offer is held
// first and free at 200.
TEST_F(MailComposeStateTest, AContractOfferWaitsForItsPrice) {
  auto state = started(kOfferLink);
  EXPECT_EQ(state->blocker(), QStringLiteral("Checking the price…"));
  advance(200);
  EXPECT_EQ(state->blocker(), std::nullopt);
}

TEST_F(MailComposeStateTest, PreviewNamesTheSenderAndReceiver) {
  auto state = started(QStringLiteral("/mail/new?t=team&audience=staff"));
  EXPECT_EQ(state->draft().audience, QStringLiteral("staff"));
  EXPECT_EQ(state->receiverWord(), QStringLiteral("the staff"));
  EXPECT_EQ(state->previewSubject(), QStringLiteral("Staff message from Mara Lind · Velo Nord"));
  state->pickTemplate(ComposeTemplate::leagueOffice);
  // No subject has been typed, so the preview shows the placeholder word. The sender and the
  // receiver word follow the new template as well.
  EXPECT_EQ(state->previewSubject(), QStringLiteral("Subject"));
  EXPECT_EQ(state->receiverWord(), QStringLiteral("each rider"));
  EXPECT_EQ(state->fromSender().name, QStringLiteral("League Office"));
}

}  // namespace
}  // namespace qor::test
