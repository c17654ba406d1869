// The Stream Deck setup card over recorded answers of the detector and the
// release manifest, and the profile download view over a team source that
// counts its reads: a team change reads and builds the other team.
#include "app/features/race_radio/views/streamdeck_setup_card.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_radio/views/streamdeck_download.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace qor {
// Declared here because none of the included headers is named for it. It has to stand in this
// namespace, outside test, or the linker would look for a different function.
void installRaceRadioFeature(FeatureRegistry& registry);

namespace test {
namespace {

// Takes the detection by value, so the coroutine owns its copy and does not depend on the
// caller's.
QCoro::Task<StreamDeckDetection> detected(StreamDeckDetection d) {
  co_return d;
}

// The manifest has three outcomes the card must tell apart: a failure, no release yet, and a
// release. The error is thrown inside the coroutine, so it reaches the card when the card awaits
// the answer, as a real network failure would.
QCoro::Task<std::optional<StreamDeckPluginRelease>> released(std::optional<QString> version, bool fails) {
  if (fails) throw Error(QStringLiteral("StateError"), QStringLiteral("streamdeck manifest: 500"));
  if (!version) co_return std::nullopt;
  StreamDeckPluginRelease r;
  r.version = *version;
  co_return r;
}

// Hands the scripted states to the card, then waits for the test's go.
QCoro::Task<> scriptedInstall(PluginInstaller::Listener listener, std::function<bool()>,
                              std::shared_ptr<QList<PluginInstallState>> states) {
  // All states are played in one go and the task then ends, so the card is left showing the last
  // one. The list is read when the installation starts, which lets a test swap the script between
  // two attempts.
  for (const PluginInstallState& s : *states) listener(s);
  co_return;
}

// Version and message are filled in for every kind, so a test can tell from the shown text which
// of them the card uses in that state.
PluginInstallState state(PluginInstallState::Kind kind, std::optional<double> progress = {}) {
  PluginInstallState s;
  s.kind = kind;
  s.progress = progress;
  s.version = QStringLiteral("1.5.0");
  s.message = QStringLiteral("The download did not match its checksum.");
  return s;
}

// Opens the card with scripted answers in place of the detector, the manifest and the installer.
// The means and the install script live in the fixture and outlast each card, so one test can open
// several cards in turn.
class StreamDeckSetupCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 700});
  }
  void TearDown() override {
    // The card's class holds a pointer to this fixture's means, so it is cleared before the
    // fixture goes. The motion setting is global too and would carry over into the next test.
    StreamDeckSetupCard::setMeansForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    closeWindow();
    ViewWindowTest::TearDown();
  }
  StreamDeckSetupCard* open(StreamDeckDetection d, std::optional<QString> release, bool releaseFails = false,
                            DeckHost host = DeckHost::windows) {
    means.host = host;
    means.detect = [d] { return detected(d); };
    means.latest = [release, releaseFails] { return released(release, releaseFails); };
    // The lambda gets its own share of the list and not the fixture, yet still sees what a test
    // puts into the list later.
    auto states = installStates;
    means.install = [states](PluginInstaller::Listener l, std::function<bool()> c) {
      return scriptedInstall(std::move(l), std::move(c), states);
    };
    // Has to come before the card is built, so that the card starts with the scripted means and
    // not the real ones.
    StreamDeckSetupCard::setMeansForTesting(&means);
    card = place(new StreamDeckSetupCard);
    // Lets the detection and the release answer arrive, so a test sees the card's final state and
    // not its checking state.
    settle();
    return card;
  }
  static StreamDeckDetection nothing() {
    StreamDeckDetection d;
    d.supported = true;
    return d;
  }
  // A deck with the app running and the plugin installed. Without a version the plugin is still
  // installed, but nothing can be said about its age.
  static StreamDeckDetection withPlugin(std::optional<QString> version) {
    StreamDeckDetection d = nothing();
    d.devices = {DetectedStreamDeck{0x0080, StreamDeckDeviceModel::mk2}};
    d.appInstalled = true;
    d.appRunning = true;
    d.pluginInstalled = true;
    d.pluginVersion = version;
    return d;
  }

  StreamDeckSetupMeans means;
  std::shared_ptr<QList<PluginInstallState>> installStates = std::make_shared<QList<PluginInstallState>>();
  StreamDeckSetupCard* card = nullptr;
};

