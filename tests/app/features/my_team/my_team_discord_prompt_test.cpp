// My Team offers the team's Discord prompt once it has drawn, for the
// user's own team, once per screen; once the prompt was shown, later visits
// show nothing in its place.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/stage_discord_card.h"
#include "app/core/discord/team_discord_prompt.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/moments/prompt_queue.h"
#include "app/features/discord/views/discord_panels_install.h"
#include "app/features/my_team/screens/my_team_screen.h"
#include "tests/app/features/discord/fake_discord_service.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/roster/roster_demo_fixture.h"

#include <QPushButton>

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
    stageDiscordCard() = {};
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

// The prompt is remembered per user in the preferences: a rider who has not
// linked sees it on the first visit of My Team only, and nothing of it on the
// next visits (no line in its place).
TEST_F(MyTeamDiscordPromptTest, ThePromptShowsOnTheFirstVisitOnlyAndNothingAfter) {
  FeatureRegistry registry;
  installDiscordPanelsArea(registry);
  FakeDiscordService service;
  service.status = DiscordLinkStatus{.linked = false, .available = true};
  SupabaseDiscordService::setInstanceForTesting(&service);
  PromptQueue queue;
  PromptQueue::setInstanceForTesting(&queue);
  DiscordAvailability::instance().setReader([] { return liveNow(); });
  await(DiscordAvailability::instance().refresh());
  signInAsManager();
  await(TeamContextService::instance().load());
  const auto visit = [&] {
    host.reset();
    settle();
    host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1200, 900);
    settle();
    clock.advance(std::chrono::milliseconds(1));
    settle();
  };
  const auto promptShown = [&] { return host->shown<QWidget>(QStringLiteral("team-discord-prompt")) != nullptr; };
  const auto lineShown = [&] { return host->shown<QWidget>(QStringLiteral("team-discord-line")) != nullptr; };

  visit();
  ASSERT_TRUE(waitFor([&] { return promptShown(); })) << "the first visit shows the prompt";
  EXPECT_TRUE(prefs.getBool(QStringLiteral("discord.team_prompt.") + kManager + u'.' + kTeam).value_or(false))
      << "remembered for this user and team";
  host->shown<QPushButton>(QStringLiteral("team-discord-prompt-later"))->click();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_FALSE(promptShown());

  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    visit();
    clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_FALSE(promptShown()) << "a later visit shows no prompt";
    EXPECT_FALSE(lineShown()) << "nor anything in its place";
    for (QWidget* w : host->window->findChildren<QWidget*>())
      EXPECT_FALSE(w->isVisible() && w->objectName().startsWith(QStringLiteral("team-discord")))
          << w->objectName().toStdString();
  }

  // A linked rider sees neither.
  service.status = DiscordLinkStatus{.linked = true, .available = true};
  visit();
  settle();
  EXPECT_FALSE(lineShown());
  EXPECT_FALSE(promptShown());
  host.reset();
  settle();
  SupabaseDiscordService::setInstanceForTesting(nullptr);
  PromptQueue::setInstanceForTesting(nullptr);
}

}  // namespace
}  // namespace qor::test
