// My Team's Discord panel and race day name the same people on the team
// radio: the roster tab's radio line reads the team's radio presence from
// the demo league's radio backend (the bot sees six, of whom it reports the
// five nobody is signed in as; the panel's own answer names none), and
// follows it as it changes. The panel shows only what the team has on the
// league's Discord.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/discord/radio_line.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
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
  // The panel folds under "Team on Discord": opened here.
  ASSERT_TRUE(waitFor([&] { return host->shown<QorCollapsibleSection>(QStringLiteral("my-team-group-discord")); }));
  auto* section = host->shown<QorCollapsibleSection>(QStringLiteral("my-team-group-discord"));
  QTest::mouseClick(section->header(), Qt::LeftButton, {}, section->header()->rect().center());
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

// The roster tab's "TEAM ON DISCORD" card says only what the team has on the
// league's Discord: the channels of a team on the league's live server, for
// a user who has linked Discord; nothing for a team whose Discord row names
// a server the league's bot has not put it on, nor for a rider who has not
// linked.
TEST_F(MyTeamRadioTest, TheTeamOnDiscordCardShowsOnlyWhatTheTeamHasOnTheLeaguesDiscord) {
  struct Case {
    const char* what;
    const char* email;
    bool onLeagueServer;
    bool card;
  };
  const QJsonArray rows = backend.table(QStringLiteral("team_discord"));
  for (const Case& c :
       {Case{"the manager, linked, of a team on the league's Discord", "manager@demo.qorvane.test", true, true},
        Case{"a team whose row names another server", "manager@demo.qorvane.test", false, false},
        Case{"the rider, who has not linked", "rider@demo.qorvane.test", true, false}}) {
    SCOPED_TRACE(c.what);
    QJsonArray now = rows;
    for (qsizetype i = 0; i < now.size(); ++i) {
      QJsonObject row = now.at(i).toObject();
      if (!c.onLeagueServer) row.insert(QStringLiteral("guild_id"), QStringLiteral("1232507740000000999"));
      now.replace(i, row);
    }
    backend.setTable(QStringLiteral("team_discord"), now);
    signInAs(c.email);
    const qsizetype reads = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_discord_panel")).size();
    host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, 1200, 1400);
    settle();
    auto* screen = host->card<MyTeamScreen>();
    ASSERT_NE(screen, nullptr);
    screen->setCurrentTab(1);
    settle();
    // The panel folds under "Team on Discord" and is read once the section opens.
    ASSERT_TRUE(waitFor([&] { return host->shown<QorCollapsibleSection>(QStringLiteral("my-team-group-discord")); }));
    auto* section = host->shown<QorCollapsibleSection>(QStringLiteral("my-team-group-discord"));
    if (!section->isOpen()) QTest::mouseClick(section->header(), Qt::LeftButton, {}, section->header()->rect().center());
    settle();
    ASSERT_TRUE(waitFor([&] {
      return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_discord_panel")).size() > reads;
    })) << "the roster tab reads the team's panel";
    // The same read again, after the tab's own: its answer has landed by then.
    const std::optional<TeamDiscordPanelData> answer = await(SupabaseDiscordService::instance().teamPanel(kTeam));
    settle();
    EXPECT_EQ(answer.has_value(), c.onLeagueServer);
    if (c.card) ASSERT_TRUE(waitFor([&] { return host->shown(QStringLiteral("team-discord-panel")) != nullptr; }));
    EXPECT_EQ(host->shown(QStringLiteral("team-discord-panel")) != nullptr, c.card);
    for (const char* key :
         {"team-discord-general", "team-discord-staff", "team-discord-voice", "team-discord-one-to-one"})
      EXPECT_EQ(host->shown(QString::fromLatin1(key)) != nullptr, c.card) << key;
    host.reset();
    settle();
    await(SupabaseService::client().realtime().removeAllChannels());
    settle();
  }
}

}  // namespace
}  // namespace qor::test
