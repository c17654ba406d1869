// The demo league (tools/run) on the mail screen: offers and renewals are
// answered from their mails, by the one whose turn it is, and the other side
// sees the answer in its own copy.
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/moderation/report_route.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/views/counter_offer_sheet.h"
#include "app/features/mail/views/debrief_sheet.h"
#include "app/features/mail/views/mail_motion.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "app/features/race_review/views/stage_review_section.h"
#include "app/features/transfers/services/offer_gateway.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/mail/mail_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kRenewal = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kTomasContract = QStringLiteral("d560d6c0-0000-4000-8000-000000000002");
const QString kRidgeOffer = QStringLiteral("79000000-0000-4000-8000-000000000005");
const QString kRacedStage = QStringLiteral("40000000-0000-4000-8000-000000000003");

class MailOffersDemoLeagueTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    clock.setNow(fromDateTime(QDateTime::currentDateTimeUtc()));
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  void TearDown() override {
    window.reset();
    MailTest::TearDown();
  }
  void signInAs(const char* email) {
    MailCache::instance().clear();
    test::run(
        SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  // The mail of `caseKey` open in the screen, as a link opens it.
  void openMail(const QString& caseKey, int width = 1280) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->resize(width, 900);
    screen = MailScreen::fromUri(QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(caseKey)),
                                 service.get());
    layout->addWidget(screen);
    window->show();
    ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
  }
  template <class W = QWidget>
  W* find(const QString& key) const {
    for (W* w : window->findChildren<W*>(key))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QString label(const QString& key) const {
    auto* l = find<QLabel>(key);
    return l ? l->text() : QString();
  }
  QStringList actionKeys() const {
    QStringList out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->objectName().startsWith(u"mail-action-")) out << b->objectName();
    out.sort();
    return out;
  }
  void press(const QString& key) {
    auto* b = find<QAbstractButton>(key);
    ASSERT_NE(b, nullptr) << key.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  }
  // The entries of the "More" menu, as its button opens it.
  QStringList menuKeys() {
    press(QStringLiteral("mail-detail-more"));
    QStringList out;
    if (auto* menu = window->findChild<QMenu*>(QStringLiteral("mail-detail-menu"))) {
      for (QAction* a : menu->actions()) out << a->objectName();
      menu->close();
    }
    return out;
  }
  QString offerStatus(const QString& table, const QString& id) const {
    for (const QJsonValue& v : backend.table(table))
      if (v.toObject().value("id").toString() == id) return v.toObject().value("status").toString();
    return {};
  }
  QString lastOfferId() const {
    const QJsonArray offers = backend.table(QStringLiteral("transfer_offers"));
    return offers.last().toObject().value("id").toString();
  }

  // Waits with time running: the sheets close after a pause on the clock.
  bool waitFor(const std::function<bool()>& done, bool timeRuns) {
    for (int i = 0; i < 100 && timeRuns && !done(); ++i) {
      clock.advance(std::chrono::milliseconds(50));
      settle();
    }
    return MailTest::waitFor(done);
  }
  using MailTest::waitFor;
  MailCounterSheet* counterSheet() const { return window ? window->findChild<MailCounterSheet*>() : nullptr; }
  void pressSend(QWidget* sheet, const QString& key) {
    for (MailSendButton* b : sheet->findChildren<MailSendButton*>())
      if (b->button()->objectName() == key) {
        ASSERT_TRUE(b->button()->isEnabled()) << key.toStdString();
        QTest::mouseClick(b->button(), Qt::LeftButton, {}, b->button()->rect().center());
        return;
      }
    FAIL() << key.toStdString();
  }
  // Picks the length on the sheet as the drop-down does.
  void chooseLength(MailCounterSheet* sheet, int seasons) {
    auto* combo = sheet->findChild<QComboBox*>(QStringLiteral("mail-counter-seasons-field"));
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(seasonsLabel(seasons));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    settle();
  }
  QJsonObject offerRow(const QString& id) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("transfer_offers")))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }

  std::unique_ptr<QWidget> window;
  MailScreen* screen = nullptr;
};

