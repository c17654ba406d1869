// The demo league's founding rows (tools/run), read by the app's own
// services: the newcomer may found a team and finds free agents to invite,
// and a club owner is quoted a free-agent signing for each of them.
#include "app/features/transfers/transfers_api.h"
#include "tests/app/core/economy/economy_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor::test {
namespace {

class FoundingDemoLeagueTest : public EconomyServiceTest {
 protected:
  void SetUp() override {
    EconomyServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email),
                                                            QStringLiteral("demo-league")));
  }
};

TEST_F(FoundingDemoLeagueTest, TheNewcomerMayFoundATeamWithFreeAgentsToInvite) {
  signInAs("newcomer@demo.qorvane.test");
  EXPECT_EQ(await(economy.myCreateTeamBlockReason()), std::nullopt);
  const QList<RiderStub> agents = await(economy.searchFreeAgents(QString(), 30));
  ASSERT_GE(agents.size(), 4);
  for (int i = 1; i < agents.size(); ++i) EXPECT_GE(agents[i - 1].zrsValue(), agents[i].zrsValue());
  EXPECT_FALSE(await(economy.createTeamWithFounders("Fjord Riders", "FJR", "regular", std::nullopt,
                                                    {agents.first().id}, {}))
                   .teamId.isEmpty());
}

TEST_F(FoundingDemoLeagueTest, AClubOwnerIsQuotedAFreeAgentSigningForEveryLength) {
  signInAs("manager@demo.qorvane.test");
  for (qint64 seasons = 1; seasons <= 4; ++seasons) {
    const OfferQuote quote = await(offerQuoterProvider(QStringLiteral("50000000-0000-4000-8000-000000000030"), seasons));
    EXPECT_EQ(quote.kind, OfferKind::freeAgent);
    EXPECT_EQ(quote.seasons, seasons);
    EXPECT_EQ(quote.blockReason(), std::nullopt);
  }
}

}  // namespace
}  // namespace qor::test
