/*
 * Checks the shared cache that answers whether a team is inside or outside the league. A first
 * question reads the team's row from the scripted backend and stores the status, and later ones
 * are answered from memory. Statuses can also be pushed in with remember() or dropped with
 * invalidate(), and both can raise a revision number, whereas a plain read does not. The cache is
 * one instance for the whole process, so the fixture has to empty it around each test.
 */
#include "app/core/league/league_status_cache.h"

#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/app/core/league/league_backend_fixture.h"
#include "tests/app/core/league/records/record_test_json.h"

namespace qor {
namespace {

using test::arr;
using test::ScriptedReply;

class LeagueStatusCacheTest : public test::LeagueBackendTest {
 protected:
  void SetUp() override {
    LeagueBackendTest::SetUp();
    // A status or revision left by an earlier test would change the request counts and the exact
    // revision numbers expected below.
    cache().resetForTesting();
  }
  void TearDown() override {
    cache().resetForTesting();
    LeagueBackendTest::TearDown();
  }
  static LeagueStatusCache& cache() { return LeagueStatusCache::instance(); }
};

TEST(LeagueStatusRule, InsideTheLeagueForNoneLeagueAndLeaving) {
  // No status at all counts as inside, so a team whose status could not be read is not treated as
  // having left.
  EXPECT_TRUE(LeagueStatus::inLeague(std::nullopt));
  EXPECT_TRUE(LeagueStatus::inLeague(QStringLiteral("league")));
  EXPECT_TRUE(LeagueStatus::inLeague(QStringLiteral("leaving")));
  EXPECT_FALSE(LeagueStatus::inLeague(QStringLiteral("outside")));
  EXPECT_FALSE(LeagueStatus::inLeague(QStringLiteral("")));
  // The comparison is exact, including upper and lower case.
  EXPECT_FALSE(LeagueStatus::inLeague(QStringLiteral("League")));
}

struct OutsideCase {
  const char* status;  // nullptr: no row
  bool outside;
};

// The fixture is already a test class, so only the parameter interface is added here.
class IsOutsideTest : public LeagueStatusCacheTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(IsOutsideTest, ReadsTheTeamRow) {
  // A null status scripts no row. The status is then none, none counts as inside, and isOutside()
  // gives false.
  if (GetParam().status) reply("teams", QJsonArray{QJsonObject{{"league_status", GetParam().status}}});
  EXPECT_EQ(await(cache().isOutside(QStringLiteral("t1"))), GetParam().outside);
  ASSERT_EQ(to("teams").size(), 1);
  EXPECT_EQ(query(to("teams").first()), "select=league_status&id=eq.t1");
}

// "dissolved" stands for a word the rule does not list as inside: it counts as outside.
INSTANTIATE_TEST_SUITE_P(Table, IsOutsideTest,
                         ::testing::Values(OutsideCase{"league", false}, OutsideCase{"leaving", false},
                                           OutsideCase{"outside", true}, OutsideCase{"dissolved", true},
                                           OutsideCase{nullptr, false}));

TEST_F(LeagueStatusCacheTest, AKnownStatusIsServedWithoutARead) {
  reply("teams", arr(R"([{"league_status":"league"}])"));
  EXPECT_EQ(await(cache().statusOf(QStringLiteral("t1"))), "league");
  EXPECT_EQ(await(cache().statusOf(QStringLiteral("t1"))), "league");
  EXPECT_EQ(to("teams").size(), 1);
  EXPECT_EQ(cache().revision().value(), 0);  // a read stores without raising the revision
}

TEST_F(LeagueStatusCacheTest, ConcurrentAsksForOneTeamShareOneRead) {
  Completer<> gate;
  ScriptedReply held = ScriptedReply::json(200, arr(R"([{"league_status":"outside"}])"));
  // The gate holds the reply back, so the second question is asked while the first read is still
  // under way. Opening it before the second call could let the stored status answer, and the
  // sharing would go untested.
  held.gate = gate;
  reply("teams", held);
  auto first = cache().statusOf(QStringLiteral("t1"));
  auto second = cache().statusOf(QStringLiteral("t1"));
  gate.complete();
  EXPECT_EQ(await(std::move(first)), "outside");
  EXPECT_EQ(await(std::move(second)), "outside");
  EXPECT_EQ(to("teams").size(), 1);
}

TEST_F(LeagueStatusCacheTest, AFailedReadIsLoggedGivesNoneAndIsTriedAgain) {
  reply("teams", ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("x"))));
  LogCapture logs;
  EXPECT_FALSE(await(cache().statusOf(QStringLiteral("t1"))));
  EXPECT_TRUE(logs.contains(u"[LeagueStatusCache] read failed: "));
  // The failure was not stored, so this sends a second read. That fails too, gives none, and the
  // team counts as inside.
  EXPECT_FALSE(await(cache().isOutside(QStringLiteral("t1"))));
  EXPECT_EQ(to("teams").size(), 2);
  EXPECT_TRUE(cache().known().isEmpty());
}

TEST_F(LeagueStatusCacheTest, RememberRaisesTheRevisionOnlyOnAChange) {
  cache().remember(QStringLiteral("t1"), QStringLiteral("league"));
  cache().remember(QStringLiteral("t1"), QStringLiteral("league"));
  EXPECT_EQ(cache().revision().value(), 1);
  // None carries no news: it neither erases the known "league" nor raises the revision.
  cache().remember(QStringLiteral("t1"), std::nullopt);
  EXPECT_EQ(cache().revision().value(), 1);
  EXPECT_EQ(cache().known().value("t1"), "league");
  cache().remember(QStringLiteral("t1"), QStringLiteral("leaving"));
  EXPECT_EQ(cache().revision().value(), 2);
  EXPECT_EQ(await(cache().statusOf(QStringLiteral("t1"))), "leaving");
  // The remembered status answered statusOf(), so nothing was read.
  EXPECT_TRUE(to("teams").isEmpty());
}

TEST_F(LeagueStatusCacheTest, InvalidateForgetsAndAlwaysRaisesTheRevision) {
  // Raises the revision even though the cache is empty.
  cache().invalidate();
  EXPECT_EQ(cache().revision().value(), 1);
  cache().remember(QStringLiteral("t1"), QStringLiteral("league"));
  cache().remember(QStringLiteral("t2"), QStringLiteral("outside"));
  cache().invalidate(QStringLiteral("t1"));
  EXPECT_EQ(cache().known(), (QHash<QString, QString>{{"t2", "outside"}}));
  cache().invalidate();
  EXPECT_TRUE(cache().known().isEmpty());
  // One for the first invalidate, two for the remembered statuses, one for dropping t1 and one for
  // dropping the rest.
  EXPECT_EQ(cache().revision().value(), 5);
}

}  // namespace
}  // namespace qor
