// The offer card's terms, the counter-offer sheet and the debrief mail
// sheet: what they read from outside data, and that a send in flight holds
// the sheet until it closes with the outcome.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/mail/views/counter_offer_sheet.h"
#include "app/features/mail/views/debrief_sheet.h"
#include "app/features/mail/views/mail_motion.h"
#include "app/features/mail/views/mail_term_field.h"
#include "app/features/mail/views/offer_card.h"
#include "app/features/transfers/services/offer_gateway.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_race_review.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace qor {
namespace {

// Turns a JSON literal into the object the code under test would receive. Text that does not parse
// gives an empty object and no error, so a typo in a literal shows up as missing facts, not as a
// parse failure.
QJsonObject obj(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Flattens each term to "label=value", with "<old value" added when the term carries one, so a
// single list comparison checks order, wording and change marks together. A length countered from
// 2 to 3 becomes "Length=3 seasons<2 seasons".
QStringList labels(const QList<OfferTerm>& terms) {
  QStringList out;
  for (const OfferTerm& t : terms) out << t.label + u'=' + t.value + (t.was ? u'<' + *t.was : QString());
  return out;
}

// --- Offer terms read from the facts

TEST(OfferTermsModelTest, TermsFollowTheFactsAndMarkOnlyWhatACounterChanged) {
  struct Case {
    const char* name;
    const char* facts;
    QStringList all;
    QStringList changed;
  };
  // The rows pair up to separate the conditions for a mark. An offered_seasons of 2 beside seasons
  // 3 marks the length when the status is "countered" but not when it is "pending". The salary
  // needs more: 350 against an offered 300 stays unmarked until counter_salary is there too. Where
  // no fee can be read the transfer term is still listed, with a dash, while an unreadable salary
  // or role drops out of the list.
  const Case cases[] = {
      {"a first offer",
       R"({"seasons": 2, "salary": 300, "functional_role": "climber", "leadership_role": "rider",
                            "fee": 1200, "to_club_name": "Harbour Flyers"})",
       {"Length=2 seasons", "Salary=300 LC", "Role=Climber", "Leadership=Rider", "Transfer=1,200 LC"},
       {}},
      {"only the length countered",
       R"({"status": "countered", "seasons": 3, "offered_seasons": 2, "fee": 900})",
       {"Length=3 seasons<2 seasons", "Transfer=900 LC"},
       {"Length=3 seasons<2 seasons"}},
      {"a salary is marked only with both amounts",
       R"({"status": "countered", "seasons": 2, "salary": 350, "offered_salary": 300})",
       {"Length=2 seasons", "Salary=350 LC", "Transfer=—"},
       {}},
      {"a countered salary",
       R"({"status": "countered", "seasons": 2, "salary": 350, "offered_salary": 300,
                                 "counter_salary": 350})",
       {"Length=2 seasons", "Salary=350 LC<300 LC", "Transfer=—"},
       {"Salary=350 LC<300 LC"}},
      {"nothing marked before a counter",
       R"({"status": "pending", "seasons": 3, "offered_seasons": 2})",
       {"Length=3 seasons", "Transfer=—"},
       {}},
      {"a founding invitation is free and never marked",
       R"({"status": "countered", "is_founding": true, "seasons": 1, "fee": 50, "offered_fee": 70})",
       {"Length=1 season", "Price=Free"},
       {}},
      {"ill-typed facts read as missing",
       R"({"seasons": "2", "salary": "300", "functional_role": 4, "free_agent": true})",
       {"Length=—", "Signing cost=—"},
       {}},
      {"an expiry without live shows no answer-by",
       R"({"seasons": 2, "expires_at": "2026-03-10T12:00:00Z"})",
       {"Length=2 seasons", "Transfer=—"},
       {}},
  };
  for (const Case& c : cases) {
    const OfferTermsModel m(obj(c.facts));
    // Both lists go through the same flattening, so a term in changed() has to read exactly as it
    // does in all(), old value included.
    EXPECT_EQ(labels(m.all()), c.all) << c.name;
    EXPECT_EQ(labels(m.changed()), c.changed) << c.name;
  }
}