// A new offer arrives: the rider's mail carries it with its answers, his
// club's owner follows it in hers, and his decline reaches both.
TEST_F(MailOffersDemoLeagueTest, TheRiderAnswersANewOfferFromItsMail) {
  test::addFakeDemoOfferArrival(backend);
  const QString offer = lastOfferId();
  const QString key = QStringLiteral("transfer_offers:") + offer;

  signInAs("manager@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(label("mail-detail-subject"), "Northgate Racing bid for Tomas Reyes");
  EXPECT_EQ(actionKeys(), QStringList());  // his to answer
  window.reset();
  signOut();

  signInAs("rider@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(label("mail-detail-subject"), "Northgate Racing want you");
  EXPECT_FALSE(label("mail-detail-body").startsWith(u"Body of"));
  EXPECT_EQ(label("mail-action-info"),
            "Only you can accept. You can counter once; Northgate Racing then accept or decline.");
  // The club can be reported from its mail; only a rider can be blocked.
  EXPECT_NE(find(QStringLiteral("report-mail")), nullptr);
  EXPECT_FALSE(menuKeys().contains(u"mail-detail-block"));
  EXPECT_EQ(actionKeys(), (QStringList{"mail-action-accept", "mail-action-counter", "mail-action-reject"}));
  press(QStringLiteral("mail-action-reject"));
  ASSERT_TRUE(waitFor([&] { return offerStatus(QStringLiteral("transfer_offers"), offer) == u"rejected"; }));
  ASSERT_TRUE(waitFor([&] { return actionKeys().isEmpty(); }));
  window.reset();
  signOut();

  signInAs("manager@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(label("mail-action-info"), QString());
  EXPECT_EQ(actionKeys(), QStringList());
}

// The club that bids for the demo rider pitches him as what he is, a climber
// (his specialty in the riders table), in the offer and in its mail.
TEST_F(MailOffersDemoLeagueTest, ANewOfferPitchesTheRiderAsHisSpecialty) {
  test::addFakeDemoOfferArrival(backend);
  QString specialty;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    if (v.toObject().value("id").toString() == QStringLiteral("60000000-0000-4000-8000-000000000002"))
      specialty = v.toObject().value("specialty").toString();
  ASSERT_EQ(specialty, QStringLiteral("climber"));
  const QString message = offerRow(lastOfferId()).value("message").toString();
  EXPECT_TRUE(message.contains(u"climb")) << message.toStdString();
  EXPECT_FALSE(message.contains(u"sprint")) << message.toStdString();
  signInAs("rider@demo.qorvane.test");
  openMail(QStringLiteral("transfer_offers:") + lastOfferId());
  EXPECT_EQ(label("mail-detail-message"), message);
}

// The offer's terms read whole at every desktop width: the answer-by time
// wraps in its tile rather than lose its end, and no term line is cut.
TEST_F(MailOffersDemoLeagueTest, TheOfferTermsReadWholeFromNineHundredPixels) {
  test::addFakeDemoOfferArrival(backend);
  const QString key = QStringLiteral("transfer_offers:") + lastOfferId();
  signInAs("rider@demo.qorvane.test");
  for (const int width : {900, 1280, 1920}) {
    SCOPED_TRACE(width);
    openMail(key, width);
    QWidget* expires = find(QStringLiteral("mail-term-expires"));
    ASSERT_NE(expires, nullptr);
    auto* value = expires->findChild<MailCountUpText*>(QStringLiteral("mail-term-value"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->shownText().contains(u':')) << value->shownText().toStdString();  // to its minutes
    auto* terms = find(QStringLiteral("mail-terms"));
    ASSERT_NE(terms, nullptr);
    // No one-line text of the terms is cut, and every wrapped text (the
    // answer-by time, the price's note) is as tall as its lines.
    for (QorTextLine* line : terms->findChildren<QorTextLine*>())
      if (line->isVisible()) {
        EXPECT_FALSE(line->isElided()) << line->text().toStdString();
      }
    for (QLabel* label : terms->findChildren<QLabel*>())
      if (label->isVisible() && label->wordWrap()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
      }
    window.reset();
  }
}

// Tomas's renewal: his mail shows the terms and his answers; Mara's copy
// lets her withdraw, with no info line (only the offers' and renewals' own
// rules write one); his accept extends the contract.
TEST_F(MailOffersDemoLeagueTest, TheRiderAcceptsHisRenewalFromItsMail) {
  const QString key = QStringLiteral("renewal_offers:") + kRenewal;
  signInAs("manager@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(find(QStringLiteral("mail-action-info")), nullptr);
  EXPECT_EQ(actionKeys(), QStringList{"mail-action-withdraw"});
  window.reset();
  signOut();

  signInAs("rider@demo.qorvane.test");
  openMail(key);
  clock.advance(std::chrono::seconds(3));  // the terms count up to their values
  settle();
  auto* length = find(QStringLiteral("mail-term-length"));
  ASSERT_NE(length, nullptr);
  const QStringList lengthTexts = [&] {
    QStringList out;
    for (MailCountUpText* w : length->findChildren<MailCountUpText*>(QStringLiteral("mail-term-value")))
      out << w->shownText();
    return out;
  }();
  EXPECT_EQ(lengthTexts, QStringList{QStringLiteral("2 seasons")});
  EXPECT_NE(find(QStringLiteral("mail-term-cost")), nullptr);
  EXPECT_EQ(label("mail-action-info"), "Only you can accept. Renewals have no counter.");
  EXPECT_EQ(actionKeys(), (QStringList{"mail-action-accept", "mail-action-decline"}));
  press(QStringLiteral("mail-action-accept"));
  ASSERT_TRUE(waitFor([&] { return offerStatus(QStringLiteral("renewal_offers"), kRenewal) == u"accepted"; }));
  ASSERT_TRUE(waitFor([&] { return actionKeys().isEmpty(); }));
  for (const QJsonValue& v : backend.table(QStringLiteral("contracts")))
    if (v.toObject().value("id").toString() == kTomasContract) {
      EXPECT_EQ(v.toObject().value("seasons_remaining").toInt(), 3);
    }
}

// A mail from a rider: its flag opens the report form for that mail, and
// "Block" asks first, writes the block and says so.
TEST_F(MailOffersDemoLeagueTest, TheReaderReportsAndBlocksTheRiderWhoSentAMail) {
  signInAs("rider@demo.qorvane.test");
  const QString me = moderationViewerId().value_or(QString());
  openMail(QStringLiteral("renewal_offers:") + kRenewal);  // the mailbox is filled on the first read
  window.reset();
  QString key;
  for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
    const QJsonObject row = v.toObject();
    const QJsonObject sender = row.value("sender").toObject();
    if (row.value("rider_id").toString() == me && sender.value("kind").toString() == u"rider" &&
        sender.value("name").toString() == u"Mara Lind" && row.value("kind").toString() != u"conversation") {
      key = row.value("case_key").toString();
      break;
    }
  }
  ASSERT_FALSE(key.isEmpty());
  openMail(key);
  const MailItem mail = *screen->detailPane()->mail();

  QStringList opened;
  setReportNavigatorForTesting([&opened](const QString& location) { opened << location; });
  press(QStringLiteral("report-mail"));
  setReportNavigatorForTesting({});
  EXPECT_EQ(opened, QStringList{reportRoute(mail.sourceTable + u':' + mail.sourceId, ReportKind::mail,
                                            QStringLiteral("Mara Lind"))});

  ASSERT_TRUE(menuKeys().contains(u"mail-detail-block"));
  auto* menu = window->findChild<QMenu*>(QStringLiteral("mail-detail-menu"));
  for (QAction* a : menu->actions())
    if (a->objectName() == u"mail-detail-block") {
      EXPECT_EQ(a->text(), "Block Mara Lind");
      a->trigger();
    }
  ASSERT_TRUE(waitFor([&] { return find<BlockRiderDialog>(QStringLiteral("block-dialog")) != nullptr; }));
  // The demo league holds a block of its own already; this one is added to it.
  const qsizetype blocksBefore = backend.table(QStringLiteral("rider_blocks")).size();
  press(QStringLiteral("block-dialog-block"));
  ASSERT_TRUE(waitFor([&] { return backend.table(QStringLiteral("rider_blocks")).size() == blocksBefore + 1; }));
  EXPECT_EQ(backend.table(QStringLiteral("rider_blocks")).last().toObject().value("blocked_id").toString(),
            mail.sender.id.value_or(QString()));
  ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("snack-bar")) != nullptr; }));
  EXPECT_EQ(label("snack-bar"), "Mara Lind is blocked.");
}

