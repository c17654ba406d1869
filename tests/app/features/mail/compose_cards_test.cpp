/*
 * Builds the compose page's cards from a real MailComposeState and checks their texts, widgets and
 * widths. A stub answers price requests on a virtual clock, so a test can stop before the answer,
 * after it or after a failure. The usual path is a compose link passed to started(), which waits
 * past the normal price delay, and then shownAt(), which lays the card out in a window of a given
 * width. The stubs are installed as global instances, so TearDown() must let open requests finish
 * and take the stubs out again.
 */
#include "app/features/mail/views/compose_cards.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/controllers/mail_compose_state.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/offer_card.h"
#include "tests/app/features/mail/compose_test_stubs.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
// Readable failures for the cost lines.
inline void PrintTo(const ComposeCostLine& line, std::ostream* os) {
  *os << '{' << line.label.toStdString() << " | " << line.value.toStdString() << (line.strong ? " | strong" : "")
      << '}';
}
}  // namespace qor

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Answers every price with `price` after 100 ms, or fails then.
class PriceApi : public ComposeApiStub {
 public:
  ComposeQuote price;
  bool fails = false;
  bool never = false;  // the answer takes an hour

  // The price and the failure flag are copied before the wait, so a change made while a request is
  // under way affects later requests only. That lets one test start several states in turn, each
  // with its own price.
  QCoro::Task<ComposeQuote> quote(QString, int) override {
    const bool fail = fails;
    const ComposeQuote answer = price;
    co_await delay(never ? milliseconds(3600 * 1000) : milliseconds(100));
    if (fail) throw std::runtime_error("price lookup failed");
    co_return answer;
  }
};

using Riders = RecipientsStub;

// With a fee of 1200 and the default balance of 5000, 3,800 LC are left. Pass nullopt for an
// answer that lacks the balance.
ComposeQuote freeAgent(std::optional<qint64> balance = 5000) {
  ComposeQuote q;
  q.kind = QStringLiteral("free_agent");
  q.fee = 1200;
  q.clubBalance = balance;
  q.windowOpen = true;
  return q;
}

// The receiver is already set in the link, so the state asks for a price as it starts.
const QString kOffer = QStringLiteral("/mail/new?t=offer&to=r-jo&name=Jo%20Berg%20Sand");

class ComposeCardsTest : public VirtualTimeTest {
 protected:
  // The stubs are members of the fixture and must be installed before a state is started, since
  // starting already asks for a price.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    MailComposeApi::setInstanceForTesting(&api);
    RecipientDirectory::setInstanceForTesting(&directory);
    // The same rider as in the links, so the id r-jo can be found in the directory.
    Recipient jo;
    jo.id = QStringLiteral("r-jo");
    jo.name = QStringLiteral("Jo Berg Sand");
    directory.riders = {jo};
    api.price = freeAgent();
  }
  // Two hours outlast even the one-hour answer of a request made with `never`. The clock moves
  // while the stubs are still installed; only then are their global pointers cleared. The dark
  // palette is put back because a test may have switched it.
  void TearDown() override {
    // Every price still on its way answers, so no request outlives the test.
    clock.advance(std::chrono::hours(2));
    pumpEvents();
    MailComposeApi::setInstanceForTesting(nullptr);
    RecipientDirectory::setInstanceForTesting(nullptr);
    QorColors::activate(QorPalette::dark());
  }
  // Returns a state whose price has been answered or has failed, since 200 ms pass and the stub
  // needs 100. With `never` set it comes back still asking. The first pump lets the start reach
  // its request; the second delivers the answer.
  std::unique_ptr<MailComposeState> started(const QString& link, ComposerPowers powers = composeManagerPowers()) {
    auto state = std::make_unique<MailComposeState>(ComposeLink::fromUri(link), nullptr,
                                                    [powers]() -> QCoro::Task<ComposerPowers> { co_return powers; });
    // Not awaited, because the wait inside ends only when the clock is moved below.
    QCoro::Task<> starting = state->start();
    Q_UNUSED(starting);
    pumpEvents();
    clock.advance(milliseconds(200));
    pumpEvents();
    return state;
  }
  // The card in a window `width` wide, laid out and shown.
  QWidget* shownAt(QWidget* card, int width) {
    // Replacing the window deletes the previous one together with its card, so pointers from an
    // earlier call must not be used after this.
    window = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(window.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(card);
    // The stretch takes the spare height, so the card keeps its own height instead of filling the
    // window.
    l->addStretch(1);
    window->resize(width, 700);
    window->show();
    pumpEvents();
    return card;
  }
  // Gives null when no such child exists, which the tests use to check that something is not
  // shown.
  template <class T = QWidget>
  T* child(QWidget* in, const char* key) {
    return in->findChild<T*>(QString::fromLatin1(key));
  }
  // A null widget is allowed: qobject_cast then gives null, and a missing child reads as empty
  // text, which fails the comparison instead of crashing.
  static QString textIn(QWidget* w) {
    if (auto* line = qobject_cast<QorTextLine*>(w)) return line->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return {};
  }
  PriceApi api;
  Riders directory;
  // Declared last and so destroyed first: the cards are gone before the stubs.
  std::unique_ptr<QWidget> window;
};

