/*
 * Runs the team badge cache against a fake backend on a virtual clock. A load reads the badge
 * table page by page, turns rows into identities and then notifies listeners; the time since that
 * load and its outcome decide when the next one is due. The cache is one shared instance, so tests
 * reset it to keep teams, page size and load times from leaking into the next test. Requests are
 * counted at the backend, which shows whether a call really read or was answered from memory.
 */
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/kit/kit_picture_cache.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace qor::test {
namespace {

using std::chrono::seconds;

// A row as the table returns it, with the colours nested in the design and the logo explicitly
// null.
QJsonObject team(const QString& id, const QString& name, const QString& tag, const QString& primary = "#102030") {
  return QJsonObject{{"id", id},
                     {"name", name},
                     {"tag", tag},
                     {"logo_url", QJsonValue::Null},
                     {"card_design", QJsonObject{{"colors", QJsonObject{{"primary", primary}}}}}};
}

class TeamBadgeCacheTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The reset comes after the base set-up and, in TearDown, before the base teardown, so the
    // cache is cleared while the fixture's backend and clock exist.
    cache().resetForTesting();
  }
  void TearDown() override {
    cache().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
  static TeamBadgeCache& cache() { return TeamBadgeCache::instance(); }
  qsizetype reads() const { return tableRequests(QStringLiteral("team_badges")).size(); }
};

TEST_F(TeamBadgeCacheTest, ReadsEveryPageUntilAShortOneAndNotifiesOnce) {
  QJsonArray rows;
  for (int i = 0; i < 5; ++i) rows.append(team(QStringLiteral("t%1").arg(i), QStringLiteral("Team %1").arg(i), "T"));
  backend.setTable(QStringLiteral("team_badges"), rows);
  // With 5 rows and pages of 2, the ranges are 0-1, 2-3 and 4-5. The third page brings a single
  // row, fewer than 2, and ends the load without a further request.
  cache().setPageSizeForTesting(2);
  QSignalSpy changed(&cache(), &Notifier::changed);

  run(cache().ensureLoaded());

  EXPECT_EQ(cache().all().size(), 5);
  EXPECT_EQ(changed.count(), 1);
  const QList<FakeRequest> sent = tableRequests(QStringLiteral("team_badges"));
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].header("Range"), QByteArray("0-1"));
  EXPECT_EQ(sent[2].header("Range"), QByteArray("4-5"));
  EXPECT_EQ(cache().identityOf(QStringLiteral("t4")).name(), QStringLiteral("Team 4"));
}

TEST_F(TeamBadgeCacheTest, AnUnreadableRowFailsOnlyItsOwnTeam) {
  QJsonObject bad = team(QStringLiteral("bad"), QStringLiteral("Broken Spokes"), QStringLiteral("BRK"));
  bad.insert(QStringLiteral("logo_url"), 7);  // a number where a text belongs
  backend.setTable(QStringLiteral("team_badges"),
                   QJsonArray{team(QStringLiteral("a"), QStringLiteral("Alpine Works"), "ALP"), bad});

  run(cache().ensureLoaded());

  ASSERT_EQ(cache().all().size(), 2);
  EXPECT_EQ(cache().identityOf(QStringLiteral("a")).primaryHex(), QStringLiteral("#102030"));
  // The broken row keeps its team, drawn by its name and tag.
  const TeamIdentity shown = cache().identityOf(QStringLiteral("bad"));
  EXPECT_EQ(shown.name(), QStringLiteral("Broken Spokes"));
  EXPECT_EQ(shown.monogram(), QStringLiteral("BRK"));
  // Loaded, so not tried again at once.
  run(cache().ensureLoaded());
  EXPECT_EQ(reads(), 1);
}

TEST(TeamBadgeCacheRows, SkipsRowsThatNameNoTeam) {
  const QJsonArray rows{QJsonValue(3), QJsonObject{{"id", QJsonValue::Null}, {"name", "Nobody"}},
                        QJsonObject{{"id", 12}, {"name", "Numbered"}},
                        QJsonObject{{"id", "ok"}, {"name", "Okay Racing"}}};
  const QHash<QString, TeamIdentity> map = TeamBadgeCache::readRows(rows);
  // A number, a null id and a numeric id are skipped: an id has to be text to serve as a key.
  EXPECT_EQ(map.keys(), QStringList{QStringLiteral("ok")});
}