// The compose links of an opened mail, once compose opens them: the rider
// replies to the one who offered, by button and by R; contract mails are not
// forwarded; the manager's withdrawn offer can be made again, and a league
// mail goes to teammates.
TEST_F(MailOffersDemoLeagueTest, AnOpenedMailLeadsIntoComposeWithItsReplyForwardAndNewOfferLinks) {
  QStringList opened;
  MailComposeSeams::instance().openCompose = [&opened](QWidget*, QString route) { opened << route; };
  test::addFakeDemoOfferArrival(backend);
  const QString key = QStringLiteral("transfer_offers:") + lastOfferId();

  signInAs("rider@demo.qorvane.test");
  openMail(key);
  auto* reply = find<QAbstractButton>(QStringLiteral("mail-detail-reply"));
  ASSERT_NE(reply, nullptr);
  EXPECT_TRUE(reply->toolTip().contains(u"Reply to ")) << reply->toolTip().toStdString();
  press(QStringLiteral("mail-detail-reply"));
  ASSERT_EQ(opened.size(), 1);
  const ComposeLink link = ComposeLink::fromUri(opened.last());
  EXPECT_EQ(link.composeTemplate, ComposeTemplate::message);
  EXPECT_EQ(link.to, QStringList{"61000000-0000-4000-8000-000000000004"});  // who made the offer
  EXPECT_EQ(link.caseKey, key);
  QTest::keyClick(screen, Qt::Key_R);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1], opened[0]);
  const QStringList menu = menuKeys();
  EXPECT_FALSE(menu.contains(u"mail-detail-forward"));
  EXPECT_FALSE(menu.contains(u"mail-detail-resend"));
  window.reset();
  signOut();

  signInAs("manager@demo.qorvane.test");
  openMail(QStringLiteral("transfer_offers:79000000-0000-4000-8000-000000000004"));
  EXPECT_EQ(actionKeys(), QStringList());
  ASSERT_NE(find(QStringLiteral("mail-resend")), nullptr);
  EXPECT_TRUE(menuKeys().contains(u"mail-detail-resend"));
  press(QStringLiteral("mail-resend"));
  ASSERT_EQ(opened.size(), 3);
  const ComposeLink again = ComposeLink::fromUri(opened.last());
  EXPECT_EQ(again.composeTemplate, ComposeTemplate::contractOffer);
  EXPECT_EQ(again.to.size(), 1);
  EXPECT_EQ(QUrlQuery(QUrl(opened.last())).queryItemValue("offer"), "79000000-0000-4000-8000-000000000004");
  MailComposeSeams::instance().openCompose = nullptr;
}