TEST_F(ComposeCardsTest, TheFromDetailNamesWhoSignsOffersAndTheRoleOtherwise) {
  struct Case {
    const char* link;
    // No value means that no detail line is shown at all, as for the league mail.
    std::optional<QString> detail;
  };
  const QList<Case> cases = {
      {"/mail/new?t=offer&to=r-jo&name=Jo%20Berg%20Sand", QStringLiteral("signed Mara Lind, Manager")},
      {"/mail/new?t=invite&to=r-jo&name=Jo%20Berg%20Sand", QStringLiteral("signed Mara Lind, Manager")},
      {"/mail/new?t=message&to=r-jo&name=Jo%20Berg%20Sand", QStringLiteral("Manager")},
      {"/mail/new?t=league", std::nullopt},
  };
  // The league mail is written with admin rights. The other cases get the same powers, so the
  // detail varies with the kind of mail alone.
  ComposerPowers admin = composeManagerPowers();
  admin.isLeagueAdmin = true;
  for (const Case& c : cases) {
    auto state = started(QString::fromLatin1(c.link), admin);
    EXPECT_EQ(composeFromDetail(*state), c.detail) << c.link;
    QWidget* card = shownAt(composeAddressCard(*state, new QLabel(QStringLiteral("the To field"))), 700);
    auto* detail = child<QorTextLine>(card, "compose-from-detail");
    // The card puts a separator in front of the text, and leaves the line out when there is no
    // detail.
    EXPECT_EQ(detail ? std::optional(detail->text()) : std::nullopt,
              c.detail ? std::optional(QStringLiteral("  · ") + *c.detail) : std::nullopt)
        << c.link;
    EXPECT_EQ(child<QorTextLine>(card, "compose-from-name")->text(), state->fromSender().name);
    EXPECT_NE(child(card, "compose-address-to")->findChild<QLabel*>(), nullptr) << "the To field sits in its row";
  }
}

