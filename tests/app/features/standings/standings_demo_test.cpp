/*
 * Runs the standings page against a fake backend seeded with the demo league, through the real
 * router and a real window. A test signs in, sets the shell tab, installs the signed-in router,
 * opens the window and then pumps events until the screen reports its data, because loading is
 * asynchronous. The feature registry, league cache, history cache and shell tab are shared by the
 * whole process, so the fixture resets them before and after each test. Checks go through the
 * screen's own data and through widgets found by object name.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/standings/screens/standings_screen.h"
#include "app/features/standings/services/standings_history_cache.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "app/features/standings/views/past_seasons_list.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <memory>

namespace qor {
// Declared by hand because none of the includes is named for it; a change to its signature has to
// be repeated here or the test stops linking.
void installStandingsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The demo league (tools/run) holds what the standings read: both divisions'
// boards, the snapshots of every raced stage (and of the season before,
// which must stay out), the home board's zones and the finished seasons.
class StandingsDemoTest : public FakeBackendServiceTest {
 protected:
  // The base class goes first because the seeding below uses its backend. A failed seed returns
  // early through ASSERT_TRUE, and the test body is then skipped. The registry is emptied before
  // the two installs so that features registered by an earlier test do not pile up.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installStandingsFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    StandingsHistoryCache::clear();
    appShellTab().setValue({});
  }
  // Runs in reverse: the window goes first, while the router, caches and registry its widgets may
  // still use exist, and the base fixture goes last.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
    StandingsHistoryCache::clear();
    appShellTab().setValue({});
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  // The demo accounts share one password, so the email alone decides which user is signed in.
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  // Searches afresh on each call, so callers never hold a screen that a rebuild has replaced.
  // Gives null while no standings screen is visible, which is why the waits test it first. The
  // window must already be open.
  StandingsScreen* screen() const {
    for (StandingsScreen* s : window->findChildren<StandingsScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Evaluates done once more after pumping and returns that answer, so the condition must be
  // repeatable and still hold when the pumping ends.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  // Both lookups above dereference this, so it has to be set before they are called and not used
  // after a reset.
  std::unique_ptr<QWidget> window;
};

TEST_F(StandingsDemoTest, BothAccountsSeeTheirDivisionWithItsHistoryAndThePastSeasons) {
  for (const char* email : {"manager@demo.qorvane.test", "rider@demo.qorvane.test"}) {
    SCOPED_TRACE(email);
    signInAs(email);
    appShellTab().setValue({QStringLiteral("/standings"), 2});
    useSignedInAppRouter(QStringLiteral("/standings"));
    window = showAppRouterWindow(QSize(1280, 900));
    // History and the user's team are awaited together, since the checks below need both.
    ASSERT_TRUE(waitFor([this] { return screen() && screen()->v2().history && screen()->v2().myTeamId; }));
    // Taken by value, so later rebuilds of the screen cannot change what is compared.
    const StandingsV2Data data = screen()->v2();
    EXPECT_EQ(data.divisionName, QStringLiteral("World Tour"));
    EXPECT_EQ(data.history->stagesScored(), 3);  // the season before stays out
    // Three raced and five to come make eight stages; without the cancelled one seven count, and 7
    // - 3 = 4.
    EXPECT_EQ(data.history->stagesLeft(), 4);  // five to come, Stage 7 called off
    EXPECT_EQ(data.history->teams.size(), 4);
    appShellTab().setValue({QStringLiteral("/standings"), 2});
    // A few rounds of events let the tab change and the layout settle before widgets are looked
    // up.
    for (int i = 0; i < 5; ++i) pumpEvents();
    auto* table = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->rowKeys().contains(QStringLiteral("zone-relegation")));
    appShellTab().setValue({QStringLiteral("/standings"), 3});
    // The list can exist before its seasons arrive, so the wait asks for isLoaded and not just for
    // the widget.
    ASSERT_TRUE(waitFor([this] {
      auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
      return list && list->isLoaded();
    }));
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    // Season 3, Spring 2025, Winter 2024 and the pre-launch Season 1, newest first.
    ASSERT_EQ(list->seasons().size(), 4);
    EXPECT_EQ(list->seasons()[0].name, QStringLiteral("Season 3"));
    EXPECT_EQ(list->seasons()[3].name, QStringLiteral("Season 1"));
    // The seasons stack under the card's header, 8 px apart, however tall the card.
    for (int i = 0; i < 5; ++i) pumpEvents();
    // Walks the three neighbouring pairs of the four seasons asserted above; the last index read
    // is 3.
    for (int i = 0; i + 1 < 4; ++i) {
      auto* upper = shown(QStringLiteral("past-season-") + list->seasons()[i].id);
      auto* lower = shown(QStringLiteral("past-season-") + list->seasons()[i + 1].id);
      ASSERT_TRUE(upper && lower);
      // Both edges are mapped into window coordinates, so the check holds whatever parents the
      // rows have. An upper row at y 200 with height 60 ends at 260, and the next must start at
      // 268.
      EXPECT_EQ(lower->mapTo(window.get(), QPoint()).y() - upper->mapTo(window.get(), QPoint(0, upper->height())).y(),
                8);
    }
    EXPECT_TRUE(list->teamId().has_value());
    // Everything tied to the first account goes before the second signs in, the window ahead of
    // the router it was built on. Cached data left behind could otherwise satisfy the second
    // pass's checks.
    window.reset();
    setAppRouterForTesting(nullptr);
    run(SupabaseService::client().auth().signOut());
    LeagueCache::instance().clear();
    StandingsHistoryCache::clear();
  }
}

TEST_F(StandingsDemoTest, TheDivisionChipsSwitchBetweenTheWorldTourAndProTourBoards) {
  signInAs("manager@demo.qorvane.test");
  appShellTab().setValue({QStringLiteral("/standings"), 2});
  useSignedInAppRouter(QStringLiteral("/standings"));
  window = showAppRouterWindow(QSize(1280, 900));
  // Also waits for a non-empty board, so that the ids recorded below are a meaningful baseline.
  ASSERT_TRUE(waitFor([this] { return screen() && !screen()->boardsLoading() && !screen()->teams().isEmpty(); }));
  const auto teamIds = [this] {
    QStringList ids;
    for (const TeamStandingRow& row : screen()->teams()) ids << row.teamId;
    return ids;
  };
  // Despite its name this holds the ids of the World Tour board, the one shown at the start, in
  // board order.
  const QStringList pro = teamIds();
  EXPECT_EQ(screen()->v2().divisionName, QStringLiteral("World Tour"));
  struct Step {
    const char* chip;
    const char* name;
  };
  // Away, back and away again, so the last step returns to a division that was already opened
  // once.
  for (const Step step : {Step{"division-20000000-0000-4000-8000-000000000002", "Pro Tour"},
                          Step{"division-20000000-0000-4000-8000-000000000001", "World Tour"},
                          Step{"division-20000000-0000-4000-8000-000000000002", "Pro Tour"}}) {
    SCOPED_TRACE(step.chip);
    auto* chip = shown<TapTarget>(QString::fromLatin1(step.chip));
    ASSERT_NE(chip, nullptr);
    chip->press();
    // The division name is part of the condition because the loading flags may still be false
    // right after the press.
    ASSERT_TRUE(waitFor([&] {
      return screen() && !screen()->boardsLoading() && !screen()->isLoading() &&
             screen()->v2().divisionName == QString::fromLatin1(step.name);
    }));
    for (int i = 0; i < 5; ++i) pumpEvents();
    EXPECT_EQ(screen()->v2().divisionName, QString::fromLatin1(step.name));
    // The boards are the division's own, and the user's division stays theirs.
    EXPECT_EQ(teamIds() == pro, QByteArray(step.name) == "World Tour");
    // Wrapping the name in QByteArray compares the text; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(screen()->v2().isMyDivision, QByteArray(step.name) == "World Tour");
  }
}

// The overview's sprint and mountains boards are points contests led by the
// most points, the leader the league home and the stage pages name (their
// jersey standings), and the season's leader is that rider.
TEST_F(StandingsDemoTest, TheOverviewsPointsJerseysReadAsPointsUnderTheirLeader) {
  // Rider ids are part of the tiles' object names, so this id is enough to recognise who leads a
  // board.
  const QString pavel = QStringLiteral("50000000-0000-4000-8000-00000000000f");
  signInAs("rider@demo.qorvane.test");
  appShellTab().setValue({QStringLiteral("/standings"), 0});
  useSignedInAppRouter(QStringLiteral("/standings"));
  window = showAppRouterWindow(QSize(1280, 900));
  // The id is spelled out again because the lambda captures only this, not the local above.
  ASSERT_TRUE(waitFor([this] {
    return screen() && !screen()->boardsLoading() && shown(QStringLiteral("standings-overview-kom-rider-") +
                                                           QStringLiteral("50000000-0000-4000-8000-00000000000f"));
  }));
  // The key serves twice: as the card's object name and as the prefix of its riders' names, key +
  // "-rider-" + id.
  struct Board {
    const char* key;
    QStringList values;
  };
  for (const Board& board : {Board{"standings-overview-sprint", {"40 pts", "36 pts", "36 pts"}},
                             Board{"standings-overview-kom", {"20 pts", "18 pts", "18 pts"}}}) {
    SCOPED_TRACE(board.key);
    QWidget* card = shown(QString::fromLatin1(board.key));
    ASSERT_NE(card, nullptr);
    QStringList values;
    for (auto* value : card->findChildren<JerseyStandingValue*>()) values << value->text();
    EXPECT_EQ(values, board.values);
    QStringList riders;
    for (QWidget* w : card->findChildren<QWidget*>())
      if (w->objectName().startsWith(QString::fromLatin1(board.key) + QStringLiteral("-rider-"))) riders << w->objectName();
    // Has to stop the test here, as first() must not be called on an empty list.
    ASSERT_FALSE(riders.isEmpty());
    EXPECT_EQ(riders.first(), QString::fromLatin1(board.key) + QStringLiteral("-rider-") + pavel);
  }
  auto* leader = shown<QorTextLine>(QStringLiteral("standings-season-leader-name"));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->text(), QStringLiteral("Pavel Keller"));
}

}  // namespace
}  // namespace qor::test
