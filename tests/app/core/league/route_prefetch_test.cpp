/*
 * Runs LeaguePrefetch over scripted league data and checks which reads each location sets off. The
 * fixture gives each read a fixed answer, and readsOf compares the call counts before and after a
 * warm-up to name what was fetched. A prefetch call gives a task only when there is something to
 * warm, and the test runs that task to its end. The tests with a hold start a warm-up, look at the
 * calls or change the session while an answer is outstanding, and then release it.
 */
#include "app/core/league/route_prefetch.h"

#include "lib/base/error.h"
#include "tests/app/core/league/league_cache_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qor {
namespace {

class RoutePrefetchTest : public test::LeagueCacheTest {
 protected:
  void SetUp() override {
    LeagueCacheTest::SetUp();
    data.season.answer = seasonNamed(QStringLiteral("s1"));
    data.teams.answer = RiderTeamMap{{QStringLiteral("rider-1"), QStringLiteral("t1")}};
    MyRosterRow row;
    row.teamId = QStringLiteral("t1");
    data.rosterRows.answer = {row};
    data.standings.answer.teamCount = 4;
    // The outer lambda is a plain function, so the team count is recorded as soon as the hook is
    // called, before its task is awaited. The inner coroutine captures nothing: its closure is a
    // temporary that is gone after the statement, and a capture would dangle once the coroutine
    // suspended.
    prefetch.setStandingsHistoryWarm([this](StandingsLatest s) -> QCoro::Task<> {
      warmedHistories.append(s.teamCount);
      return []() -> QCoro::Task<> { co_return; }();
    });
  }

  // Which reads a location's warm-up made.
  QStringList readsOf(const QString& location) {
    // The snapshot has to come before route, because a warm-up makes its first read when it is
    // called and not when its task is run.
    auto before = counts();
    auto task = prefetch.route(location);
    if (task) test::run(std::move(*task));
    QStringList made;
    const auto after = counts();
    for (auto it = after.begin(); it != after.end(); ++it)
      if (it.value() != before.value(it.key())) made.append(it.key());
    // Expected lists are therefore alphabetical and say nothing about the order of the reads:
    // history stands before standings although it needs the standings first.
    made.sort();
    return made;
  }

  // The history hook has no call counter of its own, so the length of its record stands in for
  // one.
  QMap<QString, int> counts() const {
    return {{"home", data.home.calls},
            {"standings", data.standings.calls},
            {"season", data.season.calls},
            {"peloton", data.peloton.calls},
            {"teams", data.teams.calls},
            {"rows", data.rosterRows.calls},
            {"club", data.ownedClub.calls},
            {"summary", data.teamSummary.calls},
            {"hub", hub.calls},
            {"history", static_cast<int>(warmedHistories.size())}};
  }

