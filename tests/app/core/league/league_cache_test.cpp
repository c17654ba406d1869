/*
 * Checks when a LeagueCache loads, what it serves while a value is stale, and what makes it drop
 * values, with a manual clock instead of real waiting. Most tests set an answer on a data stub,
 * read through the cache, then compare the stub's call counter and the ping counter with expected
 * numbers. Setting hold on a stub keeps a load pending until release, so a test can look at the
 * cache in the middle of a load. User changes, invalidations, reads built from several entries and
 * the home summary observer follow the same pattern. The last fixture uses a cache on scripted
 * HTTP replies instead, to test how raw answers are turned into values.
 */
#include "app/core/league/league_cache.h"

#include "lib/base/error.h"
#include "tests/app/core/league/league_cache_fixture.h"
#include "tests/lib/base/cache_test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::collect;
using test::ScriptedReply;

// Id and name get the same text, so a test can tell by teamId alone which row was picked.
MyRosterRow rowOf(const QString& team) {
  MyRosterRow row;
  row.teamId = team;
  row.teamName = team;
  return row;
}

// The team count serves as a marker: boardOf(1) and boardOf(2) compare unequal, which shows
// whether a reader got the old answer or the new one.
StandingsLatest boardOf(int teamCount) {
  StandingsLatest s;
  s.teamCount = teamCount;
  return s;
}

HomeSummary summaryWithRaces(int races) {
  HomeSummary s;
  s.races = races;
  return s;
}

TransferHub hubNamed(const QString& name) {
  return TransferHub{QJsonObject{{"name", name}}};
}

// Signs rider-1 in and scripts answers that agree with each other. Tests that need a signed-out
// rider or a different team override them after SetUp.
class LeagueCacheEntryTest : public test::LeagueCacheTest {
 protected:
  void SetUp() override {
    LeagueCacheTest::SetUp();
    signIn(QStringLiteral("rider-1"));
    data.season.answer = seasonNamed(QStringLiteral("s1"));
    // The team map and the roster rows must both name t1. The roster team is the row whose team
    // the map gives for the rider, and the team summary is not loaded when no team is found, so a
    // mismatch here would leave the teamSummary counter unmoved.
    data.teams.answer = RiderTeamMap{{QStringLiteral("rider-1"), QStringLiteral("t1")}};
    data.rosterRows.answer = {rowOf(QStringLiteral("t1"))};
    TeamSummary summary;
    summary.id = QStringLiteral("t1");
    summary.name = QStringLiteral("Alpha");
    data.teamSummary.answer = summary;
  }
};

// Every entry: loaded once, fresh up to exactly its lifetime, served stale a
// microsecond later while one background reload runs, which then pings.
struct EntryCase {
  const char* name;
  Micros lifetime;
  std::function<bool(LeagueCache&)> read;  // true when the read was a hit
  // Reads the running total of loads of one stub. The totals are not reset between cases, so the
  // test compares them with the value taken just before the first read.
  std::function<int(test::LeagueCacheDataStub&, LeagueCacheEntryTest&)> loads;
  // Whether a read past the lifetime is still a hit. It is false for transferHub alone, whose
  // callers wait for the new value and which therefore sends no ping.
  bool servedStale;
  int pingsAfterReload;
};

// The accessors are public because the table's lambdas reach the scripts through a fixture
// reference. A test body is a class derived from the fixture, and C++ does not let it use
// protected members through a reference to its base.
class EntryLifetimesTest : public LeagueCacheEntryTest {
 public:
  test::ScriptedRead<std::optional<QString>>& rosterSeasonRead() { return rosterSeason; }
  test::ScriptedRead<HomeBoard>& boardRead() { return board; }
  test::ScriptedRead<TransferHub>& hubRead() { return hub; }
};