TEST(OfferTermsGridTest, ColumnsAndCompactTilesFollowTheWidth) {
  struct Case {
    int width;
    std::optional<int> columns;
    int expected;
    bool compact;
  };
  // The widths sit in pairs on either side of a limit: 520 against 519 for three columns, 300
  // against 299 for two. The last two rows pass a column count, which wins over the width: 376
  // would give two columns by itself but stays at three. There a single pixel decides whether a
  // tile falls below 120 and turns compact.
  const Case cases[] = {{520, std::nullopt, 3, false},
                        {519, std::nullopt, 2, false},
                        {300, std::nullopt, 2, false},
                        {299, std::nullopt, 1, false},
                        {376, 3, 3, false},
                        {375, 3, 3, true}};
  for (const Case& c : cases) {
    const int columns = OfferTermsGrid::columnsFor(c.width, c.columns);
    EXPECT_EQ(columns, c.expected) << c.width;
    EXPECT_EQ(OfferTermsGrid::tileWidthFor(c.width, columns) < 120, c.compact) << c.width;
  }
}

// --- The club's terms the counter starts from

TEST(MailCounterClubTermsTest, TheLengthIsTheSeasonsEntryCutToAWholeNumberElseOne) {
  struct Case {
    const char* facts;
    qint64 seasons;
  };
  // A length of 6 is held to 4, and 2.9 is cut to 2, not rounded to 3. offered_seasons is never a
  // fallback: with seasons absent or null the result is 1, whatever was offered. A number written
  // as a string counts as no number.
  const Case cases[] = {{R"({"seasons": 3, "offered_seasons": 2})", 3},
                        {R"({"seasons": 6})", 4},
                        {R"({"seasons": 2.9})", 2},
                        {R"({"offered_seasons": 2})", 1},
                        {R"({"seasons": null, "offered_seasons": 3})", 1},
                        {R"({})", 1},
                        {R"({"seasons": "3"})", 1}};
  for (const Case& c : cases) EXPECT_EQ(MailCounterClubTerms::fromFacts(obj(c.facts)).seasons, c.seasons) << c.facts;
}

TEST(MailCounterClubTermsTest, AnUnknownRoleDoesNotFallThroughAndOptionsKeepNumbers) {
  // Two kinds of fallback meet in these facts. "wizard" is present but unknown, so the role ends
  // up empty even though "role" names a valid climber. A null salary does count as missing, so the
  // amount comes from value, 400. In the option list "x" is dropped and 350.7 is cut to 350, while
  // a clause_options that is no list gives an empty one.
  const MailCounterClubTerms c =
      MailCounterClubTerms::fromFacts(obj(R"({"offered_role": "wizard", "role": "climber", "leadership": "road_captain",
               "salary": null, "value": 400, "salary_options": [300, "x", 350.7], "clause_options": "none"})"));
  EXPECT_EQ(c.role, std::nullopt);
  EXPECT_EQ(c.leadership, ContractLeadership::roadCaptain);
  EXPECT_EQ(c.salary, 400);
  EXPECT_EQ(c.salaryOptions, (QList<qint64>{300, 350}));
  EXPECT_TRUE(c.clauseOptions.isEmpty());
  EXPECT_EQ(c.club, "The club");
}

// --- Debrief riders and the text they are shown with

ReviewRider rider(const char* id, bool result) {
  ReviewRider r;
  // A null id leaves riderId unset, which is how a rider without an account id is built for the
  // test below.
  if (id) r.riderId = QString::fromLatin1(id);
  r.name = QStringLiteral("Rider ") + QString::fromLatin1(id ? id : "none");
  // An empty result is enough: what matters to the list is that a result is present, not what it
  // holds.
  if (result) r.result = ReviewResult{};
  return r;
}

