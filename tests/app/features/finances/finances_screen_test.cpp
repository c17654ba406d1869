/*
 * Drives the finances screen against a fake backend and checks what its widgets show. The fixture
 * seeds both balances, the salary cap and four ledger rows; a test then changes tables or failure
 * flags, opens the screen and reads texts by object name. The balance handler looks at the flags
 * on each request, so a flag flipped after the first load takes effect at the next refresh. The
 * suites at the end check the CSV and time texts without a window.
 */
#include "app/features/finances/screens/finances_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/economy/screens/contract_system_screen.h"
#include "app/features/finances/models/ledger_csv.h"
#include "app/features/finances/views/ledger_list.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/clipboard.h"

#include <QTabBar>
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"

namespace qor {
// Declared here by hand, so it must stay in namespace qor and keep the signature of its
// definition, or the link fails.
void installEconomyFeature(FeatureRegistry& registry);

namespace {

// Used both as the id of the owned team and as the account of the club rows, so that the
// treasury's ledger finds its entries.
const QString kTeam = QStringLiteral("team-1");

// Order matters in a test: set tables and flags first, then open the screen, because the first
// load reads them at once.
class FinancesScreenTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    setClipboardForTesting(&board);
    me = signIn();
    // The ages of the rows count from the fixture's clock, not from the machine's, so the 30-day
    // limit falls on the same rows in every run.
    now = clock.nowDateTime();
    backend.setRpcResult("fn_ledger_race_refs", QJsonArray());
    // One procedure serves both accounts and the kind argument picks the answer. Any kind other
    // than "club" gets the pouch's 1250, and each account can fail without the other.
    backend.onRpc("credit_balance", [this](const QJsonObject& args, const test::FakeRequest&) {
      const bool club = args.value("p_account_kind") == "club";
      if (club && clubBalanceFails) return test::FakeReply::restError(500, "XX000", "boom");
      if (!club && pouchFails) return test::FakeReply::restError(500, "XX000", "boom");
      return test::FakeReply::json(club ? clubBalance : 1250);
    });
    backend.setRpcResult("fn_team_committed_salary", 8200);
    backend.setRpcResult("fn_team_salary_cap", 10000);
    // The pouch rows lie on either side of the 30-day limit: 300 at 29 days counts, -100 at 31
    // days does not, so a net of +200 would show that the limit was ignored. The second reason
    // looks like a spreadsheet formula for the CSV test.
    rows = QJsonArray{
        entry("p1", "rider_free_agent_pouch", me, 300, "prize_payout", now.addDays(-29)),
        entry("p2", "rider_free_agent_pouch", me, -100, "=HYPERLINK(\"x\")", now.addDays(-31)),
        entry("c1", "club", kTeam, 0, "sponsor_payment", now.addDays(-2)),
        entry("c2", "club", kTeam, -500, "signing_cost", now.addDays(-3)),
    };
    backend.setTable("credit_ledger", rows);
  }
  void TearDown() override {
    screen = nullptr;
    // The clipboard was handed over as a pointer to a member of this fixture, so it is taken back
    // before the fixture is destroyed.
    setClipboardForTesting(nullptr);
    EconomyViewTest::TearDown();
  }
  // Builds a row as the ledger table returns it: the time in UTC with milliseconds, and JSON null
  // for the two links that no test here needs.
  static QJsonObject entry(const QString& id, const QString& kind, const QString& account, qint64 amount,
                           const QString& reason, const QDateTime& ts) {
    return QJsonObject{{"id", id},
                       {"account_kind", kind},
                       {"account_id", account},
                       {"amount_credits", amount},
                       {"reason", reason},
                       {"ts", ts.toUTC().toString(Qt::ISODateWithMs)},
                       {"related_entity", QJsonValue()},
                       {"pair_id", QJsonValue()}};
  }
  // Call it before open(), so that the first load finds the team. The null dissolved_at marks the
  // team as still standing.
  void ownsTeam() {
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", kTeam}, {"owner_id", me}, {"dissolved_at", QJsonValue()}}});
  }
  // Waits for the content state, so it suits loads that succeed. Tests of a failing or stalled
  // first load place the screen themselves.
  FinancesScreen* open() {
    screen = place(new FinancesScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
    settle();
    return screen;
  }
  // The balance can be a plain text line or a counter that has the name itself or holds a child
  // with it, so both are tried. Hidden widgets are found too, which lets a test read the club's
  // balance while the pouch tab is in front. No match gives an empty string.
  QString balanceText(const QString& kind) const {
    for (QWidget* w : window->findChildren<QWidget*>("balance-" + kind)) {
      if (auto* line = qobject_cast<QorTextLine*>(w)) return line->text();
    }
    for (QorCountUp* c : window->findChildren<QorCountUp*>())
      if (c->findChild<QWidget*>("balance-" + kind) || c->objectName() == "balance-" + kind) return c->text();
    return {};
  }
  void showClubTab() {
    auto* tabs = shown<QTabBar>("finances-tabs");
    // A failed ASSERT leaves this helper only; the calling test runs on and its own checks then
    // fail.
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(1);
    settle();
  }

  QString me;
  QDateTime now;
  QJsonArray rows;
  qint64 clubBalance = 18400;
  bool clubBalanceFails = false;
  bool pouchFails = false;
  MemoryClipboard board;
  FinancesScreen* screen = nullptr;
};

TEST_F(FinancesScreenTest, AUserWithoutATeamSeesThePouchAlone) {
  backend.setTable("teams", QJsonArray{});
  open();
  EXPECT_FALSE(shown("finances-tabs"));
  EXPECT_TRUE(shown("filter-all"));
  EXPECT_EQ(balanceText("rider_free_agent_pouch"), "1,250 LC");
  // 29 days ago counts, 31 days ago does not.
  EXPECT_EQ(textOf("net-rider_free_agent_pouch"), "30-day net: +300 LC");
  // The list holds both pouch rows, also the one too old for the net, and neither of the club's.
  EXPECT_EQ(test::find<LedgerList>(window.get(), "ledger-list-rider_free_agent_pouch")->entries().size(), 2);
}

TEST_F(FinancesScreenTest, TheFilterNarrowsTheLedgerButNotTheNet) {
  backend.setTable("teams", QJsonArray{});
  open();
  // Neither pouch reason belongs to transfers, so the list gives way to the empty text while the
  // net stays at +300.
  click("filter-transfers");
  ASSERT_TRUE(waitFor([&] { return shown("no-entries-rider_free_agent_pouch") != nullptr; }));
  EXPECT_EQ(screen->filter(), "transfers");
  EXPECT_EQ(textOf("no-entries-rider_free_agent_pouch"), "No entries match");
  EXPECT_EQ(textOf("net-rider_free_agent_pouch"), "30-day net: +300 LC");
  click("filter-races");
  ASSERT_TRUE(waitFor([&] { return shown("ledger-list-rider_free_agent_pouch") != nullptr; }));
  // prize_payout is a race entry; the formula-like reason is not, which leaves one of the two
  // rows.
  EXPECT_EQ(test::find<LedgerList>(window.get(), "ledger-list-rider_free_agent_pouch")->entries().size(), 1);
}

TEST_F(FinancesScreenTest, TheNetReadsTheWholeWindowNotTheNewestRows) {
  backend.setTable("teams", QJsonArray{});
  QJsonArray many;
  // 1100 entries of 1 credit, a second apart and starting an hour ago, all fall inside the 30
  // days. The net must be 1,100 although the list stops at 100; a net summed from the list would
  // read +100.
  for (int i = 0; i < 1100; ++i)
    many.append(entry(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')), "rider_free_agent_pouch", me, 1,
                      "prize_payout", now.addSecs(-3600 - i)));
  backend.setTable("credit_ledger", many);
  open();
  EXPECT_EQ(textOf("net-rider_free_agent_pouch"), "30-day net: +1,100 LC");
  EXPECT_EQ(test::find<LedgerList>(window.get(), "ledger-list-rider_free_agent_pouch")->entries().size(), 100);
}

// The window is read only where the loaded entries do not reach back 30 days.
TEST_F(FinancesScreenTest, TheNetOfALedgerThatReachesBackIsTheLoadedEntries) {
  backend.setTable("teams", QJsonArray{});
  const struct {
    int entries;
    int hoursApart;
    bool windowRead;
  } cases[] = {{2, 1, false}, {150, 8, false}, {150, 1, true}};
  // With 100 entries loaded, 150 entries 8 hours apart reach back 800 hours, past the 720 of 30
  // days, so no second read is needed. At 1 hour apart they reach back 100 hours and the window
  // must be read. Two entries are the whole ledger, so nothing is left to fetch.
  for (const auto& c : cases) {
    QJsonArray many;
    for (int i = 0; i < c.entries; ++i)
      many.append(entry(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')), "rider_free_agent_pouch", me, 1,
                        "prize_payout", now.addSecs(-3600 * c.hoursApart * (i + 1))));
    backend.setTable("credit_ledger", many);
    // The request log runs on through the rounds, so each round counts from where the last one
    // ended.
    const int before = int(backend.requestsTo("/rest/v1/credit_ledger").size());
    open();
    const int reads = int(backend.requestsTo("/rest/v1/credit_ledger").size()) - before;
    EXPECT_EQ(reads > 1, c.windowRead) << c.entries << " entries " << c.hoursApart << " h apart";
    // Entries exactly 30 days old are outside the window.
    const int inWindow = std::min(c.entries, 720 / c.hoursApart - (720 % c.hoursApart == 0 ? 1 : 0));
    // The expected nets are 2, 89 and 150. At 8 hours apart 720 / 8 is 90, and the 90th entry is
    // exactly 30 days old, so 89 count.
    EXPECT_EQ(textOf("net-rider_free_agent_pouch"), QStringLiteral("30-day net: +%1 LC").arg(inWindow));
    // The old screen goes before the next round, so that the lookups by name cannot hit its
    // labels.
    delete screen;
    screen = nullptr;
  }
}

TEST_F(FinancesScreenTest, TheOwnerSeesTheTreasuryWithItsCap) {
  ownsTeam();
  open();
  ASSERT_TRUE(shown("finances-tabs"));
  EXPECT_EQ(screen->currentTab(), 0);  // the pouch first
  showClubTab();
  EXPECT_EQ(balanceText("club"), "18,400 LC");
  // The cap line shows plain digits while the headroom, 10000 - 8200 = 1800, is grouped.
  EXPECT_EQ(textOf("salary-cap-line"), "8200 / 10000 committed");
  EXPECT_EQ(textOf("salary-cap-rest"), "1,800 LC of headroom");
  // Zero carries a plus sign, and ledger amounts have no thousands separator, unlike the balances.
  EXPECT_EQ(LedgerList::amountText(0), "+0");
  EXPECT_EQ(LedgerList::amountText(-500), "-500");
  EXPECT_EQ(LedgerList::amountText(37362), "+37362");
  EXPECT_EQ(LedgerList::amountText(-2500), "-2500");
}

TEST_F(FinancesScreenTest, AnUnreadClubBalanceOrLedgerIsNeverZeroOrEmpty) {
  ownsTeam();
  clubBalanceFails = true;
  // Replaces the fixture's fixed cap of 10000 with a failure.
  backend.onRpc("fn_team_salary_cap", [](const QJsonObject&, const test::FakeRequest&) {
    return test::FakeReply::restError(500, "XX000", "boom");
  });
  open();
  showClubTab();
  // A dash tells an unread balance from a real "0 LC".
  EXPECT_EQ(balanceText("club"), "—");
  EXPECT_FALSE(shown("salary-cap-card"));  // a failed cap lookup hides the card
  // The ledger is still listed when the balance fails, and the failure does not turn into an error
  // for the whole page.
  EXPECT_TRUE(shown("ledger-list-club"));
  EXPECT_FALSE(shown("finances-error"));

  // No line or Retry of its own: the app bar's Refresh reads again.
  clubBalanceFails = false;
  click("finances-refresh");
  ASSERT_TRUE(waitFor([&] { return balanceText("club") == "18,400 LC"; }));
}

// No part of a refresh keeps the last load's values: a failed pouch read
// replaces the data with the error text, a failed club balance reads "—", and
// a failed ownership lookup hides the club tab.
TEST_F(FinancesScreenTest, AFailedRefreshShowsWhatItCouldNotRead) {
  ownsTeam();
  open();
  EXPECT_EQ(balanceText("rider_free_agent_pouch"), "1,250 LC");

  clubBalanceFails = true;
  click("finances-refresh");
  // The pouch tab is still in front here; the club's text is read from its hidden page.
  ASSERT_TRUE(waitFor([&] { return balanceText("club") == "—"; }));
  EXPECT_TRUE(shown("finances-tabs"));

  clubBalanceFails = false;
  // Now the balance would succeed but the ownership lookup fails, so the tabs must go while the
  // pouch stays.
  backend.failWith("/rest/v1/teams", 500);
  click("finances-refresh");
  ASSERT_TRUE(waitFor([&] { return !shown("finances-tabs"); }));
  EXPECT_EQ(balanceText("rider_free_agent_pouch"), "1,250 LC");

  // The ownership lookup works again, so the missing tabs below come from the pouch's failure
  // alone.
  backend.clearFaults();
  pouchFails = true;
  click("finances-refresh");
  ASSERT_TRUE(waitFor([&] { return shown("finances-error") != nullptr; }));
  EXPECT_TRUE(textOf("finances-error").startsWith("Could not load the finances. "));
  EXPECT_FALSE(shown("ledger-list-rider_free_agent_pouch"));
  EXPECT_FALSE(shown("finances-tabs"));
}

TEST_F(FinancesScreenTest, ARefreshCountsOnFromTheShownBalanceAndMarksTheChange) {
  backend.setTable("teams", QJsonArray{});
  open();
  QorCountUp* first = nullptr;
  for (QorCountUp* c : window->findChildren<QorCountUp*>()) first = c;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->delta(), nullptr);  // the first showing does not count from 0
  // Takes the place of the fixture's handler, so the refresh brings 1000 after the 1250 shown
  // first, a change of -250.
  backend.onRpc("credit_balance",
                [](const QJsonObject&, const test::FakeRequest&) { return test::FakeReply::json(1000); });
  click("finances-refresh");
  ASSERT_TRUE(waitFor([&] { return balanceText("rider_free_agent_pouch") == "1,000 LC"; }));
  // The counter is looked up again, so the test does not rely on the refresh keeping the same
  // widget.
  QorCountUp* counter = nullptr;
  for (QorCountUp* c : window->findChildren<QorCountUp*>())
    if (c->isVisible()) counter = c;
  ASSERT_TRUE(counter);
  ASSERT_TRUE(counter->delta());
  EXPECT_EQ(counter->value(), 1000);
}