TEST_F(TeamBadgeCacheTest, LoadsAreDueSixHundredSecondsAfterASuccessAndThirtyAfterAFailure) {
  backend.setTable(QStringLiteral("team_badges"), QJsonArray{team(QStringLiteral("a"), QStringLiteral("A"), "A")});
  // The failure is meant for the first read only, so the same table can be read successfully once
  // the wait is over.
  backend.failWith(QStringLiteral("/rest/v1/team_badges"), 500, R"({"message":"boom"})", 1);
  run(cache().ensureLoaded());
  EXPECT_TRUE(cache().isEmpty());
  // The count so far is kept as a baseline, so the later checks do not depend on how many requests
  // a failed load makes.
  const qsizetype afterFailure = reads();

  clock.advance(seconds(29));
  run(cache().ensureLoaded());
  EXPECT_EQ(reads(), afterFailure);
  clock.advance(seconds(1));
  // 29 + 1 = 30 seconds after the failure the load is due, so the boundary itself counts as due.
  run(cache().ensureLoaded());
  EXPECT_EQ(cache().all().size(), 1);
  const qsizetype afterSuccess = reads();

  // A wall-clock jump does not make the cache stale: ages are monotonic.
  clock.setNow(clock.now() + std::chrono::hours(24));
  run(cache().ensureLoaded());
  EXPECT_EQ(reads(), afterSuccess);

  clock.advance(seconds(599));
  run(cache().ensureLoaded());
  EXPECT_EQ(reads(), afterSuccess);
  // At 600 s the refresh timer reloads by itself.
  clock.advance(seconds(1));
  // Lets the expired timer start its reload. The call after it must not add a read of its own,
  // hence exactly one more request.
  pumpEvents();
  run(cache().ensureLoaded());
  EXPECT_EQ(reads(), afterSuccess + 1);
}

TEST_F(TeamBadgeCacheTest, AFailedReloadKeepsTheTeamsAndTellsNoOne) {
  backend.setTable(QStringLiteral("team_badges"), QJsonArray{team(QStringLiteral("a"), QStringLiteral("A"), "A")});
  run(cache().refresh());
  // Watching starts after the first load, so a signal counted here could only come from the failed
  // one. refresh is used because ensureLoaded would find the teams fresh and not read at all.
  QSignalSpy changed(&cache(), &Notifier::changed);
  backend.failWith(QStringLiteral("/rest/v1/team_badges"), 500, R"({"message":"boom"})");
  run(cache().refresh());
  EXPECT_EQ(cache().all().size(), 1);
  EXPECT_EQ(changed.count(), 0);
}

class TeamBadgeCacheOfflineTest : public VirtualTimeTest {};

TEST_F(TeamBadgeCacheOfflineTest, ALoadThatFailsAtOnceEndsInsideAndWaitsItsThirtySeconds) {
  // No backend client yet: the read fails before it suspends.
  TeamBadgeCache& cache = TeamBadgeCache::instance();
  // This fixture does not reset the shared cache by itself, so the test does it at both ends.
  cache.resetForTesting();
  run(cache.refresh(), &clock);
  EXPECT_EQ(cache.loadCount(), 1);
  run(cache.ensureLoaded(), &clock);
  // A load that ends before it ever suspends must still clear its running state and record its
  // failure time. Otherwise this call would load again at once, or the one after 30 seconds would
  // never start.
  EXPECT_EQ(cache.loadCount(), 1);
  clock.advance(seconds(30));
  run(cache.ensureLoaded(), &clock);
  EXPECT_EQ(cache.loadCount(), 2);
  EXPECT_TRUE(cache.isEmpty());
  cache.resetForTesting();
}

TEST_F(TeamBadgeCacheTest, RefreshesWhileOneRunsShareItsQuery) {
  backend.setTable(QStringLiteral("team_badges"), QJsonArray{team(QStringLiteral("a"), QStringLiteral("A"), "A")});
  // Both refreshes are called before either is waited for, so the second finds the first still
  // running and joins it.
  QCoro::Task<> first = cache().refresh();
  QCoro::Task<> second = cache().refresh();
  run(std::move(first));
  run(std::move(second));
  EXPECT_EQ(reads(), 1);
  EXPECT_EQ(cache().loadCount(), 1);
}

TEST_F(TeamBadgeCacheTest, UnknownTeamsGetTheFallbackIdentity) {
  // Without a name the mark is a question mark; with one it is the initials of the words; a tag
  // wins over the name and is put in capitals.
  EXPECT_EQ(cache().identityOf(QStringLiteral("nope")).monogram(), QStringLiteral("?"));
  EXPECT_EQ(cache().identityOf(QStringLiteral("nope"), QStringLiteral("Velo Club Nord")).monogram(),
            QStringLiteral("VCN"));
  EXPECT_EQ(cache().identityOf(QStringLiteral("nope"), QStringLiteral("Velo"), QStringLiteral("vcn")).monogram(),
            QStringLiteral("VCN"));
}

TEST_F(TeamBadgeCacheTest, TheDemoLeagueHasABadgeForEveryTeam) {
  backend.useStandaloneDefaults();
  const FakeSeedResult seeded = loadFakeDemoLeague(backend);
  // Stops with the loader's own error, since the counts below mean nothing without the seeded
  // league.
  ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  run(cache().ensureLoaded());
  EXPECT_EQ(cache().all().size(), 8);
  const TeamIdentity harbour = cache().identityOf(QStringLiteral("30000000-0000-4000-8000-000000000001"));
  EXPECT_EQ(harbour.name(), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(harbour.primaryHex(), QStringLiteral("#1565C0"));
}

}  // namespace
}  // namespace qor::test