TEST(DebriefRidersTest, EachRiderWithAResultIsListedOnceInLineUpOrder) {
  RaceReview review;
  // Starters are read first, then reserves, then extras, and the first sighting wins. Here a and c
  // come from the starters, b is left out for want of a result and the third for want of an id.
  // The reserves add only d and the extras only e, which gives a, c, d, e.
  review.starters = {rider("a", true), rider("b", false), rider(nullptr, true), rider("c", true)};
  review.reserves = {rider("c", true), rider("d", true)};
  review.extra = {rider("a", true), rider("e", true)};
  QStringList ids;
  for (const ReviewRider& r : debriefRiders(review)) ids << *r.riderId;
  EXPECT_EQ(ids, (QStringList{"a", "c", "d", "e"}));
}

// --- The sheets on screen

class MailSheetsTest : public test::EconomyViewTest {
 protected:
  // The case key and the facts used in these tests name the same offer, o1; only the facts vary
  // between tests.
  MailItem offerMail(const char* facts) {
    MailItem m;
    m.caseKey = QStringLiteral("transfer_offers:o1");
    m.facts = obj(facts);
    return m;
  }
  // Opens the counter sheet for `facts` with `sender`; the answer lands in `answer`.
  void openCounter(const char* facts, MailCounterSender sender) {
    // The lambda captures nothing and takes everything as parameters on purpose. Parameters are
    // copied into the coroutine frame, while captures would live in the temporary lambda, which is
    // gone before the sheet answers. The answer is written through a pointer to the fixture's
    // member, which outlives the sheet.
    startDetached([](QWidget* w, MailItem item, MailCounterSender s, std::optional<bool>* out) -> QCoro::Task<> {
      QCoro::Task<bool> shown = showMailCounterSheet(w, std::move(item), std::move(s));
      *out = co_await std::move(shown);
    }(window.get(), offerMail(facts), std::move(sender), &answer));
    // Waits until the sheet exists and has finished sliding in, so later clicks and measurements
    // do not meet a panel that is still moving. A failed ASSERT in a helper leaves only the
    // helper, not the test that called it.
    ASSERT_TRUE(waitFor([&] { return counter() && dialog()->shown() >= 1.0; }));
  }
  // Looks the sheet up afresh through the open dialog at each call, so a null result means that
  // the sheet is gone. Tests rely on this to tell a held sheet from a closed one.
  MailCounterSheet* counter() const { return dialog() ? dialog()->findChild<MailCounterSheet*>() : nullptr; }
  MailDebriefSheet* debrief() const { return dialog() ? dialog()->findChild<MailDebriefSheet*>() : nullptr; }
  // The name belongs to the inner button, not to the send button widget around it, so a plain
  // search by name for the outer type would miss it. A dialog must be open when this is called.
  MailSendButton* sendButton(const char* key) const {
    for (MailSendButton* b : dialog()->findChildren<MailSendButton*>())
      if (b->button()->objectName() == QLatin1String(key)) return b;
    return nullptr;
  }
  void pressSend(const char* key) {
    MailSendButton* b = sendButton(key);
    ASSERT_NE(b, nullptr);
    // Qt drops clicks on a disabled widget, so without this check a send that never started would
    // show up only later, as a missing request.
    ASSERT_TRUE(b->button()->isEnabled());
    QTest::mouseClick(b->button(), Qt::LeftButton, {}, b->button()->rect().center());
  }
  // Every way a user dismisses a sheet: Escape, the scrim, Cancel and Close.
  void tryToDismiss(const char* cancel, const char* close) {
    // Each step asks for the dialog again, because the step before may have closed it. That lets
    // the same helper run against a sheet that must stay and against one that is already on its
    // way out.
    if (dialog()) QTest::keyClick(dialog(), Qt::Key_Escape);
    settle();
    // A point two pixels in from the corner lies on the scrim, outside the panel.
    if (dialog() && !dialog()->isClosing()) QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    for (const char* key : {cancel, close})
      if (auto* b = dialog() ? dialog()->findChild<QAbstractButton*>(QLatin1String(key)) : nullptr)
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
  }

