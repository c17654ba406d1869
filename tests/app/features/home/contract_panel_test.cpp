/*
 * Checks the contract panel of the home page at two levels. The first tests turn a summary into
 * fields and then into a grid of label and value cells, with no widget, network or signed-in user.
 * The later ones put the real panel on a visible host widget, feed it through a fake backend and
 * read its labels back by object name. They share process-wide league cache and settings objects,
 * so the fixture empties both before and after each case. A panel test builds the panel, waits for
 * it to settle, pumps events and only then looks at the screen.
 */
#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"
#include "app/features/home/models/contract_panel_values.h"
#include "app/features/home/views/contract_panel.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The grid as "LABEL=value" texts, "?" for a skeleton, "" for the filler.
QStringList texts(const QList<std::array<KV, 2>>& grid) {
  QStringList out;
  // Cells come out row by row, two to a row, so the index of a cell is row * 2 + column. The money
  // cell that later tests read as [4] is thus row 2, column 0.
  for (const auto& row : grid)
    for (const KV& kv : row) out << (kv.label ? *kv.label : "?") + "=" + (kv.value ? *kv.value : "?");
  return out;
}

// The baseline the grid tests start from and then take things away from. The role appears twice on
// purpose: the roster row says "rider" while the team roles say captain and manager, so the text
// shown tells which of them was used.
HomeSummary rider() {
  HomeSummary s;
  s.isFreeAgent = false;
  s.rosterRow = MyRosterRow{};
  s.rosterRow->teamName = QStringLiteral("Harbour Flyers");
  s.rosterRow->divisionName = QStringLiteral("Pro Tour");
  s.rosterRow->role = QStringLiteral("rider");
  s.teamRoles = {QStringLiteral("captain"), QStringLiteral("manager")};
  s.contract = HomeContract{1};
  s.dowry = 2500;
  s.races = 12;
  s.wins = 3;
  return s;
}

TEST(ContractCareerGrid, ARiderWithAContract) {
  // The roster row's "rider" and the "captain" role both lose to "manager" in the first cell. The
  // second argument says the summary is loaded, the third whether the window is open. 2500 reads
  // as "2,500 LC", and the seventh value is followed by an empty filler that keeps the last row
  // two cells wide.
  EXPECT_EQ(texts(contractCareerGrid(ContractCareerFields::from(rider()), true, false)),
            (QStringList{"CURRENT CONTRACT=Harbour Flyers · Manager", "EXPIRES IN=1 season", "DIVISION=Pro Tour",
                         "TRANSFER WINDOW=Closed", "PENDING DOWRY=2,500 LC (next signing offset)",
                         "RACES ATTENDED=12", "CAREER WINS=3", "="}));
}

TEST(ContractCareerGrid, WithoutAContractRosterRowOrRoles) {
  HomeSummary s = rider();
  s.contract.reset();
  s.teamRoles.clear();
  // A dowry of zero is worded as "None", not as "0 LC".
  s.dowry = 0;
  const ContractCareerFields noContract = ContractCareerFields::from(s);
  EXPECT_EQ(noContract.contract, QStringLiteral("No contract"));
  EXPECT_EQ(noContract.role, QStringLiteral("Rider"));  // the roster row's role, labelled
  EXPECT_EQ(texts(contractCareerGrid(noContract, true, true))[4], QStringLiteral("PENDING DOWRY=None"));
  // The rider still does not count as a free agent here, so the missing team and role become
  // dashes and not "Free Agent".
  s.rosterRow.reset();
  EXPECT_EQ(texts(contractCareerGrid(ContractCareerFields::from(s), true, true))[0],
            QStringLiteral("CURRENT CONTRACT=— · —"));
  // Zero takes the plural just like three. The singular "1 season" is covered by the case above.
  for (int seasons : {0, 3}) {
    EXPECT_EQ(contractSeasonsText(HomeContract{seasons}), QString::number(seasons) + QStringLiteral(" seasons"));
  }
}