// Tomas counters Ridge Runners' offer through the sheet: a longer contract
// and a note. Mara's copy of the offer then shows the changed length; a
// second counter, sent from a copy opened before the first, is refused as
// the league refuses it and the sheet stays open with the refusal.
TEST_F(MailOffersDemoLeagueTest, TheRiderCountersAnOfferOnceThroughTheSheet) {
  const QString key = QStringLiteral("transfer_offers:") + kRidgeOffer;
  signInAs("rider@demo.qorvane.test");
  openMail(key);
  ASSERT_NE(find(QStringLiteral("mail-facts-transfer_offer")), nullptr);
  EXPECT_EQ(find(QStringLiteral("mail-counter-changes")), nullptr);
  const MailItem before = *screen->detailPane()->mail();
  press(QStringLiteral("mail-action-counter"));
  ASSERT_TRUE(waitFor([&] { return counterSheet() != nullptr; }));
  MailCounterSheet* sheet = counterSheet();
  EXPECT_EQ(sheet->hint(), "No changes yet · Ridge Runners see your counter straight away");
  chooseLength(sheet, 3);
  sheet->findChild<QPlainTextEdit*>(QStringLiteral("mail-counter-note"))
      ->setPlainText(QStringLiteral("Three seasons & I sign."));
  settle();
  EXPECT_EQ(sheet->hint(), "1 change · Ridge Runners see your counter straight away");
  pressSend(sheet, QStringLiteral("mail-counter-send"));
  ASSERT_TRUE(waitFor([&] { return counterSheet() == nullptr; }, true));
  const QJsonObject countered = offerRow(kRidgeOffer);
  EXPECT_EQ(countered.value("status").toString(), "countered");
  EXPECT_EQ(countered.value("counter_seasons").toInt(), 3);
  EXPECT_EQ(countered.value("counter_message").toString(), "Three seasons & I sign.");
  ASSERT_TRUE(waitFor([&] { return !actionKeys().contains(u"mail-action-counter"); }));

  // The same offer again, from the copy read before the counter.
  std::optional<bool> second;
  startDetached([](QWidget* w, MailItem item, std::optional<bool>* out) -> QCoro::Task<> {
    QCoro::Task<bool> shown = showMailCounterSheet(w, std::move(item), termsCounterSender(offerGatewayProvider()));
    *out = co_await std::move(shown);
  }(window.get(), before, &second));
  ASSERT_TRUE(waitFor([&] { return counterSheet() != nullptr; }));
  chooseLength(counterSheet(), 4);
  pressSend(counterSheet(), QStringLiteral("mail-counter-send"));
  ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("snack-bar")) != nullptr; }));
  EXPECT_EQ(label("snack-bar"), "You can't do this any more. The mail may be out of date.");
  ASSERT_NE(counterSheet(), nullptr) << "the refusal keeps the sheet open";
  EXPECT_FALSE(second.has_value());
  EXPECT_EQ(offerRow(kRidgeOffer).value("counter_seasons").toInt(), 3);
  EXPECT_EQ(offerRow(kRidgeOffer).value("counter_count").toInt(), 1);
  window.reset();
  signOut();

  signInAs("manager@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(label("mail-counter-changes"), "1 change to the offer — marked in yellow");
  auto* length = find(QStringLiteral("mail-term-length"));
  ASSERT_NE(length, nullptr);
  EXPECT_TRUE(length->property("mailTermChanged").toBool());
  EXPECT_EQ(find<QLabel>(QStringLiteral("mail-term-earlier"))->text(), "2 seasons");
}

