// My Team offers the team's Discord prompt once it has drawn, for the
// user's own team, once per screen.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/team_discord_prompt.h"
#include "app/features/my_team/screens/my_team_screen.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/roster/roster_demo_fixture.h"

namespace qor::test {
namespace {

struct PromptCall {
  QString rider, team;
};

QCoro::Task<bool> recordPrompt(QList<PromptCall>* calls, QString rider, QString team) {
  calls->push_back({rider, team});
  co_return false;
}

QCoro::Task<bool> liveNow() {
  co_return true;
}

class MyTeamDiscordPromptTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    host.reset();
    teamDiscordPrompt() = {};
    DiscordAvailability::instance().resetForTesting();
    RosterDemoTest::TearDown();
  }
  std::unique_ptr<HomeCardHost> host;
};

TEST_F(MyTeamDiscordPromptTest, TheScreenOffersTheOwnTeamsPromptAfterItsFirstFrame) {
  QList<PromptCall> calls;
  teamDiscordPrompt() = [&calls](QWidget*, QString rider, QString team, std::optional<QString>) {
    return recordPrompt(&calls, std::move(rider), std::move(team));
  };
  DiscordAvailability::instance().setReader([] { return liveNow(); });
  await(DiscordAvailability::instance().refresh());
  signInAsManager();
  await(TeamContextService::instance().load());
  host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1200, 900);
  settle();
  clock.advance(std::chrono::milliseconds(1));
  settle();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].rider, kManager);
  EXPECT_EQ(calls[0].team, kTeam);
  // A later change of the team context asks nothing more of this screen.
  await(TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true}));
  clock.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(calls.size(), 1);
}

}  // namespace
}  // namespace qor::test
