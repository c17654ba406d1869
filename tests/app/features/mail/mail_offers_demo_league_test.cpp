// The demo league (tools/run) on the mail screen: offers and renewals are
// answered from their mails, by the one whose turn it is, and the other side
// sees the answer in its own copy.
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/widgets/mail_motion.h"
#include "tests/app/features/mail/mail_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QLabel>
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
  EXPECT_EQ(label("mail-action-info"), QString());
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
  EXPECT_EQ(label("mail-action-info"), QString());  // his turn: no wait for himself
  EXPECT_EQ(actionKeys(), (QStringList{"mail-action-accept", "mail-action-decline"}));
  press(QStringLiteral("mail-action-accept"));
  ASSERT_TRUE(waitFor([&] { return offerStatus(QStringLiteral("renewal_offers"), kRenewal) == u"accepted"; }));
  ASSERT_TRUE(waitFor([&] { return actionKeys().isEmpty(); }));
  for (const QJsonValue& v : backend.table(QStringLiteral("contracts")))
    if (v.toObject().value("id").toString() == kTomasContract)
      EXPECT_EQ(v.toObject().value("seasons_remaining").toInt(), 3);
}

}  // namespace
}  // namespace qor