TEST_F(ComposeCardsTest, ThePreviewTextTakesTheFirstTwoNonBlankLines) {
  struct Case {
    QString letter;
    std::optional<QString> preview;
  };
  // Lines of spaces or tabs count as blank, the two lines are joined by one space, and a third is
  // dropped. A letter with nothing but blanks gives no preview rather than an empty one.
  const QList<Case> cases = {
      {QStringLiteral("\n  \nHi Jo,\n\n \nWe would like you.\nThird line"),
       QStringLiteral("Hi Jo, We would like you.")},
      {QStringLiteral("Only one"), QStringLiteral("Only one")},
      {QStringLiteral(" \n\t\n "), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(composePreviewText(c.letter), c.preview) << c.letter.toStdString();

  auto state = started(QStringLiteral("/mail/new?t=message&to=r-jo&name=Jo%20Berg%20Sand"));
  state->editLetter(QStringLiteral("Hello\n\nSee you Sunday\nbye"));
  QWidget* preview = shownAt(composePreview(*state), 380);
  auto* row = preview->findChild<ComposePreviewRow*>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->item().preview, QStringLiteral("Hello See you Sunday"));
  EXPECT_EQ(row->item().eventAt, clock.nowDateTime()) << "timed now on the app clock";
  EXPECT_TRUE(row->item().unread);
  EXPECT_FALSE(row->item().hasAction) << "only offers wait for an answer";
  EXPECT_EQ(row->item().category, "team");
  // The row is only a sample, so mouse events pass through it.
  EXPECT_TRUE(row->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_GT(row->height(), 40);
}

TEST_F(ComposeCardsTest, ThePreviewSaysHowEachMailArrives) {
  struct Case {
    const char* link;
    const char* line;
    // Also decides the action hint and the mail category: offer and renewal have all three, the
    // other mails none of them.
    bool offerCard;
  };
  const QList<Case> cases = {
      {"/mail/new?t=offer&to=r-jo&name=Jo%20Berg%20Sand", "Jo gets a pop-up in the app.", true},
      {"/mail/new?t=renewal&to=r-jo&name=Jo%20Berg%20Sand", "Lands in their Mail at once.", true},
      {"/mail/new?t=invite&to=r-jo&name=Jo%20Berg%20Sand", "Lands in their Mail at once.", false},
      {"/mail/new?t=training", "A quiet mail: no ping, in their Mail at once.", false},
      {"/mail/new?t=message&to=r-jo&name=Jo%20Berg%20Sand", "A quiet mail: no ping, in their Mail at once.", false},
  };
  for (const Case& c : cases) {
    auto state = started(QString::fromLatin1(c.link));
    QWidget* preview = shownAt(composePreview(*state), 380);
    EXPECT_EQ(textIn(child(preview, "compose-preview-arrival")), QString::fromUtf8(c.line)) << c.link;
    auto* offer = child<MailCard>(preview, "compose-preview-offer");
    EXPECT_EQ(offer != nullptr, c.offerCard) << c.link;
    // Copied out of the row, so it does not depend on the widget's lifetime.
    const MailListItem item = preview->findChild<ComposePreviewRow*>()->item();
    EXPECT_EQ(item.actionHint.has_value(), c.offerCard) << c.link;
    EXPECT_EQ(item.category, c.offerCard ? "transfer_offer_received" : "team") << c.link;
    if (offer) {
      EXPECT_TRUE(offer->accent());
      // Both kinds share one card and differ in its heading.
      const QString kicker = state->draft().templ == ComposeTemplate::renewalOffer ? "RENEWAL OFFER" : "CONTRACT OFFER";
      EXPECT_EQ(textIn(child(offer, "compose-preview-kicker")), kicker);
      EXPECT_EQ(offer->findChild<OfferTermsGrid*>()->columns(), 2);
    }
  }
}

TEST_F(ComposeCardsTest, TheOfferPreviewListsTheTermsThatAreSet) {
  auto state = started(kOffer);
  QList<OfferTerm> terms = shownAt(composePreview(*state), 380)->findChild<OfferTermsGrid*>()->terms();
  // Length and salary are listed even before a salary is chosen; role and release clause appear
  // only once they are set.
  ASSERT_EQ(terms.size(), 2);
  EXPECT_EQ(terms[0].value, "2 seasons");
  EXPECT_EQ(terms[1].value, "value") << "no salary chosen yet";

  // copyWith() changes just the named terms, so the length stays at 2 seasons.
  state->setTerms(state->draft().terms.copyWith({.salary = 340, .role = ContractRole::climber, .clause = 900}));
  // The preview is built anew to read the changed terms; the earlier one was deleted with its
  // window.
  terms = shownAt(composePreview(*state), 380)->findChild<OfferTermsGrid*>()->terms();
  // Label, value and icon are joined into one string per term, so a single comparison also checks
  // their order and number.
  QStringList shown;
  for (const OfferTerm& t : terms) shown << t.label + u'=' + t.value + u'@' + t.icon;
  EXPECT_EQ(shown, QStringList({"Contract=2 seasons@date_range", "Salary=340 LC a season@payments",
                                "Role=Climber@terrain", "Release clause=900 LC@lock"}));
}

// Walks through the four states of the card: no rider, asking, failed and priced. The flags on the
// stub must be set before each started(), because the request reads them when it is made.
TEST_F(ComposeCardsTest, TheCostCardFollowsThePrice) {
  // No rider yet.
  auto none = started(QStringLiteral("/mail/new?t=offer"));
  QWidget* card = shownAt(composeCostCard(*none), 700);
  EXPECT_EQ(textIn(child(card, "compose-cost-caption")), "Choose a rider to see what it costs.");

  // Still asking.
  api.never = true;
  // The 200 ms that started() waits are far short of the hour, so the state still has no answer
  // here.
  auto asking = started(kOffer);
  card = shownAt(composeCostCard(*asking), 700);
  auto* bar = child(card, "compose-cost-progress");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 2);
  EXPECT_EQ(child(card, "compose-cost-fold"), nullptr);

  // The lookup failed.
  api.never = false;
  api.fails = true;
  auto failed = started(kOffer);
  card = shownAt(composeCostCard(*failed), 700);
  // Only the start of the text is checked; the rest depends on the error.
  EXPECT_TRUE(textIn(child(card, "compose-cost-error")).startsWith("Could not read the price. "));
  EXPECT_EQ(child(card, "compose-cost-progress"), nullptr);

  // A price: folded, with the sums in its summary.
  api.fails = false;
  auto priced = started(kOffer);
  card = shownAt(composeCostCard(*priced), 700);
  auto* fold = child<QorCollapsibleSection>(card, "compose-cost-fold");
  ASSERT_NE(fold, nullptr);
  EXPECT_FALSE(fold->isOpen());
  // 5,000 in the treasury less the fee of 1,200 leaves 3,800.
  EXPECT_EQ(composeCost(*priced)->summary, "1,200 LC, paid only if Jo accepts · treasury after 3,800 LC");
}

TEST_F(ComposeCardsTest, ABlockedOfferOpensTheFoldWithTheReasonAsItsSummary) {
  // The price itself still arrives; only the closed window stands in the way of the offer.
  api.price.windowOpen = false;
  auto state = started(kOffer);
  const QString reason = QStringLiteral("No transfer window is open right now.");
  ASSERT_EQ(state->blocker(), reason);
  QWidget* card = shownAt(composeCostCard(*state), 700);
  auto* fold = child<QorCollapsibleSection>(card, "compose-cost-fold");
  ASSERT_NE(fold, nullptr);
  // Without a blocker the section starts closed. Here it opens by itself so that the reason is
  // seen at once.
  EXPECT_TRUE(fold->isOpen());
  // The reason takes the place of the sums in the summary.
  EXPECT_EQ(composeCost(*state)->summary, reason);
  auto* shownReason = child<QLabel>(card, "compose-cost-reason");
  ASSERT_NE(shownReason, nullptr);
  EXPECT_EQ(shownReason->text(), reason);
  EXPECT_EQ(shownReason->palette().color(QPalette::WindowText), QorColors::error());
}

TEST_F(ComposeCardsTest, TheCostLinesFollowTheKindOfPrice) {
  struct Case {
    const char* name;
    ComposeQuote quote;
    QList<ComposeCostLine> lines;
    QString summary;
  };
  ComposeQuote transfer = freeAgent();
  transfer.kind = QStringLiteral("transfer");
  // The fee is the whole amount, here 800 for the transfer and 1,000 for the clause, and 5,000
  // less 1,800 leaves 3,200.
  transfer.fee = 1800;
  transfer.transferFee = 800;
  transfer.releaseClause = 1000;
  transfer.sellingClubName = QStringLiteral("Ridge Runners");
  // The fee stays at 1800 although the clause is gone, so the total in the expected lines comes
  // from the fee and is not added up from the lines above it.
  ComposeQuote unnamedSeller = transfer;
  unnamedSeller.sellingClubName.reset();
  unnamedSeller.releaseClause.reset();
  // A line with no label and no value stands for the rule between the parts and the total.
  const ComposeCostLine divider{};
  const QList<Case> cases = {
      {"transfer with its seller",
       transfer,
       {{"Transfer fee to Ridge Runners", "800 LC"},
        {"Release clause", "1,000 LC"},
        divider,
        {"Paid only if Jo accepts", "1,800 LC", true},
        {"Treasury after", "5,000 \u2192 3,200 LC"}},
       "1,800 LC, paid only if Jo accepts · treasury after 3,200 LC"},
      {"transfer without a seller or clause",
       unnamedSeller,
       {{"Transfer fee", "800 LC"},
        {"Release clause", "0 LC"},
        divider,
        {"Paid only if Jo accepts", "1,800 LC", true},
        {"Treasury after", "5,000 \u2192 3,200 LC"}},
       "1,800 LC, paid only if Jo accepts · treasury after 3,200 LC"},
      {"free agent",
       freeAgent(),
       {{"League signing cost (2 seasons)", "1,200 LC"},
        divider,
        {"Paid only if Jo accepts", "1,200 LC", true},
        {"Treasury after", "5,000 \u2192 3,800 LC"}},
       "1,200 LC, paid only if Jo accepts · treasury after 3,800 LC"},
      // An answer without a balance: unknown, never 0 LC, and the offer is refused.
      {"no balance",
       freeAgent(std::nullopt),
       {{"League signing cost (2 seasons)", "1,200 LC"},
        divider,
        {"Paid only if Jo accepts", "1,200 LC", true},
        {"Treasury after", "\u2014 \u2192 \u2014"}},
       "No price is available for this rider."},
  };
  for (const Case& c : cases) {
    // Must come before started(), as the stub copies the price when it is asked.
    api.price = c.quote;
    auto state = started(kOffer);
    const std::optional<ComposeCost> cost = composeCost(*state);
    ASSERT_TRUE(cost) << c.name;
    // Compares whole lines, including whether they are strong, so a total that loses its emphasis
    // fails as well.
    EXPECT_EQ(cost->lines, c.lines) << c.name;
    EXPECT_EQ(cost->summary, c.summary) << c.name;
  }

  // With a salary chosen, the season's salary closes the list.
  api.price = freeAgent();
  auto state = started(kOffer);
  state->setTerms(state->draft().terms.copyWith({.salary = 340}));
  // The salary goes below the treasury line because it is no part of what is paid on acceptance.
  EXPECT_EQ(composeCost(*state)->lines.last(), (ComposeCostLine{"Salary each season", "340 LC a season"}));
}

TEST_F(ComposeCardsTest, TheForwardedCardShowsTheStartOfTheMail) {
  MailItem mail;
  // The tags must show up as typed, which proves that the subject is not rendered as rich text.
  mail.subject = QStringLiteral("Stage 4 <b>results</b>");
  mail.sender.name = QStringLiteral("Race Desk");
  mail.eventAt = clock.nowDateTime();
  // Twelve copies are more than four lines can hold at 380 wide, so the body has to be cut.
  mail.body = QStringLiteral("Line one is long enough to wrap across the card. ").repeated(12);
  QWidget* card = shownAt(composeForwardedCard(mail), 380);
  EXPECT_EQ(textIn(child(card, "compose-forwarded-subject")), mail.subject) << "plain text";
  EXPECT_TRUE(textIn(child(card, "compose-forwarded-from")).startsWith("Race Desk · Today "));
  auto* body = card->findChild<QorElidedText*>("compose-forwarded-body");
  ASSERT_NE(body, nullptr);
  // The body stops at four lines, and the ellipsis on the last one shows that text was left out.
  EXPECT_EQ(body->shownLines().size(), 4);
  EXPECT_TRUE(body->shownLines().last().endsWith(u'…'));
  EXPECT_EQ(textIn(child(card, "compose-forwarded-note")),
            "Your teammates get its title and text with \"Forwarded by you\" \u2014 never its facts.");

  // A body of blanks counts as none, so its widget is left out altogether.
  mail.body = QStringLiteral("  ");
  card = shownAt(composeForwardedCard(mail), 380);
  EXPECT_EQ(card->findChild<QorElidedText*>(), nullptr) << "no empty body";
}

TEST_F(ComposeCardsTest, ThePreviewColumnNamesTheReceiver) {
  // A training mail goes to the team, so no rider is needed and the caption names the team.
  auto state = started(QStringLiteral("/mail/new?t=training"));
  QWidget* column = shownAt(composePreviewColumn(*state), 380);
  EXPECT_EQ(textIn(child(column, "compose-preview-caption")), "PREVIEW · HOW THE TEAM SEES IT");
  EXPECT_NE(column->findChild<ComposePreviewRow*>(), nullptr);
}

// Every card at the widths the page gives it, in both palettes (pictures
// under QOR_TEST_OUTPUT): nothing reaches past the card's right edge.
TEST_F(ComposeCardsTest, TheCardsFitTheirWidths) {
  // Chosen to fill the cards: a two-part price, a long club name and, with the window closed, a
  // blocked offer whose cost section is open.
  api.price.kind = QStringLiteral("transfer");
  api.price.fee = 1800;
  api.price.transferFee = 800;
  api.price.releaseClause = 1000;
  api.price.sellingClubName = QStringLiteral("Ridge Runners & Co");
  api.price.windowOpen = false;
  auto offer = started(kOffer);
  offer->setTerms(offer->draft().terms.copyWith({.salary = 340, .role = ContractRole::climber, .clause = 900}));
  // Affects only the state started next; the offer above keeps its closed window. That gives one
  // open and one folded cost card.
  api.price.windowOpen = true;
  auto priced = started(kOffer);
  MailItem mail;
  mail.subject = QStringLiteral("Stage 4 results are in");
  mail.sender.name = QStringLiteral("Race Desk");
  mail.eventAt = clock.nowDateTime();
  mail.body = QStringLiteral("Harbour Flyers took the stage by 12 seconds. ").repeated(8);
  // Functions instead of finished cards, because shownAt() deletes the previous card with its
  // window and each pass needs a new one, built under the palette then active.
  const QList<std::pair<const char*, std::function<QWidget*()>>> cards = {
      {"address", [&] { return composeAddressCard(*offer, new QLabel(QStringLiteral("Jo Berg Sand"))); }},
      {"forwarded", [&] { return composeForwardedCard(mail); }},
      {"cost", [&] { return composeCostCard(*offer); }},
      {"cost_folded", [&] { return composeCostCard(*priced); }},
      {"preview", [&] { return composePreview(*offer); }},
      {"column", [&] { return composePreviewColumn(*offer); }},
  };
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Comes before the theme and the card are made, since the theme is built from the active
    // colors.
    QorColors::activate(*palette);
    for (const int width : {380, 700}) {
      for (const auto& [name, make] : cards) {
        // Names the picture by card, palette and width, for example
        // compose_card_cost_folded_dark_380.
        const QString png =
            QStringLiteral("compose_card_%1_%2_%3").arg(name).arg(palette->isDark() ? "dark" : "light").arg(width);
        // Style, palette and font belong to the whole application. They are saved here and put
        // back after the picture, so the theme does not leak into the next pass or another test.
        const QString style = QApplication::style()->name();
        const QPalette appPalette = QApplication::palette();
        const QFont font = QApplication::font();
        QorTheme::apply(QorTheme::forPalette(QorColors::active(), qorAccentThemes().front()));
        QWidget* card = shownAt(make(), width);
        // Fits the window to the card's height with a little room, but at least 120, so that the
        // picture shows the whole card.
        window->resize(width, std::max(120, card->sizeHint().height() + 16));
        pumpEvents();
        // The right edge of each child is measured in the card's coordinates, so nested widgets
        // are judged correctly too. Children hidden within the card are skipped, as they take no
        // part in the layout.
        for (QWidget* w : card->findChildren<QWidget*>()) {
          if (!w->isVisibleTo(card)) continue;
          EXPECT_LE(w->mapTo(card, QPoint(w->width(), 0)).x(), card->width()) << png.toStdString();
        }
        // The picture has to be taken before the old style, palette and font return, or it would
        // show the wrong look.
        grabToPng(window.get(), png);
        QApplication::setStyle(style);
        QApplication::setPalette(appPalette);
        QApplication::setFont(font);
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
