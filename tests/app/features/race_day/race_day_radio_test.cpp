// The demo league's team radio on race day: the manager opens the live
// Stage 4 and sees who is on the radio, on the TEAM RADIO card and on the
// call pad's rider chips, and who speaks as the bot reports it; the bot
// plays only the accounts that nobody is signed in as.
#include "app/core/discord/discord_availability.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/race_day_card.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_radio.h"

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// The team's radio rows with the member of key `k` in a room by his own Discord.
QJsonArray withJoined(QJsonArray rows, const QString& k) {
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows.at(i).toObject();
    QJsonObject bot = row.value("bot").toObject();
    QJsonArray members = bot.value("members").toArray();
    for (qsizetype j = 0; j < members.size(); ++j) {
      QJsonObject m = members.at(j).toObject();
      if (m.value("k").toString() == k) m.insert("joined", true);
      members.replace(j, m);
    }
    bot.insert("members", members);
    row.insert("bot", bot);
    rows.replace(i, row);
  }
  return rows;
}

class RaceDayRadioTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The card reads the team's Discord panel as the installed app does.
    keptReader = radioPanelReader();
    radioPanelReader() = &discordRadioPanel;
    // The demo league's Discord is live, as the Discord area reads it.
    DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return true; });
    run(DiscordAvailability::instance().refresh());
  }
  void TearDown() override {
    screen = nullptr;
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    radioPanelReader() = keptReader;
    DiscordAvailability::instance().resetForTesting();
    ViewWindowTest::TearDown();
  }
  void open() {
    openWindow(QSize(1280, 1000));
    screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
    ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
    ASSERT_TRUE(waitUntil([&] { return screen->radio() && screen->radio()->feedStatus() == RadioFeedStatus::live; }));
    settle();
  }
  // Each rider chip of the call pad by the name it shows, with its radio mark.
  QMap<QString, ChipRadio> padMarks() const {
    QMap<QString, ChipRadio> marks;
    for (CallTargetChip* chip : window->findChildren<CallTargetChip*>()) {
      const QString label = chip->label();
      const qsizetype space = label.indexOf(QLatin1Char(' '));
      if (chip->isVisible() && space > 0) marks.insert(label.mid(space + 1), chip->radio());
    }
    return marks;
  }

  RaceDayScreen* screen = nullptr;
  RadioPanelReader keptReader;
};

