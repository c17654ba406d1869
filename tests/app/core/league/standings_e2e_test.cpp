// The standings read end to end: the league data service over the app's own
// HTTP stack and real sockets, against the fake backend.
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>

namespace qor {
namespace {

const char* kStandings = R"({
  "season": {"season_id":"s1","name":"Spring","status":"active","next_stage_at":"2026-03-01 19:00:00.5+01:00"},
  "divisions": [{"id":"d1","name":"Pro","tier":1},{"id":"d2","name":"Open","tier":2}],
  "my_division_id": "d2", "division_id": "d1",
  "teams": [{"team_id":"t1","team_name":"Alpha","total_points":120,"position":1,"division_id":"d1"}],
  "yellow": [{"rider_id":"r1","display_name":"Ann","total_value":31.5,"position":1}],
  "team_count": 1, "rider_count": 1
})";

class StandingsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    ASSERT_TRUE(backend.listen());
    backend.setRpcResult(QStringLiteral("fn_standings_latest"), QJsonDocument::fromJson(kStandings).object());
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;  // no transport: the app's own retrying, connection-reporting stack
    test::run(SupabaseService::initializeWith(std::move(options)));
    LeagueCache::setInstanceForTesting(&cache);
  }
  void TearDown() override {
    LeagueCache::setInstanceForTesting(nullptr);
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
  LeagueCache cache;
};

TEST_F(StandingsEndToEndTest, TheCachedReadSendsOnlyTheDivisionAndReadsTheRecords) {
  LeagueCache::StandingsRead read;
  read.divisionId = QStringLiteral("d1");
  const StandingsLatest s = test::run(cache.standingsLatest(read).task());

  const auto sent = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_standings_latest"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().method, "POST");
  EXPECT_EQ(sent.first().json().toObject(), (QJsonObject{{"p_division", "d1"}}));
  EXPECT_EQ(sent.first().header("apikey"), "sb_publishable_test");

  ASSERT_TRUE(s.season);
  EXPECT_EQ(s.season->id, "s1");
  ASSERT_TRUE(s.season->nextStageAt);
  EXPECT_EQ(s.season->nextStageAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(18, 0, 0, 500), Qt::UTC));
  EXPECT_EQ(s.divisions.size(), 2);
  EXPECT_EQ(s.divisionId, "d1");
  EXPECT_EQ(s.myDivisionId, "d2");
  ASSERT_EQ(s.teams.size(), 1);
  EXPECT_EQ(s.teams.first().teamName, "Alpha");
  ASSERT_EQ(s.yellow.size(), 1);
  EXPECT_EQ(s.yellow.first().totalValue, 31.5);

  // A second read within the lifetime is served from the cache.
  const StandingsLatest again = test::run(cache.standingsLatest(read).task());
  EXPECT_EQ(again, s);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_standings_latest")).size(), 1);
}

TEST_F(StandingsEndToEndTest, ADirectCallerMaySendTheSeason) {
  test::run(LeagueDataService::instance().standingsLatest(QStringLiteral("s0"), std::nullopt));
  const auto sent = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_standings_latest"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().json().toObject(), (QJsonObject{{"p_season", "s0"}}));
}

TEST_F(StandingsEndToEndTest, ARefusalReachesTheCallerAsTheBackendsError) {
  backend.rpcError(QStringLiteral("fn_standings_latest"), 400, QStringLiteral("P0001"), QStringLiteral("no season"));
  try {
    test::run(LeagueDataService::instance().standingsLatest());
    ADD_FAILURE() << "no failure";
  } catch (const backend::RestError& e) {
    EXPECT_EQ(e.code(), "P0001");
    EXPECT_EQ(e.message(), "no season");
  }
}

}  // namespace
}  // namespace qor

#include "app/core/config/config_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/backend/connection_recovery.h"
#include "lib/net/net_errors.h"

namespace qor {
namespace {

QCoro::Task<> showStandings(LeagueCache* cache, std::optional<StandingsLatest>* shown) {
  LeagueCache::StandingsRead read;
  read.divisionId = QStringLiteral("d1");
  read.force = true;  // the silent refresh after a reconnect reads again
  *shown = co_await cache->standingsLatest(read).task();
}

// The road of one request when the network goes away and comes back: the read
// fails (after its one resend), the app goes offline, the back-off probe finds
// the backend again, and the screen that listens to the recoveries refreshes
// without showing anything but the new data.
TEST_F(StandingsEndToEndTest, AFailureFollowedByARecoveryRefreshesSilently) {
  VirtualClock clock;
  clock.install();
  installConnectionRecovery();
  FeatureRegistry::instance().clear();
  installConfig(FeatureRegistry::instance());  // the probe refreshes the flags
  backend.setRpcResult(QStringLiteral("fn_app_flags"), QJsonObject{});
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 2);

  LeagueCache::StandingsRead read;
  read.divisionId = QStringLiteral("d1");
  EXPECT_THROW(test::run(cache.standingsLatest(read).task(), &clock), net::SocketError);
  ASSERT_TRUE(status.isOffline());

  std::optional<StandingsLatest> shown;
  QObject screen;
  QObject::connect(&status.recoveries(), &Notifier::changed, &screen, [&] { showStandings(&cache, &shown); });
  clock.advance(std::chrono::seconds(2));  // the first back-off probe
  ASSERT_TRUE(test::waitUntil([&] { return shown.has_value(); }));
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(status.recoveries().value(), 1);
  ASSERT_EQ(shown->teams.size(), 1);
  EXPECT_EQ(shown->teams.first().teamName, "Alpha");
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_app_flags")).isEmpty()) << "the probe asked";
  FeatureRegistry::instance().clear();
}

}  // namespace
}  // namespace qor