TEST(ContractCareerGrid, TheStartValuesAndTheSkeleton) {
  // Nobody signed in: the start values once loaded; the window per the settings.
  EXPECT_EQ(texts(contractCareerGrid(ContractCareerFields{}, true, std::nullopt)),
            (QStringList{"CURRENT CONTRACT=Free Agent", "EXPIRES IN=—", "DIVISION=—", "TRANSFER WINDOW=—",
                         "FREE-AGENT POUCH=0 LC (race entries)", "RACES ATTENDED=0", "CAREER WINS=0", "="}));
  // Not loaded: every value but the window's is a skeleton, the money cell has no label either.
  EXPECT_EQ(texts(contractCareerGrid(ContractCareerFields{}, false, true)),
            (QStringList{"CURRENT CONTRACT=?", "EXPIRES IN=?", "DIVISION=?", "TRANSFER WINDOW=Open", "?=?",
                         "RACES ATTENDED=?", "CAREER WINS=?", "="}));
}

// Hosts one real panel against the fake backend. The summary handler reads the member at the time
// of the call and counts the calls, so a test can tell a repaint from a new read.
class ContractPanelTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // Both objects outlive a single test. Without this reset, a summary or a window state left by
    // an earlier case could be shown in place of the one the fake backend serves.
    LeagueCache::instance().clear();
    LeagueSettingsService::instance().resetForTesting();
    backend.onRpc(QStringLiteral("fn_my_home_summary"), [this](const QJsonObject&, const test::FakeRequest&) {
      ++summaryCalls;
      return test::FakeReply::json(summary);
    });
    signIn();
  }
  void TearDown() override {
    // The panel goes first, so that the cache and settings resets below cannot reach a live
    // widget.
    host.reset();
    LeagueCache::instance().clear();
    LeagueSettingsService::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
  // The host owns the panel through Qt's parent link, so the raw pointer is good until the host is
  // reset. The host has to be shown, because shownValue() goes by isVisible(), which is false for
  // children of a hidden window.
  ContractCareerPanel* make() {
    host = std::make_unique<QWidget>();
    host->resize(520, 400);
    auto* layout = new QVBoxLayout(host.get());
    panel = new ContractCareerPanel(host.get());
    layout->addWidget(panel);
    host->show();
    return panel;
  }
  bool settle() {
    // A failed first read also ends as loaded and not busy, so true means the read is over, not
    // that it succeeded.
    return test::waitUntil([this] { return panel->isLoaded() && !panel->isBusy(); });
  }
  // Gives three kinds of answer: "(hidden)" when the cell is absent or not visible, "(skeleton)"
  // when it has no value label yet, and otherwise the label's text.
  QString shownValue(const char* cell) const {
    auto* kv = host->findChild<QWidget*>(QString::fromLatin1(cell));
    if (!kv || !kv->isVisible()) return QStringLiteral("(hidden)");
    auto* value = kv->findChild<QLabel*>(QStringLiteral("home-career-value"));
    return value ? value->text() : QStringLiteral("(skeleton)");
  }

  QJsonObject summary{{"rider", QJsonObject{{"is_free_agent", false}}},
                      {"roster_row", QJsonObject{{"team_id", "team-1"}, {"team_name", "Harbour Flyers"}, {"role", "captain"},
                                                 {"division_name", "Pro Tour"}}},
                      {"team_roles", QJsonArray{"captain"}},
                      {"contract", QJsonObject{{"seasons_remaining", 2}}},
                      {"races", 4},
                      {"wins", 1}};
  int summaryCalls = 0;
  std::unique_ptr<QWidget> host;
  ContractCareerPanel* panel = nullptr;
};

TEST_F(ContractPanelTest, ShowsTheReadSummaryAndFollowsTheSettingsWithoutAReload) {
  make();
  ASSERT_TRUE(settle());
  test::pumpEvents();
  EXPECT_EQ(shownValue("home-career-current-contract"), QStringLiteral("Harbour Flyers · Captain"));
  EXPECT_EQ(shownValue("home-career-expires-in"), QStringLiteral("2 seasons"));
  EXPECT_EQ(shownValue("home-career-transfer-window"), QStringLiteral("—"));  // settings never loaded
  const int calls = summaryCalls;
  // The value is set straight on the shared settings object, with no backend involved. The
  // unchanged call count below proves that the panel repainted from the summary it already held.
  LeagueSettingsService::instance().settings().setValue(LeagueSettings{.transferWindowOpen = true, .loaded = true});
  test::pumpEvents();
  EXPECT_EQ(shownValue("home-career-transfer-window"), QStringLiteral("Open"));
  EXPECT_EQ(summaryCalls, calls);
}