  // Empty until the sheet's task ends, then true for a sent counter or debrief and false for a
  // sheet closed without sending. A test that opens several sheets must reset it in between, or
  // the next wait would be met by the old outcome.
  std::optional<bool> answer;
};

// A sender that answers after a second of virtual time, with the outcome given.
MailCounterSender slowSender(bool* fail, QList<MailCounterTerms>* sent) {
  // Both pointers are used while the send runs, and the fail flag is read only after the delay, so
  // the test's locals have to stay alive until the send is over.
  return [fail, sent](QString, MailCounterTerms terms) -> QCoro::Task<bool> {
    // Recorded before the delay, so a test can look at the terms while the send is still in
    // flight.
    sent->append(terms);
    // This waits on the test clock: the send stays pending, however much real time passes, until
    // the test advances the clock by a second.
    co_await delay(std::chrono::seconds(1));
    if (*fail)
      throw backend::RestError(QStringLiteral("This offer cannot be countered again"), QStringLiteral("P0001"),
                               QJsonValue(), QJsonValue(), 400);
    co_return true;
  };
}

TEST_F(MailSheetsTest, TheCounterSheetHoldsWhileSendingAndClosesWithTheOutcome) {
  // The refusal and the success run through the same steps up to the answer, which shows that the
  // sheet is held in both cases before the outcome is known.
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "a refused counter" : "a sent counter");
    answer.reset();
    bool fail = fails;
    QList<MailCounterTerms> sent;
    openCounter(R"({"offer_id": "o1", "seasons": 2, "from_club_name": "Ridge Runners", "fee": 4200})",
                slowSender(&fail, &sent));
    auto* note = counter()->findChild<QPlainTextEdit*>(QStringLiteral("mail-counter-note"));
    // The spaces around the note are there for two checks further down: a refused send leaves the
    // text as typed, a successful one carries it trimmed.
    note->setPlainText(QStringLiteral("  One more season, please.  "));
    settle();
    pressSend("mail-counter-send");
    settle();
    // One recorded send with the clock not yet moved means that the sender is parked in its delay,
    // which is the state the dismissal checks need.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(counter()->isSending());
    EXPECT_FALSE(counter()->findChild<QAbstractButton*>(QStringLiteral("mail-counter-cancel"))->isEnabled());
    // Escape, the scrim and both buttons are tried in turn. If one of them got through, the sheet
    // would answer false although the counter may still reach the club.
    tryToDismiss("mail-counter-cancel", "mail-counter-close");
    ASSERT_NE(counter(), nullptr) << "the send is running: the sheet stays";
    EXPECT_FALSE(dialog()->isClosing());
    EXPECT_FALSE(answer.has_value());
    // Ends the sender's delay. Up to this point nothing could have answered the sheet.
    clock.advance(std::chrono::seconds(1));
    settle();
    if (fails) {
      ASSERT_NE(counter(), nullptr) << "a refusal keeps the sheet open";
      EXPECT_FALSE(counter()->isSending());
      // The snack shows the general line, not the text the sender's error carries.
      EXPECT_EQ(snackText(), "That didn't work. Try again in a moment.");
      EXPECT_EQ(note->toPlainText(), "  One more season, please.  ");
      EXPECT_TRUE(sendButton("mail-counter-send")->button()->isEnabled());
      EXPECT_FALSE(answer.has_value());
      // With no send running, closing works again and gives false, so a refused counter is never
      // reported as sent.
      dialog()->close();
      ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
      EXPECT_EQ(answer, false);
    } else {
      // The outcome is settled by now, so a late Escape or Cancel must not turn the true answer
      // into false.
      tryToDismiss("mail-counter-cancel", "mail-counter-close");  // sent, closing: still only the outcome closes it
      ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
      EXPECT_EQ(answer, true);
      EXPECT_EQ(sent.first().message, "One more season, please.");
      EXPECT_EQ(sent.first().seasons, 2);
    }
    settle();
  }
}

