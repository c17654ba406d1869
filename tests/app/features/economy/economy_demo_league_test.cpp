// The demo league's economy (tools/run), read by the app's own economy and
// sponsor services: a seed edit that they can no longer read fails here.
#include "app/core/economy/cap_pressure.h"
#include "app/core/economy/club_finance_service.h"
#include "app/features/sponsors/sponsors_api.h"
#include "tests/app/core/economy/economy_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QSet>

namespace qor::test {
namespace {

// Reads seeded rows through the services and compares the answers with the fake backend's raw
// tables or with counts the seed is expected to give. The fixture loads the league before each
// test and signs in as the manager, so reads run with her rights until a test signs in as someone
// else. The ids below are literals that have to match the seed's rows, so an id changed there must
// be changed here too. The tests cover contracts, treasury, salary caps, races and sponsors, and
// none relies on another having run.
const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRidgeRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");
const QString kCopperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kProDivision = QStringLiteral("20000000-0000-4000-8000-000000000001");

class EconomyDemoLeagueTest : public EconomyServiceTest {
 protected:
  void SetUp() override {
    EconomyServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A fatal failure in SetUp makes googletest skip the test body, so a seed that won't load is
    // reported once, with its own error. Warnings let the body run but still fail the test.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                            QStringLiteral("demo-league")));
    // Read only after the sign-in, since currentUser() is dereferenced without a check.
    manager = SupabaseService::currentUser()->id;
  }
  // The manager's user id, valid once SetUp is done. It serves both as the owner whose team is
  // looked up and as the account id of her own pouch.
  QString manager;
};

// The manager reads her own club's contracts, and no other club's; read as a
// league admin, every rider on a team has one with that team.
TEST_F(EconomyDemoLeagueTest, TheManagerOwnsHarbourFlyersAndReadsItsContractsAndEveryRiderOnATeamHasOne) {
  EXPECT_EQ(await(economy.ownedTeamId(manager)), kHarbourFlyers);
  for (const QJsonValue& row : backend.table("team_riders")) {
    const QString rider = row.toObject().value("rider_id").toString();
    const bool ofHers = row.toObject().value("team_id").toString() == kHarbourFlyers;
    // Compared for equality so that it fails both ways: when a contract of her own club is missing
    // and when one of another club can be read.
    EXPECT_EQ(await(economy.activeContractForRider(rider)).has_value(), ofHers) << rider.toStdString();
  }
  // The same riders again with admin rights: now each row of team_riders must have a contract, and
  // with the team that row names.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("admin@demo.qorvane.test"),
                                                          QStringLiteral("demo-league")));
  for (const QJsonValue& row : backend.table("team_riders")) {
    const QString rider = row.toObject().value("rider_id").toString();
    const auto contract = await(economy.activeContractForRider(rider));
    // Fatal, because the lines below dereference the contract.
    ASSERT_TRUE(contract) << rider.toStdString();
    EXPECT_EQ(contract->clubId, row.toObject().value("team_id").toString());
    EXPECT_TRUE(contract->releaseClause.has_value());
    EXPECT_GT(contract->annualSalary, 0);
  }
  // Back to the manager: the block reason and the division options below depend on who is signed
  // in.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                          QStringLiteral("demo-league")));
  const auto terms = await(economy.publicContractTerms(kRider));
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->clubLabel(), QStringLiteral("Harbour Flyers (HBF)"));
  EXPECT_EQ(await(economy.myCreateTeamBlockReason()), QStringLiteral("You already own Harbour Flyers."));
  EXPECT_TRUE(await(economy.divisionChangeOptions(kHarbourFlyers)).visible);
}

TEST_F(EconomyDemoLeagueTest, TheTreasuryHasAFullLedgerWithRaceNamesAndItsBalance) {
  const auto entries = await(economy.ledger(kHarbourFlyers, "club", 100));
  // 100 is also the limit asked for, so a full page shows that the ledger holds at least that many
  // entries.
  ASSERT_EQ(entries.size(), 100);
  QSet<QString> categories;
  int named = 0;
  for (const auto& e : entries) {
    categories.insert(e.category());
    if (e.raceName) ++named;
    // An entry whose reason the app can't sort would land in "other"; the reason is printed to
    // show which seed row it was.
    EXPECT_NE(e.category(), QStringLiteral("other")) << e.reason.toStdString();
  }
  EXPECT_GT(named, 10);
  EXPECT_GE(categories.size(), 5);
  EXPECT_GT(entries.first().ts, entries.last().ts);
  // Year and month become one running month number, so the span may cross a new year. March 2026
  // gives 24315 and December 2025 gives 24312; 24315 > 24312 + 2 holds, while January 2026 (24313)
  // would fail. The page must therefore reach back at least three calendar months.
  EXPECT_GT(entries.first().ts.date().month() + 12 * entries.first().ts.date().year(),
            entries.last().ts.date().month() + 12 * entries.last().ts.date().year() + 2);

  // Summed from the raw table over all of the club's rows, not from the page above, which stops at
  // 100 entries and could miss part of the balance.
  qint64 sum = 0;
  for (const QJsonValue& row : backend.table("credit_ledger"))
    if (row.toObject().value("account_id").toString() == kHarbourFlyers)
      sum += row.toObject().value("amount_credits").toInteger();
  EXPECT_EQ(await(economy.creditBalance(kHarbourFlyers, "club")), sum);
  EXPECT_GT(await(economy.creditBalance(manager, "rider_free_agent_pouch")), 0);
  EXPECT_FALSE(await(economy.ledger(manager, "rider_free_agent_pouch", 100)).isEmpty());

  const auto finance = await(ClubFinanceService::instance().forTeam(kHarbourFlyers));
  ASSERT_TRUE(finance);
  // The finance service must agree with the same sum, so the two ways to the balance can't drift
  // apart.
  EXPECT_EQ(finance->balance, sum);
  EXPECT_EQ(finance->recent.size(), 20);
  EXPECT_EQ(await(ClubFinanceService::instance().rosterSalaries(kHarbourFlyers)).size(), 7);
}