TEST_F(StreamDeckSetupCardTest, WhatTheCardOffersFollowsWhatItFinds) {
  struct Case {
    const char* name;
    StreamDeckDetection detection;
    std::optional<QString> release;
    bool releaseFails;
    const char* guide;  // the key of the guidance shown
    QString guideText;  // empty: not checked
    std::optional<QString> install;
    bool pairAndTest;
    bool apiMonkey;
  };
  const Case cases[] = {
      {"nothing here, a release out", nothing(), QStringLiteral("1.5.0"), false, "streamdeck-setup-guide",
       QStringLiteral("1. Set up QOR \u2014 installs the QOR plugin (the Stream Deck app asks you to confirm).  2. "
                      "Pair \u2014 type the code your deck shows.  3. Test \u2014 press a key and see it here."),
       QStringLiteral("Set up QOR on this Stream Deck"), true, true},
      {"no release yet", nothing(), std::nullopt, false, "streamdeck-setup-norelease",
       QStringLiteral("The QOR Stream Deck plugin is not available yet. Check again later."), std::nullopt, false,
       true},
      {"an older plugin", withPlugin(QStringLiteral("1.4.0.0")), QStringLiteral("1.5.0"), false,
       "streamdeck-setup-installed",
       QStringLiteral("QOR plugin 1.4.0 is installed in the Stream Deck app. A newer one (1.5.0) is out.  1. Pair "
                      "\u2014 type the code your deck shows.  2. Test \u2014 press a key and see it here."),
       QStringLiteral("Update the QOR plugin"), true, false},
      {"a plugin of unknown version", withPlugin(std::nullopt), QStringLiteral("1.5.0"), false,
       "streamdeck-setup-installed", QString(), QStringLiteral("Update the QOR plugin"), true, false},
      {"up to date", withPlugin(QStringLiteral("1.5.0.0")), QStringLiteral("1.5.0"), false,
       "streamdeck-setup-installed",
       QStringLiteral("QOR plugin 1.5.0 is installed in the Stream Deck app.  1. Pair \u2014 type the code your deck "
                      "shows.  2. Test \u2014 press a key and see it here."),
       std::nullopt, true, false},
      {"the manifest fails", nothing(), std::nullopt, true, "streamdeck-setup-guide", QString(),
       QStringLiteral("Set up QOR on this Stream Deck"), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.detection, c.release, c.releaseFails);
    EXPECT_FALSE(card->isBusy());
    // The headline is taken from the detection itself, so this checks that the card passes it on
    // unchanged, not its wording.
    EXPECT_EQ(textOf("streamdeck-setup-headline"), c.detection.headline());
    ASSERT_TRUE(shown(QString::fromLatin1(c.guide)));
    if (!c.guideText.isEmpty()) {
      EXPECT_EQ(textOf(QString::fromLatin1(c.guide)), c.guideText);
    }
    auto* install = shown<QPushButton>("streamdeck-setup-install");
    EXPECT_EQ(install != nullptr, c.install.has_value());
    // The check above has already reported a button that is missing or too many; this condition
    // only keeps the null pointer from being used.
    if (install && c.install) {
      EXPECT_EQ(install->text(), *c.install);
    }
    EXPECT_EQ(shown("streamdeck-setup-pair") != nullptr, c.pairAndTest);
    EXPECT_EQ(shown("streamdeck-setup-test") != nullptr, c.pairAndTest);
    EXPECT_EQ(shown("streamdeck-setup-apimonkey") != nullptr, c.apiMonkey);
    // A computer without the app gets no request to open it either.
    EXPECT_EQ(shown("streamdeck-setup-app-closed"), nullptr);
    // Widgets are looked up by key in the window, so the old card has to go before the next one
    // brings the same keys.
    delete card;
  }
}

TEST_F(StreamDeckSetupCardTest, ADeckWithTheAppClosedAsksToOpenTheApp) {
  StreamDeckDetection d = withPlugin(QStringLiteral("1.5.0"));
  // The only change from an up-to-date setup, so the hint can come from nothing else.
  d.appRunning = false;
  open(d, QStringLiteral("1.5.0"));
  EXPECT_EQ(textOf("streamdeck-setup-app-closed"), "Open the Stream Deck app before you set up.");
}

TEST_F(StreamDeckSetupCardTest, OnAPhoneTheCardOnlyOffersPairing) {
  open(nothing(), QStringLiteral("1.5.0"), false, DeckHost::other);
  EXPECT_TRUE(textOf("streamdeck-setup-phone").startsWith("Your Stream Deck plugs into a computer"));
  EXPECT_TRUE(shown("streamdeck-setup-pair"));
  EXPECT_EQ(shown("streamdeck-setup-headline"), nullptr);
  EXPECT_EQ(shown("streamdeck-setup-test"), nullptr);
  // Still the starting state although a release was scripted, which shows that a host without a
  // Stream Deck app does not ask for one.
  EXPECT_EQ(card->release(), StreamDeckSetupCard::Release::checking);  // nothing was asked
}