TEST_F(MailSheetsTest, ACounterWithoutALengthStartsFromOneSeason) {
  // The facts hold neither seasons nor a salary, so the sheet has to supply a starting length by
  // itself.
  bool fail = false;
  QList<MailCounterTerms> sent;
  openCounter(R"({"offer_id": "o1", "from_club_name": "Ridge Runners"})", slowSender(&fail, &sent));
  auto* seasons = shown<MailTermField>(QStringLiteral("mail-counter-seasons"));
  ASSERT_NE(seasons, nullptr);
  EXPECT_EQ(seasons->caption(), "") << "no hint asks for a length";
  // One season is the starting point here, not a choice by the user, so it carries no mark and
  // does not count as a change.
  EXPECT_FALSE(seasons->isChanged());
  auto* note = counter()->findChild<QPlainTextEdit*>(QStringLiteral("mail-counter-note"));
  note->setPlainText(QStringLiteral("Happy to talk."));
  settle();
  EXPECT_TRUE(sendButton("mail-counter-send")->button()->isEnabled()) << "the note alone may be sent";
  EXPECT_EQ(counter()->hint(), "No changes yet · Ridge Runners see your counter straight away");
  pressSend("mail-counter-send");
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  ASSERT_EQ(sent.size(), 1);
  // The starting length is sent even though it was never touched.
  EXPECT_EQ(sent.first().seasons, 1);
}

