// Whose team stats are shown and what the device remembers of each team's
// squads: the club flag the shell's navigation follows and the last choice.
#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/shell/shell_services.h"
#include "app/core/team/team_context_service.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

namespace qor {
void installTeamStatsFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

TeamContext contextFor(std::optional<QString> team, bool leagueAdmin = false) {
  TeamContext c;
  c.riderId = QStringLiteral("u1");
  c.teamId = std::move(team);
  c.displayName = QStringLiteral("Ana Ruiz");
  c.capabilitiesLoaded = true;
  c.isLeagueAdmin = leagueAdmin;
  c.isLeagueStaff = leagueAdmin;
  return c;
}

TeamSquads squadsOf(const QString& team, int count) {
  TeamSquads answer;
  answer.teamId = team;
  for (int i = 0; i < count; ++i) {
    Squad squad;
    squad.id = team + QStringLiteral("-s") + QString::number(i);
    answer.squads << squad;
  }
  return answer;
}

// Reaches the signal's receiver count, which QObject keeps to itself.
struct ReceiverCount : Notifier {
  static int of(Notifier& notifier) {
    return static_cast<ReceiverCount&>(notifier).receivers(SIGNAL(changed()));
  }
};

class TeamStatsStateTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamStatsMemory::instance().resetForTesting();
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
  }
  void TearDown() override {
    TeamStatsMemory::instance().resetForTesting();
    ShellHooks::instance().bindSeveralSquads = nullptr;
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    ViewWindowTest::TearDown();
  }
  void setContext(std::optional<TeamContext> context) {
    TeamContextService::instance().contextNotifier().setValue(std::move(context));
  }
  std::optional<QString> teamId() { return run(teamStatsTeamId(), &clock); }
  TeamStatsMemory& memory = TeamStatsMemory::instance();
};

TEST_F(TeamStatsStateTest, TheTeamIsTheViewedOneThenTheContextsThenTheSummary) {
  // Signed out, no context: no summary either.
  EXPECT_EQ(teamId(), std::nullopt);
  setContext(contextFor(std::nullopt));
  EXPECT_EQ(teamId(), std::nullopt) << "a context without a team and no summary";

  setContext(contextFor(QStringLiteral("A"), /*leagueAdmin=*/true));
  EXPECT_EQ(teamId(), QStringLiteral("A"));
  setContext(contextFor(QStringLiteral("A"), true).viewAs(QStringLiteral("B"), QStringLiteral("Team B")));
  EXPECT_EQ(teamId(), QStringLiteral("B")) << "an admin viewing as B";
  setContext(TeamContextService::instance().contextNotifier().value()->clearViewAs());
  EXPECT_EQ(teamId(), QStringLiteral("A")) << "after the view-as";

  // Before the context is known, the cached summary of the user's own team.
  loadDemoLeague();
  signInAs("manager@demo.qorvane.test");
  setContext(std::nullopt);
  EXPECT_EQ(teamId(), kHarbourFlyers);
  leaveDemoLeague();
}

// The shell binds the memory through the feature's hook; the memory keeps the
// shell's one several-squads flag.
TEST_F(TeamStatsStateTest, TheClubFlagFollowsTheTeamOfTheContextThroughTheShellsBinder) {
  prefs.setBool(TeamStatsMemory::clubKey(QStringLiteral("t1")), true);
  installTeamStatsFeature(FeatureRegistry::instance());
  Notifier& contexts = TeamContextService::instance().contextNotifier();
  const int receivers = ReceiverCount::of(contexts);
  bindSeveralSquadsToTeamContext();
  bindSeveralSquadsToTeamContext();
  memory.bindTeamContext();
  EXPECT_TRUE(memory.isBound());
  EXPECT_EQ(ReceiverCount::of(contexts), receivers + 1) << "bound three times, one listener";
  EXPECT_EQ(&memory.isClub(), &teamRunsSeveralSquads()) << "one flag";

  setContext(contextFor(QStringLiteral("t1")));
  EXPECT_TRUE(teamRunsSeveralSquads().value());
  setContext(contextFor(QStringLiteral("t2")));
  EXPECT_FALSE(teamRunsSeveralSquads().value()) << "a team never seen on this device";
  setContext(contextFor(QStringLiteral("t2"), true).viewAs(QStringLiteral("t1"), QStringLiteral("Alpine Rouleurs")));
  EXPECT_TRUE(teamRunsSeveralSquads().value()) << "the viewed team's squads";
  setContext(std::nullopt);
  EXPECT_FALSE(teamRunsSeveralSquads().value()) << "signed out";
  setContext(contextFor(QStringLiteral("t1")));
  EXPECT_TRUE(teamRunsSeveralSquads().value()) << "the same team signing in again reads its flag anew";
}

TEST_F(TeamStatsStateTest, LearningStoresWhetherTheTeamRunsMoreThanOneSquad) {
  memory.bindTeamContext();
  setContext(contextFor(QStringLiteral("t1")));
  struct Case {
    int squads;
    bool club;
  };
  for (const Case c : {Case{2, true}, Case{1, false}, Case{3, true}, Case{0, false}}) {
    memory.learn(squadsOf(QStringLiteral("t1"), c.squads));
    EXPECT_EQ(memory.isClub().value(), c.club) << c.squads;
    EXPECT_EQ(prefs.getBool(QStringLiteral("team_stats.club.t1")), c.club) << c.squads;
  }
  // An answer for a team the context has left is stored, but the flag stays the context team's.
  memory.learn(squadsOf(QStringLiteral("t9"), 2));
  EXPECT_EQ(prefs.getBool(QStringLiteral("team_stats.club.t9")), true);
  EXPECT_FALSE(memory.isClub().value());
  EXPECT_EQ(memory.currentTeam(), QStringLiteral("t1"));
  // With no context yet (the summary's team), the answer's team is the current one.
  setContext(std::nullopt);
  memory.learn(squadsOf(QStringLiteral("t9"), 2));
  EXPECT_TRUE(memory.isClub().value());
  EXPECT_EQ(memory.currentTeam(), QStringLiteral("t9"));
}

TEST_F(TeamStatsStateTest, TheChosenSquadIsRememberedPerTeamAndTheWholeTeamForgetsIt) {
  EXPECT_EQ(memory.squadFor(QStringLiteral("t1")), std::nullopt);
  memory.rememberSquad(QStringLiteral("t1"), QStringLiteral("s2"));
  memory.rememberSquad(QStringLiteral("t2"), QStringLiteral("s7"));
  EXPECT_EQ(memory.squadFor(QStringLiteral("t1")), QStringLiteral("s2"));
  EXPECT_EQ(prefs.getString(QStringLiteral("team_stats.squad.t1")), QStringLiteral("s2"));
  memory.rememberSquad(QStringLiteral("t1"), std::nullopt);
  EXPECT_FALSE(prefs.contains(QStringLiteral("team_stats.squad.t1"))) << "removed, not stored empty";
  EXPECT_EQ(memory.squadFor(QStringLiteral("t1")), std::nullopt);
  EXPECT_EQ(memory.squadFor(QStringLiteral("t2")), QStringLiteral("s7"));
  // A value of another type under the key reads as none.
  prefs.setBool(QStringLiteral("team_stats.squad.t3"), true);
  EXPECT_EQ(memory.squadFor(QStringLiteral("t3")), std::nullopt);
}

}  // namespace
}  // namespace qor::test
