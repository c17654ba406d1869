// The demo league (tools/run) on the mail screen: offers and renewals are
// answered from their mails, by the one whose turn it is, and the other side
// sees the answer in its own copy.
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/moderation/report_route.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/views/mail_motion.h"
#include "tests/app/features/mail/mail_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

const QString kRenewal = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kTomasContract = QStringLiteral("d560d6c0-0000-4000-8000-000000000002");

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
  void openMail(const QString& caseKey) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->resize(1280, 900);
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

// Tomas's renewal: his mail shows the terms and his answers, not a wait for
// himself; Mara's copy waits for him and lets her withdraw; his accept
// extends the contract.
TEST_F(MailOffersDemoLeagueTest, TheRiderAcceptsHisRenewalFromItsMail) {
  const QString key = QStringLiteral("renewal_offers:") + kRenewal;
  signInAs("manager@demo.qorvane.test");
  openMail(key);
  EXPECT_EQ(label("mail-action-info"), "Waiting for Tomas Reyes");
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
    if (v.toObject().value("id").toString() == kTomasContract)
      EXPECT_EQ(v.toObject().value("seasons_remaining").toInt(), 3);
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

}  // namespace
}  // namespace qor