TEST_F(StreamDeckSetupCardTest, AnInstallationShowsEachStepAndKeepsPairingOpen) {
  using Kind = PluginInstallState::Kind;
  // A share is shown as a rounded percentage: 0.456 gives 46, and 0.125 is 12.5 and goes up to 13.
  // Without a share the text ends in the ellipsis, so an unknown share is not shown as 0 %.
  const std::pair<PluginInstallState, QString> steps[] = {
      {state(Kind::checking), "Checking for the latest QOR plugin\u2026"},
      {state(Kind::downloading), "Downloading the QOR plugin\u2026"},
      {state(Kind::downloading, 0.456), "Downloading the QOR plugin\u2026 46 %"},
      {state(Kind::downloading, 0.125), "Downloading the QOR plugin\u2026 13 %"},
      {state(Kind::verifying), "Checking that the download is genuine\u2026"},
      {state(Kind::opening), "Opening it in the Stream Deck app\u2026"},
  };
  for (const auto& [s, text] : steps) {
    SCOPED_TRACE(text.toStdString());
    *installStates = {s};
    // The script has a single state and no end state, so the card stays in that step while it is
    // checked.
    open(nothing(), QStringLiteral("1.5.0"));
    click(QStringLiteral("streamdeck-setup-install"));
    EXPECT_EQ(textOf("streamdeck-setup-step"), text);
    // A second installation cannot start during a step, but pairing and testing do not depend on
    // it and stay open.
    EXPECT_FALSE(enabled(QStringLiteral("streamdeck-setup-install")));
    EXPECT_TRUE(enabled(QStringLiteral("streamdeck-setup-pair")));
    EXPECT_TRUE(enabled(QStringLiteral("streamdeck-setup-test")));
    delete card;
  }
  *installStates = {state(Kind::checking), state(Kind::done)};
  open(nothing(), QStringLiteral("1.5.0"));
  click(QStringLiteral("streamdeck-setup-install"));
  EXPECT_TRUE(textOf("streamdeck-setup-done").startsWith("QOR plugin 1.5.0 is open in the Stream Deck app."));
  // A finished installation frees the button, so it can be run again.
  EXPECT_TRUE(enabled(QStringLiteral("streamdeck-setup-install")));
  delete card;

  *installStates = {state(Kind::checking), state(Kind::failed)};
  open(nothing(), QStringLiteral("1.5.0"));
  click(QStringLiteral("streamdeck-setup-install"));
  EXPECT_EQ(textOf("streamdeck-setup-error-text"), "The download did not match its checksum.");
  ASSERT_TRUE(shown("streamdeck-setup-retry"));
  *installStates = {state(Kind::verifying)};
  // The retry goes through the same installer and reads the list anew, so it plays the script set
  // just above and the error gives way to the new step.
  click(QStringLiteral("streamdeck-setup-retry"));
  EXPECT_EQ(textOf("streamdeck-setup-step"), "Checking that the download is genuine\u2026");
}

TEST_F(StreamDeckSetupCardTest, WithReducedMotionAnUnknownShareStandsEmpty) {
  // Set before the card opens, so the card is built with reduced motion already in force.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  *installStates = {state(PluginInstallState::Kind::checking)};
  open(nothing(), QStringLiteral("1.5.0"));
  click(QStringLiteral("streamdeck-setup-install"));
  // Checking reports no share, so this is the bar in its unknown state: it stays on the card, and
  // the text beside it still names the step.
  ASSERT_TRUE(shown("streamdeck-setup-bar"));
  EXPECT_EQ(textOf("streamdeck-setup-step"), "Checking for the latest QOR plugin\u2026");
  // Only a fourth part that is zero is dropped. A 3 there stays, and the zero in third place stays
  // in both cases.
  EXPECT_EQ(StreamDeckSetupCard::shownVersion(QStringLiteral("2.1.0.3")), "2.1.0.3");
  EXPECT_EQ(StreamDeckSetupCard::shownVersion(QStringLiteral("2.1.0.0")), "2.1.0");
}

