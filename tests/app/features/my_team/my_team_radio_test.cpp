// My Team's Discord panel and race day name the same people on the team
// radio: the roster tab's radio line reads the team's radio presence from
// the demo league's radio backend (the bot sees six, of whom it reports the
// five nobody is signed in as; the panel's own answer names none), and
// follows it as it changes.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/radio_line.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/my_team/screens/my_team_screen.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "app/features/roster/views/roster_tab.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/roster/roster_demo_fixture.h"
#include "tests/support/fake_backend/fake_radio.h"

#include <QJsonArray>

namespace qor::test {
namespace {

QCoro::Task<bool> discordLive() { co_return true; }

class MyTeamRadioTest : public RosterDemoTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    RosterDemoTest::SetUp();
    DiscordAvailability::instance().setReader([] { return discordLive(); });
    await(DiscordAvailability::instance().refresh());
  }
  void TearDown() override {
    host.reset();
    settle();
    await(SupabaseService::client().realtime().removeAllChannels());
    settle();
    DiscordAvailability::instance().resetForTesting();
    RosterDemoTest::TearDown();
  }
  QString radioLine() const {
    auto* line = host->shown<QorStateText>(QStringLiteral("team-discord-radio"));
    return line ? line->text() : QString();
  }
  std::unique_ptr<HomeCardHost> host;
};

TEST_F(MyTeamRadioTest, TheRosterTabNamesWhoIsOnTheRadioAsRaceDayDoes) {
  signInAsManager();
  host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1200, 1400);
  settle();
  auto* screen = host->card<MyTeamScreen>();
  ASSERT_NE(screen, nullptr);
  screen->setCurrentTab(1);
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  ASSERT_TRUE(waitFor([&] { return !radioLine().isEmpty(); })) << "the team's Discord panel shows";

  // The presence race day reads: the same shared one, read once for both.
  const std::shared_ptr<RadioPresence> radio = radioPresenceProvider(kTeam);
  ASSERT_TRUE(waitFor([&] { return radio->state().counts(); }));
  EXPECT_EQ(radio->state().members.size(), 5) << "the bot's six, less the manager, who is signed in here";
  const std::optional<QString> expected = onRadioLine(radioMembersNow(radio->state(), {}));
  ASSERT_TRUE(expected.has_value());
  ASSERT_TRUE(waitFor([&] { return radioLine() == *expected; })) << radioLine().toStdString();
  EXPECT_EQ(radioLine(), QStringLiteral("On radio now: Cleo Petit, Tomas Reyes, Elin Novak (muted), Ben Ivanova "
                                        "(muted), Dario Gallo"))
      << "she never joined: neither her name nor \"you\"";

  // Somebody leaves the radio: the panel's line follows the presence.
  ASSERT_TRUE(waitUntil([&] { return radio->feedStatus() == RadioFeedStatus::live; }));
  pushFakeRadioEvent(backend, kTeam, QStringLiteral("presence"),
                     QJsonObject{{"speaking", false},
                                 {"members", QJsonArray{QJsonObject{{"name", "Cleo Petit"}, {"k", "k-cleo"}}}}});
  ASSERT_TRUE(waitUntil([&] { return radioLine() == QStringLiteral("On radio now: Cleo Petit"); }))
      << radioLine().toStdString();
}

}  // namespace
}  // namespace qor::test