  LeaguePrefetch prefetch;
  QList<int> warmedHistories;
};

TEST_F(RoutePrefetchTest, SignedOutNothingIsWarmed) {
  EXPECT_FALSE(prefetch.route(QStringLiteral("/")));
  EXPECT_FALSE(prefetch.afterSignIn());
  EXPECT_EQ(data.home.calls, 0);
  EXPECT_TRUE(http->requests().isEmpty());
}

// The query and the fragment are cut off before the lookup, and the rest must match exactly:
// "/standings?tab=jerseys#top" warms, while "/league/" and "/my-team/sponsors" do not.
TEST_F(RoutePrefetchTest, EachPathWarmsItsPagesFirstReads) {
  signIn(QStringLiteral("rider-1"));
  const QList<std::pair<QString, QStringList>> cases = {
      {"/", {"home"}},
      {"/league", {"home"}},
      {"/standings?tab=jerseys#top", {"history", "standings"}},
      {"/peloton", {"peloton", "season"}},
      {"/my-team", {"rows", "season", "summary", "teams"}},
      {"/contracts", {"hub"}},
      {"/transfer", {"hub"}},
      {"/recruitment", {"rows", "teams"}},
      {"/opposition", {"rows", "season", "summary", "teams"}},
      {"/league/", {}},
      {"/my-team/sponsors", {}},
      {"/admin", {}},
      {"/admin/people", {}},
      {"/calendar", {}},
  };
  for (const auto& [location, reads] : cases) {
    SCOPED_TRACE(location.toStdString());
    // Without a fresh cache a later case would find the answers of an earlier one: "/transfer"
    // would show no hub read after "/contracts".
    cache->clear();
    EXPECT_EQ(readsOf(location), reads);
    if (reads.isEmpty()) {
      EXPECT_FALSE(prefetch.route(location)) << "nothing to do gives none";
    }
  }
  for (const auto& args : data.standingsArgs)
    EXPECT_EQ(args, std::make_pair(std::optional<QString>(), std::optional<QString>())) << "without a division";
  // One entry for the whole table: the peloton is read once, with the id that the season read
  // gave.
  EXPECT_EQ(data.pelotonArgs, QStringList{"s1"});
}

TEST_F(RoutePrefetchTest, RepeatedWarmUpsWithinALifetimeCostNothing) {
  signIn(QStringLiteral("rider-1"));
  EXPECT_EQ(readsOf(QStringLiteral("/transfer")), QStringList{"hub"});
  // Nine seconds stay within the lifetime of the hub answer, which both paths share, so neither
  // reads again.
  clock.advance(9s);
  EXPECT_EQ(readsOf(QStringLiteral("/transfer")), QStringList());
  EXPECT_EQ(readsOf(QStringLiteral("/contracts")), QStringList());
  EXPECT_EQ(hub.calls, 1);
}

TEST_F(RoutePrefetchTest, AfterSignInWarmsTheHomeAndTheStandingsTogether) {
  signIn(QStringLiteral("rider-1"));
  // With the home answer held, a standings call counted before the release proves that the two
  // reads do not run one after the other.
  data.home.hold = true;
  auto task = prefetch.afterSignIn();
  ASSERT_TRUE(task);
  EXPECT_EQ(data.home.calls, 1);
  EXPECT_EQ(data.standings.calls, 1) << "started without waiting for the home summary";
  data.home.release();
  test::run(std::move(*task));
  EXPECT_EQ(warmedHistories, QList<int>{4});
}

TEST_F(RoutePrefetchTest, ASignOutDuringTheStandingsReadSkipsTheHistory) {
  signIn(QStringLiteral("rider-1"));
  data.standings.hold = true;
  auto task = prefetch.route(QStringLiteral("/standings"));
  ASSERT_TRUE(task);
  // The read is already under way here, so the session has to be looked at again after the answer
  // and before the history hook is called.
  signOut();
  data.standings.release();
  test::run(std::move(*task));
  EXPECT_TRUE(warmedHistories.isEmpty());
}

TEST_F(RoutePrefetchTest, ASignOutDuringTheSeasonReadSkipsThePelotonTeams) {
  signIn(QStringLiteral("rider-1"));
  data.season.hold = true;
  auto task = prefetch.route(QStringLiteral("/peloton"));
  // The session passes to another rider instead of ending, and that too must stop the second read.
  signIn(QStringLiteral("rider-2"));
  data.season.release();
  test::run(std::move(*task));
  EXPECT_EQ(data.peloton.calls, 0);
}

TEST_F(RoutePrefetchTest, FailuresEndTheWarmUpSilently) {
  signIn(QStringLiteral("rider-1"));
  data.standings.error = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  data.home.error = data.standings.error;
  auto task = prefetch.afterSignIn();
  ASSERT_TRUE(task);
  EXPECT_NO_THROW(test::run(std::move(*task)));
  EXPECT_TRUE(warmedHistories.isEmpty());

  data.standings.error = nullptr;
  prefetch.setStandingsHistoryWarm([](StandingsLatest) -> QCoro::Task<> {
    return []() -> QCoro::Task<> {
      throw Error(QStringLiteral("PostgrestException"), QStringLiteral("no history"));
      // The co_return is never reached, but it makes the lambda a coroutine, so the error is kept
      // in the task and surfaces when awaited instead of at the call.
      co_return;
    }();
  });
  auto standings = prefetch.route(QStringLiteral("/standings"));
  EXPECT_NO_THROW(test::run(std::move(*standings)));
}

TEST_F(RoutePrefetchTest, ARouteTableSuppliesThePaths) {
  signIn(QStringLiteral("rider-1"));
  // The new table replaces the default one instead of adding to it, so "/" stops warming. An admin
  // path stays out even when the table lists it.
  prefetch.setRoutes({{QStringLiteral("/teams/mine"), PrefetchWarmUp::teamSummary},
                      {QStringLiteral("/admin/board"), PrefetchWarmUp::home}});
  EXPECT_EQ(readsOf(QStringLiteral("/teams/mine?x=1")), (QStringList{"rows", "season", "summary", "teams"}));
  EXPECT_EQ(readsOf(QStringLiteral("/")), QStringList()) << "only the table's paths warm";
  EXPECT_EQ(readsOf(QStringLiteral("/admin/board")), QStringList()) << "admin paths never warm";
  EXPECT_EQ(LeaguePrefetch::defaultRoutes().size(), 9);
}

}  // namespace
}  // namespace qor