// The download view over the demo league's Discord panels, through a team
// source that counts what it reads.
class StreamDeckDownloadTest : public ViewWindowTest {
 protected:
  // The registry is shared by the whole process, so it is emptied first and then holds the race
  // radio feature alone. The window opens last, when the league, the feature and the dialogs are
  // in place.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installRaceRadioFeature(FeatureRegistry::instance());
    setFileDialogsForTesting(&dialogs);
    openWindow({900, 600});
  }
  void TearDown() override {
    // Pending work finishes first, while the dialogs, the window and the league are still there.
    settle();
    setFileDialogsForTesting(nullptr);
    closeWindow();
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Answers at once with a team whose name alone depends on the id asked for. Saved file names
  // therefore show which team a profile was built for, although both teams carry the same ids.
  static QCoro::Task<StreamDeckTeam> teamNamed(QString teamId) {
    StreamDeckTeam team;
    team.name = teamId == QStringLiteral("team-b") ? QStringLiteral("Bay Riders") : QStringLiteral("Harbour Flyers");
    team.teamId =
        QStringLiteral("30000000-0000-4000-8000-000000000001");  // the panel's own id, as the backend keeps it
    team.guildId = QStringLiteral("1232507740000000001");
    team.teamRadio = QStringLiteral("1232507740000000201");
    team.radio1to1 = QStringLiteral("1232507740000000202");
    team.general = QStringLiteral("1232507740000000203");
    team.serverName = QStringLiteral("Qorvane Dizuro");
    co_return team;
  }
  // Returns once the view is no longer busy, whether it saved or failed, so the caller has to
  // check which. A failed ASSERT in here ends only this helper and not the test that called it.
  void downloadAndWait(StreamDeckDownload* view, const QString& key) {
    click(key);
    ASSERT_TRUE(waitFor([&] { return !view->busyModel(); }));
    settle();
  }
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(StreamDeckDownloadTest, ATeamChangeBuildsTheOtherTeamsProfile) {
  QStringList reads;
  // The id is noted before it is moved into the reader. The list then tells how often a team was
  // read, and in what order.
  auto* view = place(new StreamDeckDownload(QStringLiteral("team-a"), [&reads](QString id) {
    reads << id;
    return teamNamed(std::move(id));
  }));
  settle();
  dialogs.enqueue(dir.filePath(QStringLiteral("a.streamDeckProfile")));
  downloadAndWait(view, QStringLiteral("streamdeck-download-plus"));
  // The expected name comes from the same function the profile uses, so this checks the team and
  // the model, not the wording.
  EXPECT_EQ(view->saved(), StreamDeckProfile::radioFileName(QStringLiteral("Harbour Flyers"), StreamDeckModel::plus));
  const qsizetype drawn = view->faces().size();
  EXPECT_GT(drawn, 0);

  // Another model of the same team: no second read, no face drawn twice.
  dialogs.enqueue(dir.filePath(QStringLiteral("a2.streamDeckProfile")));
  downloadAndWait(view, QStringLiteral("streamdeck-download-plus"));
  EXPECT_EQ(reads, QStringList{QStringLiteral("team-a")});
  // Both clicks are on the plus button, so the second needs the same faces and the number drawn
  // stays as it was.
  EXPECT_EQ(view->faces().size(), drawn);

  view->setTeamId(QStringLiteral("team-b"));
  dialogs.enqueue(dir.filePath(QStringLiteral("b.streamDeckProfile")));
  downloadAndWait(view, QStringLiteral("streamdeck-download-xl"));
  // One read for each team: two downloads shared the first, and the team kept from it was not used
  // after the change.
  EXPECT_EQ(reads, (QStringList{QStringLiteral("team-a"), QStringLiteral("team-b")}));
  EXPECT_EQ(view->saved(), StreamDeckProfile::radioFileName(QStringLiteral("Bay Riders"), StreamDeckModel::xl));
  // Each download asks for its own path, and ASSERT guards the access to the third request below.
  ASSERT_EQ(dialogs.requests().size(), 3);
  EXPECT_EQ(dialogs.requests()[2].options.suggestedName,
            StreamDeckProfile::radioFileName(QStringLiteral("Bay Riders"), StreamDeckModel::xl));
}

TEST_F(StreamDeckDownloadTest, AFailedReadShowsItsReasonAndFreesTheButtons) {
  // No reader is given, so the view uses its default source and meets the local backend's refusal.
  // The rider signs in only after the view is placed, so the refusal belongs to the click.
  auto* view = place(new StreamDeckDownload(QStringLiteral("30000000-0000-4000-8000-000000000001")));
  signInAs("rider@demo.qorvane.test");
  settle();
  downloadAndWait(view, QStringLiteral("streamdeck-download-mk2"));
  EXPECT_FALSE(textOf("streamdeck-download-error").isEmpty());
  // The team is read before the path is asked for, so a failed read does not leave the user with a
  // file dialog first.
  EXPECT_TRUE(dialogs.requests().isEmpty());
  // The button has to come back after a failure, or the user could not try again without reopening
  // the view.
  EXPECT_TRUE(enabled(QStringLiteral("streamdeck-download-mk2")));
  EXPECT_EQ(shown("streamdeck-download-done"), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace qor