TEST_F(EconomyDemoLeagueTest, OneTeamIsTightOneIsOverAndTheProTourDivisionIsUncapped) {
  const TeamCapStatus flyers = await(economy.teamCapStatus(kHarbourFlyers));
  // The band is worked out from cap and commitment by the app's own rule, so a changed salary or
  // cap in the seed can move a team out of its band and fail here.
  EXPECT_EQ(capPressure(flyers.cap, flyers.committed).band, CapPressureBand::tight);
  const TeamCapStatus ridge = await(economy.teamCapStatus(kRidgeRunners));
  EXPECT_EQ(capPressure(ridge.cap, ridge.committed).band, CapPressureBand::over);
  const TeamCapStatus copper = await(economy.teamCapStatus(kCopperValley));
  // No cap at all, which is not a cap of zero. The commitment is still counted, as the next line
  // checks.
  EXPECT_FALSE(copper.cap);
  EXPECT_GT(copper.committed, 0);
}

TEST_F(EconomyDemoLeagueTest, StagesHaveRacesWithResultsAndEntries) {
  const auto race = await(economy.raceForStage("40000000-0000-4000-8000-000000000001", kProDivision));
  ASSERT_TRUE(race);
  EXPECT_EQ(race->divisionId, kProDivision);
  const auto results = await(economy.raceResults(race->id));
  // The division's 25 riders, then a rider who has since deleted his account.
  ASSERT_EQ(results.size(), 26);
  EXPECT_EQ(results.first().finishPosition, 1);
  EXPECT_TRUE(results.first().displayName.has_value());
  // The deleted account stays in the results under a placeholder name and comes last; dropping it
  // would leave 25 rows.
  EXPECT_EQ(results.last().displayName, QStringLiteral("[deleted]"));

  const auto next = await(economy.raceForStage("40000000-0000-4000-8000-000000000004", kProDivision));
  ASSERT_TRUE(next);
  const RaceEntryStatus mine = await(economy.myRaceEntry(next->id, kRider));
  EXPECT_TRUE(mine.entered);  // withdrew once, entered again
  EXPECT_EQ(await(economy.myClubRaceEntries(next->id)).size(), 7);
  // Two races are asked for in one call and the count is picked out by race id, so counts mixed up
  // between races would show.
  EXPECT_EQ(await(economy.raceEntryCounts({next->id, race->id})).value(next->id), 7);
  EXPECT_EQ(await(economy.teamRosterStubs(kHarbourFlyers)).size(), 7);
}

TEST_F(EconomyDemoLeagueTest, SponsorsInEveryStatusWithTheirTermsAndSatisfaction) {
  SupabaseSponsorService sponsors;
  const auto deals = await(sponsors.listSponsors(kHarbourFlyers));
  // A set, because several deals may share a status; only which statuses occur matters here.
  QSet<SponsorStatus> statuses;
  for (const auto& d : deals) statuses.insert(d.status);
  EXPECT_EQ(statuses, (QSet<SponsorStatus>{SponsorStatus::active, SponsorStatus::expired, SponsorStatus::departed}));
  EXPECT_EQ(await(activeSponsorsOf(sponsors, kHarbourFlyers)).size(), 2);
  for (const auto& d : deals) EXPECT_GT(d.feePerSeason, 0) << d.name.toStdString();
  const auto progress = await(sponsors.sponsorProgress(deals.last().id));
  EXPECT_TRUE(progress.currentPoints.has_value());
  const auto slate = await(sponsors.seasonSlate(kHarbourFlyers, "10000000-0000-4000-8000-000000000002"));
  EXPECT_EQ(slate.size(), 2);
  EXPECT_TRUE(await(sponsors.seasonRacing("10000000-0000-4000-8000-000000000002")));
  const auto satisfaction = scoreSponsorSatisfaction({.seasonRaced = true, .objectives = slate});
  // 2.3 / 3 is 0.767, which as a whole percentage rounds to 77.
  EXPECT_EQ(satisfaction.score, 77);  // (2 x 0.9 + 0.5) / 3
}

}  // namespace
}  // namespace qor::test