TEST_F(MailSheetsTest, ChangedTermsAreCountedMarkedAndSentWithEveryCounterParameter) {
  // A canned reply is enough, because this test is about the arguments that go out. Unlike the
  // tests above it uses the real sender and gateway, so the last check sees the request as it
  // reaches the backend.
  backend.setRpcResult(QStringLiteral("respond_to_offer"), obj(R"({"status": "countered"})"));
  openCounter(R"({"offer_id": "o1", "seasons": 2, "offered_salary": 300, "value": 320,
                  "salary_options": [280, 300, 320, 340], "from_club_name": "Smith & <b>Sons</b>"})",
              termsCounterSender(offerGatewayProvider()));
  EXPECT_EQ(counter()->hint(), "No changes yet · Smith & <b>Sons</b> see your counter straight away");
  // The club's name holds markup characters on purpose. They must appear as typed, which the plain
  // text format of the label ensures; a label left to detect rich text could swallow the tags and
  // show the name in bold.
  EXPECT_EQ(textOf(QStringLiteral("mail-counter-title")), "Your counter to Smith & <b>Sons</b>");
  EXPECT_EQ(shown<QLabel>(QStringLiteral("mail-counter-title"))->textFormat(), Qt::PlainText);
  auto* salary = shown<MailTermField>(QStringLiteral("mail-counter-salary"));
  ASSERT_NE(salary, nullptr);
  // Before a change the caption gives the rider's value and the usual range. Once the salary is
  // changed the same place shows the club's amount instead, 300 here and not the value of 320.
  EXPECT_EQ(salary->caption(), "your value: 320 LC · 0.8–1.5 ×");
  EXPECT_EQ(shown<QorCollapsibleSection>(QStringLiteral("mail-counter-other"))->isOpen(), false);
  counter()->chooseSalary(340);
  counter()->chooseLeadership(ContractLeadership::teamLeader);
  settle();
  EXPECT_TRUE(salary->isChanged());
  EXPECT_EQ(salary->caption(), "was 300 LC a season");
  EXPECT_TRUE(shown<QorCollapsibleSection>(QStringLiteral("mail-counter-other"))->isOpen())
      << "a changed leadership opens Other terms";
  auto* lead = shown<MailTermField>(QStringLiteral("mail-counter-leadership"));
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->caption(), "was Rider");
  // The fold's fields exist by now, so this choice has to reach a combo box already on screen. The
  // earlier one was made while the fold was closed.
  counter()->chooseLeadership(ContractLeadership::roadCaptain);  // while the fold is open
  settle();
  EXPECT_EQ(lead->combo()->currentText(), contractLeadershipLabel(ContractLeadership::roadCaptain));
  EXPECT_EQ(shown<QorCollapsibleSection>(QStringLiteral("mail-counter-other"))->options().subtitle,
            QStringLiteral("Any role · ") + contractLeadershipLabel(ContractLeadership::roadCaptain))
      << "the club named no role";
  auto* role = shown<MailTermField>(QStringLiteral("mail-counter-role"));
  ASSERT_NE(role, nullptr);
  // The combo box has to show some entry and shows all-rounder, but the subtitle says "Any role"
  // and the request sends null: the entry on display is not a choice.
  EXPECT_EQ(role->combo()->currentText(), contractRoleLabel(ContractRole::allRounder));
  EXPECT_FALSE(role->isChanged()) << "the club named no role: nothing to mark";
  // Salary and leadership make two. Picking a second leadership replaces the first and does not
  // add to the count.
  EXPECT_EQ(counter()->changes(), 2);
  counter()->chooseSeasons(3);
  // Changes are measured against the club's terms and not counted per pick, so going to 3 and back
  // to 2 leaves the count at two.
  counter()->chooseSeasons(2);  // back to the club's length: no change
  settle();
  EXPECT_EQ(counter()->changes(), 2);
  pressSend("mail-counter-send");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  // Every parameter is named in the request. The length goes out as 2 although unchanged, while
  // the fee, message, role and clause that nobody set go out as null.
  EXPECT_EQ(lastSent(QStringLiteral("respond_to_offer")),
            obj(R"({"p_offer": "o1", "p_action": "counter", "p_counter_fee": null, "p_counter_message": null,
                     "p_counter_seasons": 2, "p_counter_salary": 340, "p_counter_role": null,
                     "p_counter_leadership": "road_captain", "p_counter_clause": null})"));
}

// The sheet and the card at the widths the app runs at, in both palettes:
// every text and button stays inside the panel (pictures under QOR_TEST_OUTPUT).
TEST_F(MailSheetsTest, TheCounterSheetAndTheOfferCardFitEveryWidth) {
  // The facts are filled so that the card and the sheet have much to draw at once: marked length
  // and salary, a clause, a live expiry, both club names and option rows. The narrow widths are
  // only a real test with this much content.
  const char* facts = R"({"offer_id": "o1", "status": "countered", "seasons": 3, "offered_seasons": 2, "salary": 340,
      "offered_salary": 300, "counter_salary": 340, "functional_role": "climber", "leadership_role": "rider",
      "release_clause": 900, "fee": 4200, "live": true, "expires_at": "2026-03-12T18:00:00Z",
      "from_club_name": "Ridge Runners & Co", "to_club_name": "Harbour Flyers", "value": 320,
      "salary_options": [260, 300, 340, 380], "clause_options": [640, 960, 1280]})";
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is global state, which is why dark is activated again after the loops; otherwise
    // later tests in the same run would draw in light.
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      const QString name = QStringLiteral("mail_counter_%1_%2").arg(palette->isDark() ? "dark" : "light").arg(width);
      window->resize(width, 1000);
      auto* card = place(transferOfferCard(offerMail(facts), false));
      layout->addStretch(1);
      settle();
      EXPECT_LE(card->findChild<OfferTermsGrid*>()->geometry().right(), card->width()) << name.toStdString();
      bool fail = false;
      QList<MailCounterTerms> sent;
      openCounter(facts, slowSender(&fail, &sent));
      // A changed length adds its mark and caption before anything is measured, so the fuller
      // state of the sheet is the one that has to fit.
      counter()->chooseSeasons(4);
      settle();
      expectLayerFits(name);
      dialog()->close();
      // The answer must have arrived before the pass ends. The sheet's task writes to the member
      // that is reset next, and the sender holds pointers to this pass's locals.
      ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
      answer.reset();
      // Taken out by hand, or the next pass would place its card beside this one and measure both.
      delete card;
      settle();
    }
  }
  QorColors::activate(QorPalette::dark());
}

