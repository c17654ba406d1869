// The demo league (tools/run) on the finances page of its manager: the seed
// holds the treasury's ledger, its balance and a salary cap that is tight.
#include "app/features/finances/screens/finances_screen.h"

#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/features/finances/views/ledger_list.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QTabBar>

namespace qor {
namespace {

class FinancesDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  QString balanceText(const QString& kind) const {
    for (QorCountUp* c : window->findChildren<QorCountUp*>())
      if (c->objectName() == "balance-" + kind || c->findChild<QWidget*>("balance-" + kind)) return c->text();
    for (QWidget* w : window->findChildren<QWidget*>("balance-" + kind))
      if (auto* line = qobject_cast<QorTextLine*>(w)) return line->text();
    return {};
  }
};

TEST_F(FinancesDemoLeagueTest, TheManagerSeesTheTreasuryItsLedgerAndATightCap) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  auto* screen = place(new FinancesScreen);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  auto* tabs = shown<QTabBar>("finances-tabs");
  ASSERT_TRUE(tabs) << "the manager owns a club, so the treasury has its tab";
  tabs->setCurrentIndex(1);
  settle();
  const QString balance = balanceText(QStringLiteral("club"));
  EXPECT_TRUE(balance.endsWith(" LC")) << balance.toStdString();
  auto* ledger = shown<LedgerList>("ledger-list-club");
  ASSERT_TRUE(ledger);
  EXPECT_GT(ledger->entries().size(), 20);
  EXPECT_TRUE(shown("salary-cap-card"));
  EXPECT_EQ(textOf("salary-cap-line"), "7875 / 9000 committed");
}

// The pouch holds three entries (what came in, and an open race's fee and its
// refund), the treasury a hundred: opened on the pouch,
// its balance and ledger show at the top of the page, not spread over the
// treasury's height.
TEST_F(FinancesDemoLeagueTest, EachAccountTabIsAsTallAsItsOwnLedger) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  auto* screen = place(new FinancesScreen);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  auto* pouch = shown<LedgerList>("ledger-list-rider_free_agent_pouch");
  ASSERT_TRUE(pouch);
  EXPECT_EQ(pouch->entries().size(), 3);
  const QString balance = balanceText(QStringLiteral("rider_free_agent_pouch"));
  EXPECT_EQ(balance, QStringLiteral("600 LC"));
  // The whole pouch account fits in the window.
  EXPECT_LT(pouch->mapTo(window.get(), QPoint(0, pouch->height())).y(), window->height());
  auto* tabs = shown<QTabBar>("finances-tabs");
  ASSERT_TRUE(tabs);
  tabs->setCurrentIndex(1);
  settle();
  auto* club = shown<LedgerList>("ledger-list-club");
  ASSERT_TRUE(club);
  // The treasury's long ledger is scrolled to, not squeezed.
  EXPECT_EQ(club->height(), club->heightForWidth(club->width()));
}

}  // namespace
}  // namespace qor