// Walks each entry through four reads: empty, exactly at its lifetime, one microsecond past it,
// and again after the reload. The load counter must go up by one, stay, go up by one and stay. The
// stub answers at once here, so a background reload has already finished when the stale read
// returns and its ping can be checked on the next line.
TEST_F(EntryLifetimesTest, EachEntryKeepsItsLifetime) {
  // The expected pings depend on how the lifetimes nest. myTeamSummary is read again after 60 s
  // and 1 us, when the roster rows and teams (120 s) and the season (300 s) are still fresh, so
  // only its own reload pings. A changed lifetime can therefore alter the ping count of an entry
  // that reads others.
  const EntryCase cases[] = {
      {"leagueSeason", 300s, [](LeagueCache& c) { return c.leagueSeason().isHit(); },
       [](auto& d, auto&) { return d.season.calls; }, true, 1},
      {"resultsSeason", 300s, [](LeagueCache& c) { return c.resultsSeason().isHit(); },
       [](auto& d, auto&) { return d.finishedSeason.calls; }, true, 2 /* it reads the stale current season too */},
      {"rosterSeasonId", 300s, [](LeagueCache& c) { return c.rosterSeasonId().isHit(); },
       [](auto&, auto& t) { return static_cast<EntryLifetimesTest&>(t).rosterSeasonRead().calls; }, true, 1},
      {"myRosterRows", 120s, [](LeagueCache& c) { return c.myRosterRows().isHit(); },
       [](auto& d, auto&) { return d.rosterRows.calls; }, true, 1},
      {"currentTeams", 120s, [](LeagueCache& c) { return c.currentTeams().isHit(); },
       [](auto& d, auto&) { return d.teams.calls; }, true, 1},
      {"myOwnedClubId", 120s, [](LeagueCache& c) { return c.myOwnedClubId().isHit(); },
       [](auto& d, auto&) { return d.ownedClub.calls; }, true, 1},
      {"myTeamSummary", 60s, [](LeagueCache& c) { return c.myTeamSummary().isHit(); },
       [](auto& d, auto&) { return d.teamSummary.calls; }, true, 1},
      {"pelotonTeams", 60s, [](LeagueCache& c) { return c.pelotonTeams(QStringLiteral("s1")).isHit(); },
       [](auto& d, auto&) { return d.peloton.calls; }, true, 1},
      {"homeSummary", 60s, [](LeagueCache& c) { return c.homeSummary().isHit(); },
       [](auto& d, auto&) { return d.home.calls; }, true, 1},
      {"homeBoard", 60s, [](LeagueCache& c) { return c.homeBoard().isHit(); },
       [](auto&, auto& t) { return static_cast<EntryLifetimesTest&>(t).boardRead().calls; }, true, 1},
      {"standingsLatest", 60s, [](LeagueCache& c) { return c.standingsLatest().isHit(); },
       [](auto& d, auto&) { return d.standings.calls; }, true, 1},
      {"transferHub", 10s, [](LeagueCache& c) { return c.transferHub().isHit(); },
       [](auto&, auto& t) { return static_cast<EntryLifetimesTest&>(t).hubRead().calls; }, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases load entries that later ones read too, and advance the same clock. Clearing
    // makes the first read a miss, and parts loaded by a composite entry get the same age as the
    // entry itself.
    cache->clear();
    const int before = c.loads(data, *this);
    EXPECT_FALSE(c.read(*cache)) << "the first read loads";
    EXPECT_EQ(c.loads(data, *this), before + 1);

    clock.advance(c.lifetime);
    EXPECT_TRUE(c.read(*cache)) << "exactly as old as the lifetime is fresh";
    EXPECT_EQ(c.loads(data, *this), before + 1);

    clock.advance(1us);
    // Reset after the clock moves and before the stale read, so only pings of this reload are
    // counted.
    pings = 0;
    EXPECT_EQ(c.read(*cache), c.servedStale);
    EXPECT_EQ(c.loads(data, *this), before + 2) << "one reload";
    EXPECT_EQ(pings, c.pingsAfterReload);
    EXPECT_TRUE(c.read(*cache)) << "the reloaded value is fresh";
    EXPECT_EQ(c.loads(data, *this), before + 2);
  }
}

TEST_F(LeagueCacheEntryTest, AStaleSeasonIsServedAtOnceAndReplacedInTheBackground) {
  (void)test::run(cache->leagueSeason().task());
  clock.advance(301s);
  // Holding the reload keeps the entry stale through all five reads. Without it the first read
  // would already bring in the next answer and the other four would be plain fresh hits.
  data.season.hold = true;
  for (int i = 0; i < 5; ++i) {
    const auto season = test::run(cache->leagueSeason().task());
    ASSERT_TRUE(season);
    EXPECT_EQ(season->id, "s1");
  }
  EXPECT_EQ(data.season.calls, 2) << "one background reload for five stale reads";
  EXPECT_EQ(pings, 0);
  data.season.release(seasonNamed(QStringLiteral("s2")));
  // The ping comes when the new value arrives, not when the reload starts: it was still 0 while
  // the load was pending. The read after it gets s2.
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(test::run(cache->leagueSeason().task())->id, "s2");
  EXPECT_EQ(requestsTo(QStringLiteral("/rpc/fn_league_season")).size(), 0) << "the stub stands in for the backend";
}

// Both reads start before any answer exists, so the second has to join the first load instead of
// starting its own. One release then completes both.
TEST_F(LeagueCacheEntryTest, ReadsDuringALoadShareIt) {
  data.season.hold = true;
  auto a = collect(cache->leagueSeason());
  auto b = collect(cache->leagueSeason());
  EXPECT_EQ(data.season.calls, 1);
  data.season.release(seasonNamed(QStringLiteral("s9")));
  // value is an optional around the season, which is itself optional, hence the double dereference
  // below.
  EXPECT_EQ(a->value, b->value);
  EXPECT_EQ((*a->value)->id, "s9");
  EXPECT_EQ(pings, 0) << "a first load is no background reload";
}

TEST_F(LeagueCacheEntryTest, AFailedBackgroundReloadKeepsTheStaleValueSilently) {
  (void)test::run(cache->homeSummary().task());
  clock.advance(61s);
  // Set after the first load succeeded, so only the background reload meets the error. At 61 s the
  // entry is past its 60 s lifetime and the caller still gets the stored summary.
  data.home.error = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  EXPECT_NO_THROW(test::run(cache->homeSummary().task()));
  EXPECT_EQ(data.home.calls, 2);
  EXPECT_EQ(pings, 0);
  data.home.error = nullptr;
  // The failed reload must not renew the entry's age. It is now 62 s old, still stale, so a mere
  // call starts load number three; had the failure counted as a load, the entry would be 1 s old
  // and the counter would stay at 2.
  clock.advance(1s);
  (void)cache->homeSummary();
  EXPECT_EQ(data.home.calls, 3) << "the next stale read tries again";
}

class UserChangeTest : public test::LeagueCacheTest {};

// The cache notices the change on its next use, in peeks as well as reads. That is why a peek
// comes first after the second sign-in, before any read could have done the check.
TEST_F(UserChangeTest, AnotherUserDropsEveryEntryBeforeTheNextRead) {
  signIn(QStringLiteral("rider-1"));
  data.season.answer = seasonNamed(QStringLiteral("s1"));
  data.standings.answer = boardOf(3);
  (void)test::run(cache->leagueSeason().task());
  LeagueCache::StandingsRead d1;
  d1.divisionId = QStringLiteral("d1");
  (void)test::run(cache->standingsLatest(d1).task());
  (void)test::run(cache->pelotonTeams(QStringLiteral("s1")).task());
  (void)test::run(cache->transferHub().task());
  ASSERT_TRUE(cache->peekStandingsLatest(QStringLiteral("d1")));
  EXPECT_EQ(cache->userId(), "rider-1");

  signIn(QStringLiteral("rider-2"));
  EXPECT_EQ(cache->peekStandingsLatest(QStringLiteral("d1")), std::nullopt) << "the peek ran the user check";
  EXPECT_EQ(cache->userId(), "rider-2");
  EXPECT_EQ(cache->peekTransferHub(), std::nullopt);
  (void)test::run(cache->leagueSeason().task());
  EXPECT_EQ(data.season.calls, 2);
  EXPECT_EQ(cache->peekPelotonTeams(), std::nullopt) << "family members went with the user";
  (void)test::run(cache->pelotonTeams(QStringLiteral("s1")).task());
  EXPECT_EQ(data.peloton.calls, 2);
  EXPECT_EQ(pings, 0) << "a user change does not ping";
}

// Guards against one rider's answer ending up in another rider's cache. The second read must start
// its own load, not join the one already running, which is why two calls are expected.
TEST_F(UserChangeTest, ALoadOfThePreviousUserCannotStore) {
  signIn(QStringLiteral("rider-1"));
  data.standings.hold = true;
  auto old = collect(cache->standingsLatest());
  signIn(QStringLiteral("rider-2"));
  auto fresh = collect(cache->standingsLatest());
  EXPECT_EQ(data.standings.calls, 2);
  // The oldest pending load is answered first. Its caller still receives board 1, but the peek
  // stays empty because that load began under another user; only board 2 is stored.
  data.standings.release(boardOf(1));  // rider-1's answer
  EXPECT_EQ(old->value, boardOf(1));
  EXPECT_EQ(cache->peekStandingsLatest(), std::nullopt);
  data.standings.release(boardOf(2));
  EXPECT_EQ(fresh->value, boardOf(2));
  EXPECT_EQ(cache->peekStandingsLatest(), boardOf(2));
}

TEST_F(UserChangeTest, SigningOutDropsTheCacheAndClearForgetsTheUser) {
  signIn(QStringLiteral("rider-1"));
  data.home.answer = summaryWithRaces(4);
  EXPECT_EQ(test::run(cache->homeSummary().task()).races, 4);
  // Being signed out counts as a user change too. The home summary is loaded again instead of
  // served from rider-1's entry, and signing the same rider back in drops the signed-out summary
  // in turn, giving loads 1, 2 and 3.
  signOut();
  data.home.answer = HomeSummary::freeAgent();
  const HomeSummary signedOut = test::run(cache->homeSummary().task());
  EXPECT_EQ(signedOut, HomeSummary::freeAgent());
  EXPECT_EQ(data.home.calls, 2);
  EXPECT_EQ(cache->userId(), std::nullopt);

  signIn(QStringLiteral("rider-1"));
  (void)test::run(cache->homeSummary().task());
  EXPECT_EQ(data.home.calls, 3);
  // clear forgets the user id along with the values although the session goes on. The next read
  // picks the id up again from the session.
  cache->clear();
  EXPECT_EQ(cache->userId(), std::nullopt);
  (void)test::run(cache->homeSummary().task());
  EXPECT_EQ(data.home.calls, 4);
  EXPECT_EQ(cache->userId(), "rider-1");
  EXPECT_EQ(pings, 0);
}

class StandingsReadTest : public LeagueCacheEntryTest {};

struct StandingsCase {
  const char* name;
  // The age of the division's board when the tested read starts: never loaded, just loaded, or 61
  // s old against a lifetime of 60 s.
  enum { empty, fresh, stale } state;
  bool force;
  bool waitIfStale;
  // Whether the read finishes while the new load is still held back. When true the caller must
  // have board 1, otherwise board 2 once it is released.
  bool servedAtOnce;
  // A ping is due only when the caller was given the old board and a newer one arrived later. A
  // caller who waited already has the new board, so those cases expect 0.
  int pingsAfter;
};

// Covers how force and waitIfStale combine with the board's age. Force loads even a fresh board
// and makes the caller wait; waitIfStale leaves a fresh board alone and turns a stale read into a
// waiting one.
TEST_F(StandingsReadTest, WaitIfStaleWaitsOnlyForAStaleOrEmptyBoard) {
  const StandingsCase cases[] = {
      {"fresh", StandingsCase::fresh, false, false, true, 0},
      {"fresh, wait", StandingsCase::fresh, false, true, true, 0},
      {"fresh, forced", StandingsCase::fresh, true, false, false, 0},
      {"stale", StandingsCase::stale, false, false, true, 1},
      {"stale, wait", StandingsCase::stale, false, true, false, 0},
      {"stale, forced and wait", StandingsCase::stale, true, true, false, 0},
      {"empty, wait", StandingsCase::empty, false, true, false, 0},
      {"empty", StandingsCase::empty, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache->clear();
    // The previous case left hold on. It must be off here, or the preparing read below would wait
    // for a release that never comes.
    data.standings.hold = false;
    data.standings.answer = boardOf(1);
    LeagueCache::StandingsRead read;
    read.divisionId = QStringLiteral("d1");
    if (c.state != StandingsCase::empty) (void)test::run(cache->standingsLatest(read).task());
    if (c.state == StandingsCase::stale) clock.advance(61s);
    const int before = data.standings.calls;
    pings = 0;

    data.standings.hold = true;
    read.force = c.force;
    read.waitIfStale = c.waitIfStale;
    auto got = collect(cache->standingsLatest(read));
    EXPECT_EQ(got->done, c.servedAtOnce);
    if (c.servedAtOnce) {
      EXPECT_EQ(got->value, boardOf(1));
    }
    // Only a fresh board read without force starts no load. A stale board served at once still
    // counts one, for its background reload.
    const bool loads = !(c.state == StandingsCase::fresh && !c.force);
    EXPECT_EQ(data.standings.calls, before + (loads ? 1 : 0));
    // The two fresh, unforced cases have nothing pending to release. For the stale case served at
    // once, this release finishes the background reload and causes the expected ping.
    if (data.standings.pending() > 0) data.standings.release(boardOf(2));
    ASSERT_TRUE(got->done);
    if (!c.servedAtOnce) {
      EXPECT_EQ(got->value, boardOf(2)) << "the caller waited for the new board";
    }
    EXPECT_EQ(pings, c.pingsAfter);
  }
}

// Boards are stored per division, and no division is a key of its own: loading one leaves the
// other's peek empty, and boards 5 and 6 then exist side by side. The first argument recorded for
// both loads is empty, as the cache passes no season.
TEST_F(StandingsReadTest, DivisionsAreIndependentMembersAndTheProcedurePicksTheSeason) {
  data.standings.answer = boardOf(5);
  EXPECT_EQ(cache->peekStandingsLatest(QStringLiteral("d1")), std::nullopt);
  (void)test::run(cache->standingsLatest().task());
  EXPECT_EQ(cache->peekStandingsLatest(), boardOf(5));
  EXPECT_EQ(cache->peekStandingsLatest(QStringLiteral("d1")), std::nullopt);
  LeagueCache::StandingsRead d1;
  d1.divisionId = QStringLiteral("d1");
  data.standings.answer = boardOf(6);
  (void)test::run(cache->standingsLatest(d1).task());
  EXPECT_EQ(cache->peekStandingsLatest(QStringLiteral("d1")), boardOf(6));
  EXPECT_EQ(cache->peekStandingsLatest(), boardOf(5));
  ASSERT_EQ(data.standingsArgs.size(), 2);
  EXPECT_EQ(data.standingsArgs[0], std::make_pair(std::optional<QString>(), std::optional<QString>()));
  EXPECT_EQ(data.standingsArgs[1], std::make_pair(std::optional<QString>(), std::optional<QString>("d1")));
}

TEST_F(StandingsReadTest, TheStandingsAndTransferHubClocksAreReplaceable) {
  Micros standingsNow{0};
  Micros hubNow{0};
  cache->setStandingsClock([&] { return standingsNow; });
  cache->setTransferHubClock([&] { return hubNow; });
  (void)test::run(cache->standingsLatest().task());
  (void)test::run(cache->transferHub().task());
  // Thirty minutes would make both entries stale by the shared clock. They stay fresh because
  // their own clocks still stand at 0.
  clock.advance(30min);
  EXPECT_TRUE(cache->standingsLatest().isHit());
  EXPECT_TRUE(cache->peekTransferHub()) << "only the replaced clocks count for these entries";
  // One second past each lifetime, 60 s for the standings and 10 s for the hub.
  standingsNow = 61s;
  hubNow = 11s;
  EXPECT_EQ(cache->peekTransferHub(), std::nullopt);
  (void)cache->standingsLatest();
  EXPECT_EQ(data.standings.calls, 2);
  // Both clocks refer to local variables of this test, while the cache belongs to the fixture and
  // outlives the test body. They have to be removed before the locals are gone.
  cache->setStandingsClock({});
  cache->setTransferHubClock({});
}

class TransferHubTest : public LeagueCacheEntryTest {};

// Unlike the other entries, the hub has no stale phase: at 10 s it is a hit, and past that both
// the peek and the read treat it as missing. A caller then waits for the load it started.
TEST_F(TransferHubTest, TheHubIsNeverServedStale) {
  hub.answer = hubNamed(QStringLiteral("first"));
  EXPECT_EQ(test::run(cache->transferHub().task()), hubNamed(QStringLiteral("first")));
  clock.advance(10s);
  EXPECT_EQ(cache->peekTransferHub(), hubNamed(QStringLiteral("first")));
  EXPECT_TRUE(cache->transferHub().isHit());
  EXPECT_EQ(hub.calls, 1);

  clock.advance(1s);
  EXPECT_EQ(cache->peekTransferHub(), std::nullopt) << "a stale hub is not peeked";
  hub.hold = true;
  auto waiting = collect(cache->transferHub());
  EXPECT_FALSE(waiting->done) << "11 s after the last load the caller waits for a fresh hub";
  EXPECT_EQ(hub.calls, 2);
  hub.release(hubNamed(QStringLiteral("second")));
  EXPECT_EQ(waiting->value, hubNamed(QStringLiteral("second")));
  EXPECT_EQ(pings, 0) << "the hub never pings";

  // The hub was loaded a moment ago, so only the force flag explains the third call. When that
  // load fails the caller gets the error, while the stored hub is left as it was.
  auto forced = collect(cache->transferHub(true));
  EXPECT_EQ(hub.calls, 3);
  hub.failOldest(std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down"))));
  EXPECT_TRUE(forced->error) << "a failed hub load fails the read";
  EXPECT_EQ(cache->peekTransferHub(), hubNamed(QStringLiteral("second")));
}

// Which entries each invalidation drops, and whether it pings.
struct InvalidationCase {
  const char* name;
  std::function<void(LeagueCache&)> invalidate;
  // Compared as an ordered list with the result of readAll, so the names must appear in the order
  // in which readAll visits the entries.
  QStringList dropped;
  int pings;
  // Only clear sets this. The invalidations drop values but keep the user id.
  bool forgetsUser;
};

class InvalidationTest : public LeagueCacheEntryTest {
 protected:
  // Reads every entry once; gives the names of those that had to load.
  QStringList readAll() {
    // Each step reads one entry to completion and returns its stub's total, so a changed total
    // means that the entry was loaded. A new cache entry needs a step here and a name in the list
    // of all entries, or the test will not notice when it is dropped.
    const QList<std::pair<QString, std::function<int()>>> order = {
        {"leagueSeason",
         [&] {
           (void)test::run(cache->leagueSeason().task());
           return data.season.calls;
         }},
        {"rosterSeasonId",
         [&] {
           (void)test::run(cache->rosterSeasonId().task());
           return rosterSeason.calls;
         }},
        {"myRosterRows",
         [&] {
           (void)test::run(cache->myRosterRows().task());
           return data.rosterRows.calls;
         }},
        {"currentTeams",
         [&] {
           (void)test::run(cache->currentTeams().task());
           return data.teams.calls;
         }},
        {"myOwnedClub",
         [&] {
           (void)test::run(cache->myOwnedClubId().task());
           return data.ownedClub.calls;
         }},
        {"pelotonTeams",
         [&] {
           (void)test::run(cache->pelotonTeams("s1").task());
           return data.peloton.calls;
         }},
        {"homeSummary",
         [&] {
           (void)test::run(cache->homeSummary().task());
           return data.home.calls;
         }},
        {"homeBoard",
         [&] {
           (void)test::run(cache->homeBoard().task());
           return board.calls;
         }},
        {"standingsLatest",
         [&] {
           (void)test::run(cache->standingsLatest().task());
           return data.standings.calls;
         }},
        {"transferHub",
         [&] {
           (void)test::run(cache->transferHub().task());
           return hub.calls;
         }},
        // Composite loaders last, once the parts they read are fresh again.
        {"resultsSeason",
         [&] {
           (void)test::run(cache->resultsSeason().task());
           return data.finishedSeason.calls;
         }},
        {"myTeamSummary",
         [&] {
           (void)test::run(cache->myTeamSummary().task());
           return data.teamSummary.calls;
         }},
    };
    QStringList loaded;
    for (const auto& [name, readAndCount] : order) {
      // Compares with the total of the previous readAll, not with one taken just before this read.
      // A load started by another entry's loader in between is therefore reported as well. A name
      // not seen before starts at 0.
      const int before = counts.value(name);
      const int after = readAndCount();
      if (after != before) loaded.append(name);
      counts[name] = after;
    }
    return loaded;
  }
  // Kept across calls, since the stub totals grow over the whole test and each round needs the
  // totals of the last one.
  QHash<QString, int> counts;
};

TEST_F(InvalidationTest, EachInvalidationDropsItsEntries) {
  const QStringList all = {"leagueSeason",    "rosterSeasonId", "myRosterRows",  "currentTeams",
                           "myOwnedClub",     "pelotonTeams",   "homeSummary",   "homeBoard",
                           "standingsLatest", "transferHub",    "resultsSeason", "myTeamSummary"};
  // The lists show how far each change reaches. A team change touches everything except the three
  // season entries, a standings change leaves roster, teams, club and hub alone, and a hub change
  // also drops the home board. Only the first two and the season invalidation ping.
  const InvalidationCase cases[] = {
      {"invalidateMyTeam",
       [](LeagueCache& c) { c.invalidateMyTeam(); },
       {"myRosterRows", "currentTeams", "myOwnedClub", "pelotonTeams", "homeSummary", "homeBoard", "standingsLatest",
        "transferHub", "myTeamSummary"},
       1,
       false},
      {"invalidateStandings",
       [](LeagueCache& c) { c.invalidateStandings(); },
       {"pelotonTeams", "homeSummary", "homeBoard", "standingsLatest", "myTeamSummary"},
       1,
       false},
      {"invalidateTransferHub",
       [](LeagueCache& c) { c.invalidateTransferHub(); },
       {"homeBoard", "transferHub"},
       0,
       false},
      {"invalidateHomeBoard", [](LeagueCache& c) { c.invalidateHomeBoard(); }, {"homeBoard"}, 0, false},
      {"invalidateSeason", [](LeagueCache& c) { c.invalidateSeason(); }, all, 1, false},
      {"clear", [](LeagueCache& c) { c.clear(); }, all, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass refills what the previous case dropped, and the second proves that nothing
    // loads by itself. The clock does not move in this test, so any load after the invalidation is
    // due to the invalidation.
    readAll();
    ASSERT_EQ(readAll(), QStringList()) << "everything is fresh before the invalidation";
    pings = 0;
    c.invalidate(*cache);
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(cache->userId().has_value(), !c.forgetsUser);
    EXPECT_EQ(readAll(), c.dropped);
  }
}

// The answer of a load that began before the invalidation may already be outdated. Its own caller
// still gets the 9 races, but the value is not stored, so the next read loads and sees 10.
TEST_F(InvalidationTest, AnInvalidationKeepsARunningLoadFromStoring) {
  data.home.hold = true;
  auto running = collect(cache->homeSummary());
  cache->invalidateMyTeam();
  data.home.release(summaryWithRaces(9));
  EXPECT_EQ(running->value->races, 9);
  data.home.hold = false;
  data.home.answer = summaryWithRaces(10);
  EXPECT_EQ(test::run(cache->homeSummary().task()).races, 10) << "the next read loads again";
}

class CompositeReadTest : public LeagueCacheEntryTest {};

struct RosterTeamCase {
  const char* name;
  QStringList rowTeams;
  std::optional<QString> mapTeam;
  std::optional<QString> expected;
};

// The rows alone do not decide the team, because they may belong to one the rider has left: with
// rows of A and the map naming B, the result is none.
TEST_F(CompositeReadTest, TheRosterTeamIsTheRowOfTheTeamTheMapNames) {
  const RosterTeamCase cases[] = {
      {"row of the map's team", {"A", "B"}, QStringLiteral("B"), QStringLiteral("B")},
      {"rows of a team the rider left", {"A"}, QStringLiteral("B"), std::nullopt},
      {"no team in the map", {"A"}, std::nullopt, std::nullopt},
      {"no rows", {}, QStringLiteral("A"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache->clear();
    data.rosterRows.answer.clear();
    for (const auto& t : c.rowTeams) data.rosterRows.answer.append(rowOf(t));
    data.teams.answer.clear();
    if (c.mapTeam) data.teams.answer.insert(QStringLiteral("rider-1"), *c.mapTeam);
    // Another rider on team A is present in each case. In the case without a team for rider-1 the
    // rows are of A too, so a lookup that ignored the rider's id would wrongly give A.
    data.teams.answer.insert(QStringLiteral("someone-else"), QStringLiteral("A"));
    const auto row = test::run(cache->myRosterTeam());
    EXPECT_EQ(row ? std::optional<QString>(row->teamId) : std::nullopt, c.expected);
  }
}

// The second plain read takes both parts from the cache, leaving each counter at 1. Force has to
// reach both entries; renewing only one could pair new rows with an old map.
TEST_F(CompositeReadTest, AForcedRosterTeamReloadsBothParts) {
  (void)test::run(cache->myRosterTeam());
  (void)test::run(cache->myRosterTeam());
  EXPECT_EQ(data.teams.calls, 1);
  EXPECT_EQ(data.rosterRows.calls, 1);
  (void)test::run(cache->myRosterTeam(true));
  EXPECT_EQ(data.teams.calls, 2);
  EXPECT_EQ(data.rosterRows.calls, 2);
}

// The roster team wins over an owned club: with t1 and c1 both set, the summary is loaded for t1.
// With neither there is no id to ask for, so the loader is not called and the summary is none.
TEST_F(CompositeReadTest, TheSummaryTeamFallsBackToTheOwnedClub) {
  struct Case {
    const char* name;
    std::optional<QString> rosterTeam;
    std::optional<QString> club;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"on a team", QStringLiteral("t1"), QStringLiteral("c1"), QStringLiteral("t1")},
      {"owns a club, rides for none", std::nullopt, QStringLiteral("c1"), QStringLiteral("c1")},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache->clear();
    data.teamSummaryArgs.clear();
    data.teams.answer.clear();
    data.rosterRows.answer.clear();
    if (c.rosterTeam) {
      data.teams.answer.insert(QStringLiteral("rider-1"), *c.rosterTeam);
      data.rosterRows.answer.append(rowOf(*c.rosterTeam));
    }
    data.ownedClub.answer = c.club;
    EXPECT_EQ(test::run(cache->myTeamSummaryId()), c.expected);
    const auto summary = test::run(cache->myTeamSummary().task());
    if (c.expected) {
      ASSERT_EQ(data.teamSummaryArgs.size(), 1);
      EXPECT_EQ(data.teamSummaryArgs[0].first, *c.expected);
      EXPECT_EQ(data.teamSummaryArgs[0].second, "s1") << "with the current season";
      EXPECT_TRUE(summary);
    } else {
      EXPECT_TRUE(data.teamSummaryArgs.isEmpty());
      EXPECT_EQ(summary, std::nullopt);
    }
  }
}

// The stubs still hold rider-1's answers from SetUp, so the empty results come from the missing
// user. Counters at 0 show that the check happens before any part is loaded.
TEST_F(CompositeReadTest, SignedOutTheCompositeReadsGiveNoneWithoutLoading) {
  signOut();
  EXPECT_EQ(test::run(cache->myRosterTeam()), std::nullopt);
  EXPECT_EQ(test::run(cache->myTeamSummary().task()), std::nullopt);
  EXPECT_EQ(data.teams.calls, 0);
  EXPECT_EQ(data.rosterRows.calls, 0);
  EXPECT_EQ(data.teamSummary.calls, 0);
}

// The current season s2 is still in preparation, so the finished s1 is picked. Loading the results
// season also fills the leagueSeason entry, which is why the read at the end adds no call.
TEST_F(CompositeReadTest, TheResultsSeasonPicksFromTheCurrentAndTheLatestFinished) {
  data.season.answer = seasonNamed(QStringLiteral("s2"), LeagueSeasonPhase::preparing);
  data.finishedSeason.answer = seasonNamed(QStringLiteral("s1"), LeagueSeasonPhase::completed);
  const auto picked = test::run(cache->resultsSeason().task());
  EXPECT_EQ(picked, LeagueDataService::pickResultsSeason(data.season.answer, data.finishedSeason.answer));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->id, "s1") << "a season without results shows the last finished one";
  EXPECT_EQ(data.season.calls, 1) << "the current season is this cache's entry";
  (void)test::run(cache->leagueSeason().task());
  EXPECT_EQ(data.season.calls, 1);
}

// Peloton teams are stored per season, and the peek takes no season argument, so it depends on the
// leagueSeason entry to know which one to look up.
TEST_F(CompositeReadTest, PeekPelotonTeamsNeedsTheCurrentSeason) {
  PelotonTeamEntry team;
  team.id = QStringLiteral("t1");
  team.name = QStringLiteral("Alpha");
  data.peloton.answer = {team};
  (void)test::run(cache->pelotonTeams(QStringLiteral("s1")).task());
  EXPECT_EQ(cache->peekPelotonTeams(), std::nullopt) << "the current season was never loaded";
  (void)test::run(cache->leagueSeason().task());
  EXPECT_EQ(cache->peekPelotonTeams(), data.peloton.answer);
  // 400 s is past both the 60 s of the teams and the 300 s of the season. The peek still gives the
  // teams and starts no reload, as the single recorded argument shows.
  clock.advance(400s);
  EXPECT_EQ(cache->peekPelotonTeams(), data.peloton.answer) << "stale values are peeked";
  EXPECT_EQ(data.pelotonArgs, QStringList{"s1"});
}

class HomeSummaryObserverTest : public LeagueCacheEntryTest {};

TEST_F(HomeSummaryObserverTest, EverySummaryHandedOutReachesTheObserver) {
  QList<int> seen;
  cache->setHomeSummaryObserver([&seen](HomeSummary s) -> QCoro::Task<> {
    seen.append(s.races);
    // The outer lambda is an ordinary function, so the append runs as soon as it is called. The
    // inner one is the coroutine and captures nothing, because captures live in the lambda object
    // and this one is a temporary.
    return []() -> QCoro::Task<> { co_return; }();
  });
  data.home.hold = true;
  auto first = collect(cache->homeSummary());
  EXPECT_TRUE(seen.isEmpty());
  data.home.release(summaryWithRaces(3));
  EXPECT_EQ(first->value->races, 3);
  EXPECT_EQ(seen, QList<int>{3});
  (void)test::run(cache->homeSummary().task());
  (void)test::run(cache->homeSummary().task());
  EXPECT_EQ(seen, (QList<int>{3, 3, 3})) << "cached summaries are handed over too";
}

// The first call returns a task that stays unfinished and the second throws before it returns any
// task. Both reads must still give 2 races, the first from a load and the second from the cache.
TEST_F(HomeSummaryObserverTest, TheObserverIsNotAwaitedAndItsFailuresStayWithIt) {
  Completer<> never;
  int calls = 0;
  cache->setHomeSummaryObserver([&](HomeSummary) -> QCoro::Task<> {
    if (++calls == 1) return never.future();
    throw std::runtime_error("observer broke");
  });
  data.home.answer = summaryWithRaces(2);
  EXPECT_EQ(test::run(cache->homeSummary().task()).races, 2) << "a waiting observer does not hold the read";
  EXPECT_EQ(test::run(cache->homeSummary().task()).races, 2) << "a throwing observer does not fail it";
  EXPECT_EQ(calls, 2);
  // Lets the observer task left waiting by the first read finish before the completer goes out of
  // scope.
  never.complete();
}

TEST_F(HomeSummaryObserverTest, AFailedLoadIsNotHandedToTheObserver) {
  int calls = 0;
  cache->setHomeSummaryObserver([&](HomeSummary) -> QCoro::Task<> {
    ++calls;
    return []() -> QCoro::Task<> { co_return; }();
  });
  // The cache is empty here, so the error reaches the caller instead of being hidden behind a
  // stale value. With no summary to hand out, the observer is not called.
  data.home.error = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
  EXPECT_THROW(test::run(cache->homeSummary().task()), Error);
  EXPECT_EQ(calls, 0);
}

// The loaders that are procedures of their own.
class LeagueCacheSourcesTest : public test::ScriptedBackendTest {
 protected:
  // The reply has to be queued before the sign-in call that consumes it. The user id in it is what
  // the cache later sees as its user.
  void signIn() {
    http->enqueue(
        ScriptedReply::json(200, QJsonObject{{"access_token", "a"},
                                             {"token_type", "bearer"},
                                             {"expires_in", 3600},
                                             {"refresh_token", "r"},
                                             {"user", QJsonObject{{"id", "rider-1"}, {"aud", "authenticated"}}}}));
    test::run(
        SupabaseService::client().auth().signInWithPassword(QStringLiteral("r@example.com"), QStringLiteral("pw")));
  }
  LeagueCache cache;
};

// Only a JSON string counts as a season id. Null, the number 12 and an object holding an id all
// give none rather than an error or a converted value.
TEST_F(LeagueCacheSourcesTest, TheRosterSeasonIsATextAnswerOnly) {
  signIn();
  const QList<std::pair<QJsonValue, std::optional<QString>>> cases = {
      {QJsonValue(QStringLiteral("s7")), QStringLiteral("s7")},
      {QJsonValue(QJsonValue::Null), std::nullopt},
      {QJsonValue(12), std::nullopt},
      {QJsonObject{{"id", "s7"}}, std::nullopt},
  };
  for (const auto& [answer, expected] : cases) {
    // Drops the stored answer so that each case sends its own request, four in all. Without it the
    // later cases would be served the first answer, s7.
    cache.invalidateSeason();
    http->enqueue(ScriptedReply::json(200, answer));
    EXPECT_EQ(test::run(cache.rosterSeasonId().task()), expected);
  }
  const auto sent = requestsTo(QStringLiteral("/rest/v1/rpc/fn_roster_season"));
  ASSERT_EQ(sent.size(), 4);
  EXPECT_EQ(test::ScriptedHttpClient::jsonBody(sent.first()).toObject(), QJsonObject{});
}

TEST_F(LeagueCacheSourcesTest, TheHomeBoardAndTransferHubProcedures) {
  // Read before signing in, this gives an empty board from no request. The sign-in that follows is
  // a user change, so that empty board is dropped and the next read does reach the backend.
  EXPECT_EQ(test::run(cache.homeBoard().task()), HomeBoard::empty());
  EXPECT_TRUE(http->requests().isEmpty()) << "signed out, the board needs no request";

  signIn();
  http->enqueue(ScriptedReply::json(200, QJsonObject{{"todos", QJsonArray{1}}}));
  EXPECT_EQ(test::run(cache.homeBoard().task()).answer, (QJsonObject{{"todos", QJsonArray{1}}}));
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/rpc/fn_my_home_board")).size(), 1);

  // The array reply is valid JSON with status 200 but not an object, and it becomes the empty hub
  // instead of failing the read.
  http->enqueue(ScriptedReply::json(200, QJsonArray{}));
  EXPECT_EQ(test::run(cache.transferHub().task()), TransferHub::empty()) << "an answer that is no object";
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/rpc/fn_transfer_hub")).size(), 1);
}

}  // namespace
}  // namespace qor