class MailDebriefSheetTest : public MailSheetsTest {
 protected:
  void SetUp() override {
    MailSheetsTest::SetUp();
    // The base setup has to come first, since the fake race review is installed into the backend
    // it prepares.
    test::installFakeRaceReview(backend);
    me = signIn();
    // One rider stands in the line-up twice, as starter and as reserve, to check that the sheet
    // counts people and not entries.
    QJsonObject row = obj(R"({
      "team_id": "t1", "stage_id": "s4", "debrief": null, "member_ids": ["r1"],
      "review": {"team_name": "Harbour & Co", "stage": {"stage_number": 4, "name": "Royal Pump Room", "results_in": true},
        "lineup": {"starters": [{"rider_id": "r1", "name": "\u00C9lodie Durand", "race_role": "road_captain",
                                 "result": {"division_position": 3, "stage_points": 40}}],
                   "reserves": [{"rider_id": "r1", "name": "\u00C9lodie Durand", "result": {"division_position": 3}}]}}})");
    // The id of the signed-in user is known only after signing in, so it is added here and not in
    // the literal. It makes that user staff for this review.
    row.insert(QStringLiteral("staff_ids"), QJsonArray{me});
    backend.setTable(QStringLiteral("race_reviews"), QJsonArray{row});
  }
  void openDebrief() {
    // The review is loaded to the end before the sheet opens, so the sheet starts from a full
    // review and no load is pending during the checks.
    std::optional<RaceReview> review = test::run(RaceReviewApi::instance().review(QStringLiteral("s4"), std::nullopt));
    ASSERT_TRUE(review.has_value());
    startDetached([](QWidget* w, RaceReview r, std::optional<bool>* out) -> QCoro::Task<> {
      QCoro::Task<bool> shown = showDebriefMailSheet(w, std::move(r));
      *out = co_await std::move(shown);
    }(window.get(), *review, &answer));
    ASSERT_TRUE(waitFor([&] { return debrief() && dialog()->shown() >= 1.0; }));
  }
  QString me;
};