// The first load holds the page's shape: the filter, the balance card and six entries.
TEST_F(FinancesScreenTest, TheFirstLoadShowsThePagesShape) {
  backend.setTable("teams", QJsonArray{});
  backend.stallReplies(QStringLiteral("/rest/v1/"));
  // open() would wait for content that cannot arrive while the replies are held.
  screen = place(new FinancesScreen);
  settle();
  auto* loading = shown("finances-loading");
  ASSERT_TRUE(loading);
  EXPECT_TRUE(shown("filter-all"));
  QStringList labels;
  for (QorSkeleton* s : loading->findChildren<QorSkeleton*>()) labels << s->accessibleName();
  EXPECT_EQ(labels, (QStringList{"Loading balance", "Loading transactions"}));
  EXPECT_EQ(loading->findChildren<QorSkeletonRow*>().size(), 6);
  // The faults are cleared before the held replies are let go, so that requests which follow can
  // be answered.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  EXPECT_FALSE(shown("finances-loading"));
}

TEST_F(FinancesScreenTest, AFirstLoadThatFailsShowsTheErrorTextAndRefreshReadsAgain) {
  backend.setTable("teams", QJsonArray{});
  // Set before the screen is placed, because the first load must be the one that fails.
  pouchFails = true;
  screen = place(new FinancesScreen);
  ASSERT_TRUE(waitFor([&] { return shown("finances-error") != nullptr; }));
  EXPECT_TRUE(textOf("finances-error").startsWith("Could not load the finances. "));
  EXPECT_FALSE(shown("load-error-retry"));
  pouchFails = false;
  click("finances-refresh");
  ASSERT_TRUE(waitFor([&] { return shown("ledger-list-rider_free_agent_pouch") != nullptr; }));
  EXPECT_FALSE(shown("finances-error"));
}