// The manager is signed in: the bot's rows list her in Team Radio, but she
// is on it only when her own Discord joined, and only then does a speaking
// report with her key say "you".
TEST_F(RaceDayRadioTest, TheManagerSeesWhoIsOnTheRadioAndWhoSpeaks) {
  struct Case {
    const char* what;
    bool joined;
    const char* onRadio;
    const char* missing;
    const char* talking;
  };
  const QJsonArray radio = backend.table(QStringLiteral("team_radio"));
  for (const Case& c :
       {Case{"her Discord is not in the room", false, "On radio: 4 of 5 in the line-up", "Not on radio yet: Mara Lind",
             "Talking: Cleo Petit"},
        Case{"her own Discord joined", true, "On radio: 5 of 5 in the line-up", "", "Talking: you, Cleo Petit"}}) {
    SCOPED_TRACE(c.what);
    backend.setTable(QStringLiteral("team_radio"), c.joined ? withJoined(radio, QStringLiteral("k-mara")) : radio);
    signInAs("manager@demo.qorvane.test");
    open();
    auto* badge = shown<RadioLiveBadge>(QStringLiteral("radio-live-badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "Live");
    EXPECT_EQ(badge->accessibleName(), "Team Radio: live");
    EXPECT_EQ(textOf("race-day-on-radio"), c.onRadio);
    EXPECT_EQ(textOf("race-day-radio-missing"), c.missing);
    EXPECT_FALSE(shown("race-day-radio-talking")) << "nobody speaks yet";

    ASSERT_TRUE(waitFor([&] { return shown("race-call-pad") != nullptr; }));
    const QMap<QString, ChipRadio> marks = padMarks();
    EXPECT_EQ(marks.value("Cleo Petit"), ChipRadio::on);
    EXPECT_EQ(marks.value("Elin Novak"), ChipRadio::muted);
    EXPECT_EQ(marks.value("Ben Ivanova", ChipRadio::on), ChipRadio::muted) << "deafened shows as muted";

    pushFakeRadioEvent(backend, kTeam, QStringLiteral("speaking"),
                       QJsonObject{{QStringLiteral("k"), QStringLiteral("k-mara")}, {QStringLiteral("on"), true}});
    pushFakeRadioEvent(backend, kTeam, QStringLiteral("speaking"),
                       QJsonObject{{QStringLiteral("k"), QStringLiteral("k-cleo")}, {QStringLiteral("on"), true}});
    // Real time only: virtual time standing still, no hold runs out while the frame travels.
    ASSERT_TRUE(waitUntil([&] { return textOf("race-day-radio-talking") == c.talking; }))
        << textOf("race-day-radio-talking").toStdString();
    EXPECT_EQ(padMarks().value("Cleo Petit"), ChipRadio::talking);

    // The hold runs out: nobody speaks any more.
    clock.advance(RadioPresence::kSpeakingHold);
    settle();
    EXPECT_FALSE(shown("race-day-radio-talking"));
    screen = nullptr;
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
  }
}

// The local backend plays the demo's accounts that nobody is signed in as,
// on the radio too: the rider's own account is not on it though the bot's
// rows list him, the manager leaves it when she signs in beside him and is
// played again when she signs out, and neither of them ever speaks there.
TEST_F(RaceDayRadioTest, TheBotPlaysOnlyAccountsNobodyIsSignedInAs) {
  scheduleFakeRadioDemo(backend, 6000);
  // The card counts heads for a linked member: here Tomas has linked his Discord.
  QJsonArray links = backend.table(QStringLiteral("discord_links"));
  links.append(QJsonObject{{"rider_id", "60000000-0000-4000-8000-000000000002"}, {"linked_at", "2026-01-01T19:00:00Z"}});
  backend.setTable(QStringLiteral("discord_links"), links);
  signInAs("rider@demo.qorvane.test");
  open();
  EXPECT_EQ(textOf("race-day-on-radio"), "On radio: 4 of 5 in the line-up");
  EXPECT_EQ(textOf("race-day-radio-missing"), "Not on radio yet: Tomas Reyes") << "he never joined";

  // One turn of the bot: who speaks now, as the card says it (empty: nobody).
  const auto turn = [&](const QString& talking) {
    clock.advance(std::chrono::seconds(6));
    EXPECT_TRUE(waitUntil([&] { return textOf("race-day-radio-talking") == talking; }))
        << talking.toStdString() << " / " << textOf("race-day-radio-talking").toStdString();
  };
  turn(QStringLiteral("Talking: Mara Lind"));
  turn(QString());

  // The manager signs in on an app of her own: she speaks for herself now.
  MemorySecretStore secrets;
  backend::BackendConfig config;
  config.projectUrl = backend.url();
  config.publishableKey = QStringLiteral("sb_publishable_test");
  config.http = &SupabaseService::http();
  backend::BackendClient manager(config, &secrets);
  run(manager.initialize());
  run(manager.auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"), QStringLiteral("demo-league")));
  turn(QStringLiteral("Talking: Dario Gallo"));
  EXPECT_EQ(textOf("race-day-on-radio"), "On radio: 3 of 5 in the line-up");
  EXPECT_EQ(textOf("race-day-radio-missing"), "Not on radio yet: Tomas Reyes, Mara Lind");
  turn(QString());
  turn(QStringLiteral("Talking: Cleo Petit"));
  turn(QString());

  // She signs out: the demo plays her again.
  run(manager.auth().signOut());
  turn(QStringLiteral("Talking: Mara Lind"));
  EXPECT_EQ(textOf("race-day-on-radio"), "On radio: 4 of 5 in the line-up");
  run(manager.realtime().removeAllChannels());
}

// Someone starting or stopping to speak changes the card's words, not its
// height: nothing below it moves under the pointer.
TEST_F(RaceDayRadioTest, TheRadioCardKeepsItsHeightWhoeverSpeaks) {
  signInAs("manager@demo.qorvane.test");
  open();
  QWidget* card = shown(QStringLiteral("race-day-radio"));
  ASSERT_TRUE(card);
  ASSERT_FALSE(shown("race-day-radio-talking"));
  const int height = card->height();
  const auto planAt = [&] { return shown(QStringLiteral("race-day-plan"))->mapToGlobal(QPoint(0, 0)); };
  const QPoint plan = planAt();
  pushFakeRadioEvent(backend, kTeam, QStringLiteral("speaking"),
                     QJsonObject{{QStringLiteral("k"), QStringLiteral("k-cleo")}, {QStringLiteral("on"), true}});
  ASSERT_TRUE(waitUntil([&] { return textOf("race-day-radio-talking") == "Talking: Cleo Petit"; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("race-day-radio"))->height(), height) << "someone speaks";
  EXPECT_EQ(planAt(), plan);
  clock.advance(RadioPresence::kSpeakingHold);
  settle();
  ASSERT_FALSE(shown("race-day-radio-talking"));
  EXPECT_EQ(shown(QStringLiteral("race-day-radio"))->height(), height) << "nobody speaks any more";
  EXPECT_EQ(planAt(), plan);
}

TEST_F(RaceDayRadioTest, ThePageHoldsTheTeamsSharedPresence) {
  signInAs("manager@demo.qorvane.test");
  open();
  std::shared_ptr<RadioPresence> mine = radioPresenceProvider(kTeam);
  EXPECT_EQ(mine.get(), screen->radio()) << "one presence for the team";
  QPointer<RadioPresence> held(mine.get());
  mine.reset();
  screen = nullptr;
  closeWindow();
  EXPECT_TRUE(held.isNull() || held->disposed()) << "let go with the page";
  EXPECT_EQ(radioPresenceProviderCount(), 0);
}

TEST_F(RaceDayRadioTest, OutsidersCannotReadOrFollowAnotherTeamsRadio) {
  signInAs("newcomer@demo.qorvane.test");
  EXPECT_THROW(run(SupabaseRadioPresenceApi().read(kTeam)), std::exception);
  signInAs("rider@demo.qorvane.test");
  const std::optional<RadioPresenceSnapshot> snapshot = run(SupabaseRadioPresenceApi().read(kTeam));
  ASSERT_TRUE(snapshot);
  ASSERT_EQ(snapshot->botMembers.size(), 5) << "the rider's own account is not played while he is signed in";
  for (const RadioPresenceMember& m : snapshot->botMembers) {
    EXPECT_FALSE(m.me) << m.name.toStdString();
    EXPECT_NE(m.name, QStringLiteral("Tomas Reyes"));
  }
  EXPECT_EQ(snapshot->botMembers.at(0).name, QStringLiteral("Mara Lind")) << "nobody is signed in as the manager";
  EXPECT_EQ(snapshot->botMembers.at(0).slot, RadioSlot::radio);
  EXPECT_EQ(run(SupabaseRadioPresenceApi().wantSpeaking(RaceDayKind::stage, kStage4)), RadioPoolState::listening);
  EXPECT_THROW(run(SupabaseRadioPresenceApi().read(QStringLiteral("30000000-0000-4000-8000-000000000002"))),
               std::exception)
      << "another team's radio";
  backend.setTable(QStringLiteral("team_radio"), {});
  const std::optional<RadioPresenceSnapshot> unlinked = run(SupabaseRadioPresenceApi().read(kTeam));
  ASSERT_TRUE(unlinked);
  EXPECT_EQ(RadioPresenceState::fromSnapshot(*unlinked).source, RadioPresenceSource::notLinked);
  EXPECT_EQ(run(SupabaseRadioPresenceApi().wantSpeaking(RaceDayKind::stage, kStage4)), RadioPoolState::off);
}

TEST_F(RaceDayRadioTest, TheTeamRadioCardPictured) {
  signInAs("manager@demo.qorvane.test");
  open();
  pushFakeRadioEvent(backend, kTeam, QStringLiteral("speaking"),
                     QJsonObject{{QStringLiteral("k"), QStringLiteral("k-cleo")}, {QStringLiteral("on"), true}});
  ASSERT_TRUE(waitUntil([&] { return shown("race-day-radio-talking") != nullptr; }));
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      QWidget* card = shown(QStringLiteral("race-day-radio"));
      ASSERT_TRUE(card);
      EXPECT_GT(card->width(), 200) << width;
      grabToPng(card,
                QStringLiteral("race-day-radio-%1-%2").arg(mode == QorThemeMode::dark ? "dark" : "light").arg(width));
    }
  }
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor::test
