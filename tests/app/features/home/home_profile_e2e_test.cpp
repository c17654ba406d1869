/*
 * Signs the demo manager in against a seeded fake backend, opens the home through the app's router
 * and reads what its cards ended up showing. The tests share one path: open the window, expand a
 * section by clicking its header, wait for the card's data, then compare fields. Services here are
 * singletons that outlive a test, so the fixture resets them at both ends. One test changes the
 * league and switches accounts before it opens the window.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/routing/app_router.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/account/account_install.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/radar_card.h"
#include "app/features/home/views/radar_panel.h"
#include "app/features/home/views/team_report_card.h"
#include "app/features/home/views/team_report_parts.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
// Declared by hand in the namespace of its definition; the signature has to match that definition
// or the test won't link.
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The rider profile and team report sections of the manager home, end to
// end on the demo league: the app's router shows "/", the sections are
// opened as a user opens them, and the cards read the demo's summary and
// board through the app's HTTP stack.
class HomeProfileE2eTest : public FakeBackendServiceTest {
 protected:
  // The registry is emptied before the features are installed, so none is registered twice. The
  // seed comes before the sign-in because the account exists only once the demo league is loaded.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    LeagueSettingsService::instance().resetForTesting();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A fatal failure here makes the test framework skip the test body, but TearDown still runs.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                            QStringLiteral("demo-league")));
  }
  // The window goes first, while the router and the services its widgets use are still in place;
  // only then are those reset.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    OfficialMailBadge::instance().reset();
    LeagueSettingsService::instance().resetForTesting();
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  // A failed ASSERT leaves just this helper, not the calling test, which is why the tests check
  // their card for null again after opening a section.
  void openApp(int width) {
    useSignedInAppRouter(QStringLiteral("/"));
    window = showAppRouterWindow(QSize(width, 900));
    ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("home-section-profile")) != nullptr; }));
    settle();
  }
  // Opens a section by its header, as a click does.
  void open(const char* section) {
    QWidget* s = shown(QString::fromLatin1(section));
    ASSERT_NE(s, nullptr);
    // The header's object name says nothing of its section, so the search starts from the section
    // and not from the window.
    auto* header = s->findChild<QWidget*>(QStringLiteral("qor-collapsible-header"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    settle();
  }
  // The condition is evaluated once more after pumping, so the result tells the state at return,
  // whether the pump ended by success or by its limit.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Several passes, because handling one event can queue another that a single pass would leave
  // waiting.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }

  std::unique_ptr<QWidget> window;
};

TEST_F(HomeProfileE2eTest, TheRiderProfileShowsTheDemoRidersNumbersAndContract) {
  openApp(1280);
  open("home-section-profile");
  auto* card = shown<CombinedRadarCard>(QStringLiteral("home-radar-card"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->powerPanel()->inputs().valueTexts, (QStringList{"66", "58", "71", "69", "78", "62"}));
  EXPECT_FALSE(card->conditionPanel()->inputs().empty);
  EXPECT_EQ(card->conditionPanel()->inputs().shortLabels, (QStringList{"FIT", "MOR", "ZRS", "FAT", "VAL"}));
  EXPECT_EQ(card->inputs().riderName, QStringLiteral("Mara Lind"));
  ContractCareerPanel* career = card->careerPanel();
  // The career panel loads its own data after the card is on screen, so its fields are read only
  // once it reports loaded.
  ASSERT_TRUE(waitFor([&] { return career->isLoaded(); }));
  EXPECT_EQ(career->fields().team, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(career->fields().role, QStringLiteral("Manager"));
  EXPECT_EQ(career->fields().contract, QStringLiteral("1 season"));
}

// After a league admin dissolves Harbour Flyers, the demo rider's profile
// tells a free agent's story: no team, role or contract, his free-agent
// pouch as it was, and his share of the treasury in his pending dowry,
// which offsets his next signing.
TEST_F(HomeProfileE2eTest, AfterADissolveTheRidersCareerShowsAFreeAgentWithHisShareAsDowry) {
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  // Sums the signed ledger entries of one account kind for this rider: entries of 500 and -200
  // give 300. It reads the backend's table directly, so it doesn't depend on who is signed in.
  const auto balance = [&](const QString& kind) {
    qint64 sum = 0;
    for (const QJsonValue& v : backend.table(QStringLiteral("credit_ledger"))) {
      const QJsonObject e = v.toObject();
      if (e.value(u"account_kind").toString() == kind && e.value(u"account_id").toString() == tomas)
        sum += qint64(e.value(u"amount_credits").toDouble());
    }
    return sum;
  };
  // Both balances are taken before the dissolve, so the checks below compare differences and hold
  // whatever amounts the seed gives him.
  const qint64 pouch = balance(QStringLiteral("rider_free_agent_pouch"));
  const qint64 dowry = balance(QStringLiteral("rider_dowry"));
  // Replaces the manager's session from SetUp, as the dissolve is an admin's call; the rider signs
  // in after it and before the window opens, so the home is first built for him.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("admin@demo.qorvane.test"),
                                                          QStringLiteral("demo-league")));
  run(SupabaseService::client().rpc(
      QStringLiteral("fn_admin_dissolve_team"),
      QJsonObject{{"p_team", "30000000-0000-4000-8000-000000000001"}, {"p_reason", "ticket #12"}}));
  // What the dissolve added to his dowry: 100 before and 350 after make a share of 250.
  const qint64 share = balance(QStringLiteral("rider_dowry")) - dowry;
  EXPECT_GT(share, 0);
  EXPECT_EQ(balance(QStringLiteral("rider_free_agent_pouch")), pouch);
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"),
                                                          QStringLiteral("demo-league")));
  const QJsonArray caps = run(SupabaseService::client().rpc(QStringLiteral("fn_my_capabilities"))).toArray();
  EXPECT_TRUE(caps.isEmpty()) << "no rights in a team that is gone";
  openApp(1280);
  open("home-section-profile");
  auto* card = shown<CombinedRadarCard>(QStringLiteral("home-radar-card"));
  ASSERT_NE(card, nullptr);
  ContractCareerPanel* career = card->careerPanel();
  ASSERT_TRUE(waitFor([&] { return career->isLoaded(); }));
  EXPECT_TRUE(career->fields().freeAgent);
  EXPECT_EQ(career->fields().team, QStringLiteral("—"));
  EXPECT_EQ(career->fields().contract, QStringLiteral("No contract"));
  // A free agent's cell is his pouch, untouched; the share waits in his dowry.
  EXPECT_EQ(career->fields().pouch, pouch);
  // Ties the panel to the ledger: the figure shown has to be the old dowry plus the share, not the
  // share alone.
  EXPECT_EQ(career->fields().dowry, dowry + share);
}

TEST_F(HomeProfileE2eTest, TheTeamReportLinksOpenTheTeamHubAndTheStandings) {
  openApp(1280);
  open("home-section-team-report");
  auto* card = shown<TeamReportCard>(QStringLiteral("home-report-card"));
  ASSERT_NE(card, nullptr);
  // The team and its division rules are both awaited, since the lines below dereference each of
  // them.
  ASSERT_TRUE(waitFor([&] { return card->team() && card->divisionRules(); }));
  settle();
  EXPECT_EQ(card->team()->name, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(card->divisionRules()->downName, QStringLiteral("Pro Tour"));
  auto* monogram = shown<TeamMonogram>(QStringLiteral("home-report-monogram"));
  ASSERT_NE(monogram, nullptr);
  EXPECT_EQ(monogram->initials(), QStringLiteral("HF"));
  // Each round leaves the home by one link and comes back, so the button is looked up afresh and
  // no pointer is kept across the navigation.
  for (const auto& [key, route] :
       {std::pair{"home-report-my-team", "/my-team"}, std::pair{"home-report-standings-link", "/standings"}}) {
    auto* link = shown<QPushButton>(QString::fromLatin1(key));
    ASSERT_NE(link, nullptr) << key;
    link->click();
    settle();
    EXPECT_EQ(appRouter().currentLocation(), QString::fromLatin1(route));
    appRouter().go(QStringLiteral("/"));
    settle();
    // Waits until the home is showing its report again; the next round needs the section still
    // open, as nothing here reopens it.
    ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(QString::fromLatin1(key)) != nullptr; }));
  }
}

}  // namespace
}  // namespace qor::test