TEST_F(FinancesScreenTest, CopyCsvQuotesAndNeutralisesAndCountsRows) {
  backend.setTable("teams", QJsonArray{});
  open();
  click("export-rider_free_agent_pouch");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "CSV copied (2 rows)");
  const QStringList lines = board.text().split('\n');
  ASSERT_EQ(lines.size(), 4);  // the header, two rows and the last line feed
  EXPECT_EQ(lines[0], "timestamp,reason,category,amount,account_kind,account_id");
  // Rows come newest first, and the category is worked out from the reason: prize_payout becomes
  // races.
  EXPECT_EQ(lines[1], now.addDays(-29).toUTC().toString(Qt::ISODateWithMs) +
                          ",prize_payout,races,300,rider_free_agent_pouch," + me);
  // The leading = gets an apostrophe so that a spreadsheet takes it as text; the field is then
  // quoted and its inner quotes are doubled.
  EXPECT_TRUE(lines[2].contains(",\"'=HYPERLINK(\"\"x\"\")\",")) << lines[2].toStdString();
  // The amount is a number, so its minus sign gets no apostrophe.
  EXPECT_TRUE(lines[2].contains(",-100,"));
  EXPECT_EQ(lines[3], "");
  // An empty ledger still yields the header and its line feed.
  EXPECT_EQ(ledgerCsv({}), "timestamp,reason,category,amount,account_kind,account_id\n");
}

