// The race day's STREAM DECK card with the app's own Stream Deck services
// against the demo league: the manager saves a real race profile made from
// the team's Discord panel; a rider whose Discord is not linked is told so
// and gets no key. The local backend's panel refuses as the hosted one does.
#include "app/features/race_calls/views/race_deck_card.h"
#include "app/features/race_radio/services/stream_deck_services.h"
#include "app/features/race_radio/services/team_discord_panel.h"
#include "lib/backend/backend_errors.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qor::test {
namespace {

// Both ids name rows of the demo league, so they have to change together with its seed.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

// Puts the race deck card in a window with the app's own profile service behind it. Only the file
// dialogs are scripted; the sign-in, the panel and the keys go through the local backend. A test
// signs in, opens the window and queues its dialog answer before it clicks.
class StreamDeckProfilesE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    setFileDialogsForTesting(&dialogs);
  }
  void TearDown() override {
    // The dialogs are a member of this fixture, so the global pointer to them is cleared before
    // the fixture goes. Settling next lets pending work finish while the window and the league are
    // still there.
    setFileDialogsForTesting(nullptr);
    settle();
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  RadeVaziCard* open() {
    // The context may come back empty. That is recorded as a failure and an empty context stands
    // in, because a helper that returns a value cannot use the ASSERT macros.
    const std::optional<RaceCallContext> context = RaceCallContext::fromJson(
        QJsonObject{{"kind", "stage"},
                    {"race_id", kStage4},
                    {"topic", "race-calls:stage4"},
                    {"sender", true},
                    {"targets", QJsonArray{QJsonObject{{"name", "Tove Marsh"}, {"rk", "r1"}, {"slot", 1}}}}});
    EXPECT_TRUE(context);
    // The service has to be in the seams before the card is built from them.
    seams.profiles = &profiles;
    card = place(new RadeVaziCard(context.value_or(RaceCallContext{}), kHarbour, seams));
    return card;
  }
  // Counts the Stream Deck keys still in force. A row counts only if its revoked_at is an explicit
  // null; a row without that field reads as undefined and is left out.
  int liveStreamDeckKeys() const {
    int n = 0;
    for (const QJsonValue& v : backend.table(QStringLiteral("race_call_keys")))
      if (v.toObject().value(u"kind").toString() == u"streamdeck" && v.toObject().value(u"revoked_at").isNull()) ++n;
    return n;
  }

  ScriptedFileDialogs dialogs;
  AppStreamDeckProfiles profiles;
  RadeVaziSeams seams;
  RadeVaziCard* card = nullptr;
  QTemporaryDir dir;
};

TEST_F(StreamDeckProfilesE2eTest, TheManagerSavesARaceProfileOfTheTeamsDiscord) {
  signInAs("manager@demo.qorvane.test");
  openWindow({900, 600});
  const QString name = QStringLiteral("QOR Race Calls - Harbour Flyers (Stream Deck XL).streamDeckProfile");
  const QString path = dir.filePath(name);
  // The answer is queued before the click, since the card asks for the path while it is busy.
  dialogs.enqueue(path);
  open();
  click(QStringLiteral("race-deck-profile-xl"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();

  EXPECT_EQ(shown("race-deck-error"), nullptr) << textOf("race-deck-error").toStdString();
  EXPECT_EQ(textOf("race-deck-done"), RadeVaziCard::savedText(name, 1));
  // ASSERT rather than EXPECT, because the next line reads the first request.
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests()[0].options.suggestedName, name);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A profile is a zip archive, and these four bytes open its first entry. The searches below run
  // on the raw archive, so they find their text only as long as the entries are stored
  // uncompressed.
  ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
  // The profile names the team's channels and posts calls to this backend with the new key.
  EXPECT_TRUE(bytes.contains("\"channel\":\"1232507740000000201\""));
  // The middle dot is spelled as its two UTF-8 bytes, as the file holds it.
  EXPECT_TRUE(bytes.contains("Calls \xc2\xb7 Riders 1"));
  EXPECT_TRUE(bytes.contains((backend.url().toString() + QStringLiteral("/functions/v1/race-call")).toUtf8()));
  EXPECT_TRUE(bytes.contains("\"channel\":\"1232507740000000002\""));  // the league server's Lounge
  EXPECT_EQ(liveStreamDeckKeys(), 1);                                  // the seed's XL key gave way to the new one
  // The archive test needs an outside tool, so it is left out on a computer that has none.
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (!unzip.isEmpty()) {
    QProcess process;
    process.start(unzip, {QStringLiteral("-t"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
  }
}

TEST_F(StreamDeckProfilesE2eTest, ARiderWithoutADiscordLinkIsToldSoAndGetsNoKey) {
  signInAs("rider@demo.qorvane.test");
  openWindow({900, 600});
  // The whole table is kept, so the comparison at the end catches a revoked or changed key as well
  // as a new one.
  const QJsonArray before = backend.table(QStringLiteral("race_call_keys"));
  open();
  click(QStringLiteral("race-deck-profile-plus"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();
  EXPECT_EQ(textOf("race-deck-error"), SupabaseStreamDeckTeamSource::notLinkedText());
  // The refusal comes before the card asks where to save.
  EXPECT_TRUE(dialogs.requests().isEmpty());
  EXPECT_EQ(backend.table(QStringLiteral("race_call_keys")), before);
}

// Checks the codes and links the app relies on when it reads a panel, so that tests against the
// local backend say something about the hosted one too.
TEST_F(StreamDeckProfilesE2eTest, TheLocalPanelAnswersAsTheHostedOne) {
  signInAs("manager@demo.qorvane.test");
  SupabaseTeamDiscordPanelSource source;
  const std::optional<TeamDiscordPanelData> panel = run(source.panel(kHarbour), &clock);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->linked);
  EXPECT_EQ(panel->voiceUrl, QUrl("https://discord.com/channels/1232507740000000001/1232507740000000201"));
  EXPECT_EQ(run(source.teamName(kHarbour), &clock), "Harbour Flyers");
  // Another team: the manager is not on it.
  try {
    run(source.panel(QStringLiteral("30000000-0000-4000-8000-000000000002")), &clock);
    // Reached only if the call returned, so a backend that stops refusing fails the test instead
    // of passing unseen.
    ADD_FAILURE() << "no refusal";
  } catch (const backend::RestError& e) {
    // The PostgreSQL code for insufficient privilege.
    EXPECT_EQ(e.code(), "42501");
  }
  try {
    // The team is the manager's own, so permission is not the matter here: the argument name does
    // not fit the function.
    run(SupabaseService::client().rpc("fn_team_discord_panel", QJsonObject{{"team", kHarbour}}), &clock);
    ADD_FAILURE() << "no refusal";
  } catch (const backend::RestError& e) {
    // PostgREST's code for a function it cannot find with the given arguments.
    EXPECT_EQ(e.code(), "PGRST202");
  }
  // A team without a Discord setup has no panel.
  backend.setTable(QStringLiteral("team_discord"), QJsonArray{});
  // The source reports a missing setup as an empty result; the profile service below turns the
  // same state into an error with a text for the user.
  EXPECT_EQ(run(source.panel(kHarbour), &clock), std::nullopt);
  try {
    run(profiles.team(kHarbour), &clock);
    ADD_FAILURE() << "no refusal";
  } catch (const StreamDeckProfileError& e) {
    EXPECT_EQ(e.text(), SupabaseStreamDeckTeamSource::noPanelText());
  }
}

}  // namespace
}  // namespace qor::test