TEST_F(ContractPanelTest, TheWindowStaysKnownAfterTheSettingsAreSaved) {
  backend.setTable(QStringLiteral("league_settings"),
                   QJsonArray{QJsonObject{{"id", "default"}, {"transfer_window_open", true}}});
  backend.setRpcResult(QStringLiteral("fn_league_transfer_window_open"), true);
  await(LeagueSettingsService::instance().load());
  make();
  ASSERT_TRUE(settle());
  test::pumpEvents();
  EXPECT_EQ(shownValue("home-career-transfer-window"), QStringLiteral("Open"));
  // Saving leaves the settings marked as not loaded, as the next line asserts. The panel must
  // still say "Open" and not fall back to the dash for an unknown window.
  await(LeagueSettingsService::instance().saveAll(false, 5000));
  ASSERT_FALSE(LeagueSettingsService::instance().settings().value().loaded);  // recovery reads the row again
  test::pumpEvents();
  EXPECT_EQ(shownValue("home-career-transfer-window"), QStringLiteral("Open"));
}

TEST_F(ContractPanelTest, AFailedFirstReadOffersRetryAndTheRetryReadsAgain) {
  // The fault must be in place before the panel is built, because it is the very first read that
  // has to fail.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 500);
  make();
  ASSERT_TRUE(settle());
  test::pumpEvents();
  auto* error = host->findChild<QWidget*>(QStringLiteral("home-career-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_TRUE(panel->hasError());
  backend.clearFaults();
  // Holding back one reply keeps the retry in flight long enough to look at the skeleton.
  // Otherwise the answer could arrive before the checks below.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 1);
  auto* retry = error->findChild<QPushButton*>(QStringLiteral("home-load-error-retry"));
  ASSERT_NE(retry, nullptr);
  retry->click();
  test::pumpEvents();
  EXPECT_FALSE(panel->isLoaded());  // the skeleton shows again
  EXPECT_EQ(shownValue("home-career-current-contract"), QStringLiteral("(skeleton)"));
  // The request has to have reached the backend before it is released, or there would be nothing
  // held to let go.
  ASSERT_TRUE(test::waitUntil([this] { return backend.stalledCount() == 1; }));
  backend.releaseStalled();
  ASSERT_TRUE(settle());
  test::pumpEvents();
  EXPECT_FALSE(panel->hasError());
  EXPECT_EQ(shownValue("home-career-races-attended"), QStringLiteral("4"));
}

TEST_F(ContractPanelTest, ALaterFailureKeepsTheValuesAndACacheChangeReloadsOnceAtATime) {
  make();
  ASSERT_TRUE(settle());
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 1);
  LeagueCache::instance().invalidateStandings();  // drops the summary and pings
  test::pumpEvents();
  EXPECT_TRUE(panel->isBusy());
  ASSERT_TRUE(test::waitUntil([this] { return backend.stalledCount() == 1; }));
  LeagueCache::instance().invalidateStandings();  // a change while that reload runs starts none
  test::pumpEvents();
  // Two requests: the first read and the reload still being held. The second invalidation added
  // none.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_my_home_summary")).size(), 2);
  backend.releaseStalled();
  ASSERT_TRUE(settle());
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 500);
  LeagueCache::instance().invalidateStandings();
  test::pumpEvents();
  ASSERT_TRUE(settle());
  // Exactly one more, for the failing reload. The change that came during the held reload was not
  // queued for later, or there would be four.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_my_home_summary")).size(), 3);
  test::pumpEvents();
  // Values from an earlier good read outrank a later failure: no error is raised and the old texts
  // stay.
  EXPECT_FALSE(panel->hasError());
  EXPECT_EQ(shownValue("home-career-current-contract"), QStringLiteral("Harbour Flyers · Captain"));
}

}  // namespace
}  // namespace qor