TEST_F(FinancesScreenTest, TheHelpButtonOpensTheExplainer) {
  // The registry is shared by the whole process, so it is emptied before and after; here it then
  // holds the economy feature, which brings the explainer's route.
  FeatureRegistry::instance().clear();
  installEconomyFeature(FeatureRegistry::instance());
  backend.setTable("teams", QJsonArray{});
  test::useSignedInAppRouter(QStringLiteral("/settings"));
  place(new routing::RouterView(&appRouter(), window.get()));
  open();
  click("finances-contract-help");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/economy/contract-system"; }));
  EXPECT_TRUE(waitFor([&] { return shown<ContractSystemScreen>("contract-system-screen") != nullptr; }));
  // The router view holds a pointer to the router, so the window goes before the router is
  // replaced.
  window.reset();
  setAppRouterForTesting(nullptr);
  FeatureRegistry::instance().clear();
}

// Times are turned into UTC without losing microseconds: six decimals where digits beyond the
// milliseconds are set, else three. So .1234 is written .123400, .123000 is written .123, and
// 12:00 at +02:00 becomes 10:00Z.
TEST(LedgerCsvTest, TimesKeepTheServersDigits) {
  const struct {
    const char* ts;
    const char* written;
  } cases[] = {
      {"2026-01-02T10:00:00.123456+00:00", "2026-01-02T10:00:00.123456Z"},
      {"2026-01-02T12:00:00.000001+02:00", "2026-01-02T10:00:00.000001Z"},
      {"2026-01-02T10:00:00.1234Z", "2026-01-02T10:00:00.123400Z"},
      {"2026-01-02T10:00:00.123999+00:00", "2026-01-02T10:00:00.123999Z"},
      {"2026-01-02T10:00:00.123000Z", "2026-01-02T10:00:00.123Z"},
      {"2026-01-02T10:00:00.5+00:00", "2026-01-02T10:00:00.500Z"},
      {"2026-01-02T10:00:00+00:00", "2026-01-02T10:00:00.000Z"},
  };
  for (const auto& c : cases) {
    const CreditLedgerEntry e = CreditLedgerEntry::fromMap(QJsonObject{{"id", "l1"},
                                                                       {"account_kind", "club"},
                                                                       {"account_id", "t1"},
                                                                       {"amount", 5},
                                                                       {"reason", "sponsor"},
                                                                       {"ts", c.ts}});
    // Part 1 is the row after the header and its first column is the time. value() gives an empty
    // string if the row is missing, so the check fails without a crash.
    EXPECT_EQ(ledgerCsv({e}).split('\n').value(1).section(',', 0, 0), c.written) << c.ts;
  }
}