// Mara sends the debrief of the stage the team raced from its review; Tomas
// reads it in his mail with his mark and line.
TEST_F(MailOffersDemoLeagueTest, StaffSendADebriefAndTheRiderReadsIt) {
  const DebriefMailSheet installed = debriefMailSheet();
  debriefMailSheet() = [](QWidget* c, RaceReview r) { return showDebriefMailSheet(c, std::move(r)); };
  signInAs("manager@demo.qorvane.test");
  window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  window->resize(1000, 900);
  auto* section = new StageReviewSection(kRacedStage);
  layout->addWidget(section);
  window->show();
  ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("review-send-debrief")) != nullptr; }));
  press(QStringLiteral("review-send-debrief"));
  ASSERT_TRUE(waitFor([&] { return window->findChild<MailDebriefSheet*>() != nullptr; }));
  MailDebriefSheet* sheet = window->findChild<MailDebriefSheet*>();
  settle();
  EXPECT_EQ(sheet->verdict(), "yes") << "the saved verdict";
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  press(QStringLiteral("debrief-mark-") + tomas + QStringLiteral("-5"));
  sheet->findChild<QLineEdit*>(QStringLiteral("debrief-mail-line-") + tomas)
      ->setText(QStringLiteral("Called every move."));
  settle();
  pressSend(sheet, QStringLiteral("debrief-mail-send"));
  ASSERT_TRUE(waitFor([&] { return window->findChild<MailDebriefSheet*>() == nullptr; }, true));
  debriefMailSheet() = installed;
  window.reset();
  signOut();

  signInAs("rider@demo.qorvane.test");
  QString key;
  for (const QJsonValue& v : backend.table(QStringLiteral("mail_items")))
    if (v.toObject().value("rider_id").toString() == tomas &&
        v.toObject().value("case_key").toString().startsWith(QStringLiteral("debrief:") + kRacedStage))
      key = v.toObject().value("case_key").toString();
  ASSERT_FALSE(key.isEmpty()) << "the debrief reached Tomas";
  openMail(key);
  ASSERT_NE(find(QStringLiteral("mail-facts-debrief")), nullptr);
  auto* verdict = find<QorTextLine>(QStringLiteral("mail-debrief-verdict"));
  ASSERT_NE(verdict, nullptr);
  EXPECT_EQ(verdict->text(), "OBJECTIVE · MET");
  EXPECT_NE(find(QStringLiteral("mail-debrief-note")), nullptr) << "his mark and line";
  EXPECT_NE(find(QStringLiteral("mail-stars")), nullptr);
}

// Actions the bar leaves out are in the "More" menu, keyed by their id; the
// manager's withdrawal of a pending offer reads as what it does.
TEST_F(MailOffersDemoLeagueTest, TheMoreMenuHoldsTheActionsOffTheBarKeyedByTheirIds) {
  signInAs("manager@demo.qorvane.test");
  // Uma's counter: the manager accepts or declines it on the bar, or withdraws the offer.
  openMail(QStringLiteral("transfer_offers:79000000-0000-4000-8000-000000000002"));
  const QStringList keys = menuKeys();
  ASSERT_TRUE(keys.contains(u"mail-more-withdraw")) << keys.join(u',').toStdString();
  for (const QString& key : keys) EXPECT_FALSE(key.startsWith(u"mail-detail-action-")) << key.toStdString();
  press(QStringLiteral("mail-detail-more"));
  auto* menu = window->findChild<QMenu*>(QStringLiteral("mail-detail-menu"));
  ASSERT_NE(menu, nullptr);
  QString text;
  for (QAction* a : menu->actions())
    if (a->objectName() == u"mail-more-withdraw") text = a->text();
  menu->close();
  EXPECT_EQ(text, QStringLiteral("Withdraw the offer"));
}

}  // namespace
}  // namespace qor