TEST_F(MailDebriefSheetTest, TheDebriefSheetHoldsWhileSendingAndStaysOpenOnAFailure) {
  // The sheet is opened once and then resized and recoloured in place, so this also covers a sheet
  // that is already on screen when the window or palette changes.
  openDebrief();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      expectLayerFits(QStringLiteral("mail_debrief_%1_%2").arg(palette->isDark() ? "dark" : "light").arg(width));
    }
  }
  QorColors::activate(QorPalette::dark());
  EXPECT_EQ(textOf(QStringLiteral("debrief-mail-to")), "To the 1 rider who raced for Harbour & Co");
  EXPECT_EQ(debrief()->riders().size(), 1) << "a starter kept as reserve is one rider";
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("debrief-mail-line-r1"))->placeholderText(), "One line for \u00C9lodie");
  click(QStringLiteral("debrief-mark-r1-3"));
  click(QStringLiteral("debrief-mark-r1-3"));
  EXPECT_EQ(debrief()->mark(QStringLiteral("r1")), std::nullopt) << "the same star again clears the mark";
  click(QStringLiteral("debrief-mark-r1-4"));
  click(QStringLiteral("debrief-mail-met-partly"));
  settle();

  // Only the next call fails, so the second press further down gets past this failure without any
  // reset.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_save_stage_debrief"), 503, {}, 1);
  pressSend("debrief-mail-send");
  settle();
  ASSERT_TRUE(waitFor([&] { return !debrief()->isSending(); }));
  ASSERT_NE(debrief(), nullptr) << "a failed send keeps the sheet";
  EXPECT_FALSE(snackText().isEmpty());
  // The mark survives the failed send, so the retry carries 4 without the user entering it again.
  EXPECT_EQ(debrief()->mark(QStringLiteral("r1")), 4);
  EXPECT_FALSE(answer.has_value());

  // The reply is held back by the backend instead of a delayed sender, which keeps the send in
  // flight until releaseStalled() is called.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_save_stage_debrief"), 1);
  pressSend("debrief-mail-send");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(debrief()->isSending());
  // The stars are locked as well during the send, so the marks on screen cannot drift from those
  // already sent.
  EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("debrief-mark-r1-1"))->isEnabled());
  tryToDismiss("debrief-mail-cancel", "debrief-mail-close");
  ASSERT_NE(debrief(), nullptr) << "the send is running: the sheet stays";
  EXPECT_FALSE(answer.has_value());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  // The untouched rider line goes out as null, but the untouched note for the whole team as an
  // empty text. The single entry for r1 holds the 4 from before the failure.
  EXPECT_EQ(lastSent(QStringLiteral("fn_save_stage_debrief")),
            obj(R"({"p_stage": "s4", "p_team": "t1", "p_note": "", "p_objective_met": "partly", "p_send": true,
                     "p_rider_notes": [{"rider_id": "r1", "mark": 4, "note": null}]})"));
}

// The local backend takes rider notes as the hosted one does and mails a
// sent debrief to every member of the team.
TEST_F(MailDebriefSheetTest, TheBackendTakesValidRiderNotesAndMailsTheMembers) {
  // Each entry breaks one rule: a mark of 7, a mark that is no whole number, an entry without a
  // rider, a note that is a number, and a list item that is no object. The accepted call below
  // uses a mark of 5.
  const char* refused[] = {R"([{"rider_id": "r1", "mark": 7, "note": null}])", R"([{"rider_id": "r1", "mark": 2.5}])",
                           R"([{"mark": 3}])", R"([{"rider_id": "r1", "note": 4}])", R"(["r1"])"};
  for (const char* notes : refused) {
    QCoro::Task<QVariantMap> sent = RaceReviewApi::instance().sendDebriefMail(
        QString(), std::nullopt, QJsonDocument::fromJson(notes).array(), QStringLiteral("s4"), QStringLiteral("t1"));
    EXPECT_THROW(test::run(std::move(sent)), Error) << notes;
  }
  // Checked after all the refusals, so none of them may have mailed anyone before it failed.
  EXPECT_TRUE(backend.table(QStringLiteral("mail_items")).isEmpty());
  QCoro::Task<QVariantMap> sent = RaceReviewApi::instance().sendDebriefMail(
      QStringLiteral("Well raced."), QStringLiteral("yes"),
      QJsonDocument::fromJson(R"([{"rider_id": "r1", "mark": 5, "note": null}])").array(), QStringLiteral("s4"),
      QStringLiteral("t1"));
  // The count follows the team's member list, which holds only r1.
  EXPECT_EQ(test::run(std::move(sent)).value(QStringLiteral("sent")).toInt(), 1);
  const QJsonArray mails = backend.table(QStringLiteral("mail_items"));
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject facts = mails[0].toObject().value("facts").toObject();
  EXPECT_EQ(mails[0].toObject().value("rider_id").toString(), "r1");
  EXPECT_EQ(facts.value("kind").toString(), "debrief");
  EXPECT_EQ(facts.value("note").toString(), "Well raced.");
  EXPECT_EQ(facts.value("rider_notes").toArray()[0].toObject().value("mark").toInt(), 5);
}

}  // namespace
}  // namespace qor