TEST(LedgerTimeTextTest, LocalTimeInAFixedEnglishFormWithTheDayPeriod) {
  EXPECT_EQ(ledgerTimeText(QDateTime(QDate(2025, 3, 5), QTime(15, 7), Qt::UTC)), "Mar 5, 2025 3:07 PM");
  // Hour 0 reads as 12 AM, and the minutes keep their leading zero.
  EXPECT_EQ(ledgerTimeText(QDateTime(QDate(2025, 3, 5), QTime(0, 5), Qt::UTC)), "Mar 5, 2025 12:05 AM");
}

// A field is quoted only where it would split a column or was neutralised.
TEST(LedgerCsvTest, TextFieldsAreQuotedOnlyWhereNeeded) {
  // A leading + or - is neutralised with an apostrophe and quoted. A comma, a quote or a line feed
  // leads to quoting alone, and an empty field stays bare.
  const struct {
    const char* field;
    const char* written;
  } cases[] = {
      {"prize_payout", "prize_payout"}, {"+1", "\"'+1\""},   {"-x", "\"'-x\""},        {"a,b", "\"a,b\""},
      {"a\"b", "\"a\"\"b\""},            {"a\nb", "\"a\nb\""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(csvTextField(c.field), c.written) << c.field;
}

}  // namespace
}  // namespace qor
