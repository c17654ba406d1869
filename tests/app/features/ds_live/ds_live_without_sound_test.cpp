// The live views on a machine with no sound server (a virtual display, an
// SSH session, a desktop with sound off), with the app's real audio library
// and the sound players as start-up wires them: the cockpit and the rider's
// view open from the race tools and their sounds fire, the probe keeps
// every player off and the app stays up. Making a player there crashed
// inside Qt Multimedia's GStreamer plugin.
#include "app/core/audio/lazy_audio_backend.h"
#include "app/core/audio/loop_player.h"
#include "app/core/audio/qt_audio_backend.h"
#include "app/core/config/app_flags.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/routing/app_router.h"
#include "app/features/ds_live/car/team_car_frame.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/services/asset_chain_radio_player.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "lib/base/log.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>
#include <QTest>

namespace qor::test {
namespace {

#ifdef QOR_TEST_AUDIO_LIBRARY

// As the app's own: made once and never destroyed, since the shared loop
// player keeps its players (and they their backend) for the life of the program.
LazyAudioBackend& appAudio() {
  static auto* const audio = new LazyAudioBackend(
      [](QString* error) { return loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), error); });
  return *audio;
}

// The radio and car players as start-up wires them, over a chain player and
// a loop player of this program's own: the app's shared loop player keeps
// the players it made for the rest of the program, and other tests count them.
void wireSoundPlayers() {
  static auto* const chain = new AudioplayersChainPlayer;
  static auto* const loop = new AudioplayersLoopPlayer;
  LiveRadioSounds::instance().setPlayer(std::make_shared<AssetChainRadioPlayer>(
      [](QList<QString> assets, double volume) { return chain->playChain(std::move(assets), volume); },
      [](QList<QString> assets) { return chain->preload(std::move(assets)); }));
  CarAmbience::instance().setPlayer(std::make_shared<AssetLoopAmbiencePlayer>(
      [](QString asset, double volume) { return loop->start(std::move(asset), volume); },
      [](QString asset) { return loop->stop(std::move(asset)); }));
}

// The live views run with the platform's motion; a test that wants it
// reduced says so.
class DsLiveWithoutSoundTest : public ModuleAppTest {
 protected:
  DsLiveWithoutSoundTest() : ModuleAppTest(Motion::asThePlatformHasIt) {}
  void SetUp() override {
    // No sound server: its address points nowhere before Qt Multimedia first looks.
    qputenv("PULSE_SERVER", "unix:/nonexistent/qor-no-sound-server");
    // The app's real audio library, before the module is installed.
    setAudioBackendForTesting(&appAudio());
    ModuleAppTest::SetUp();
    wireSoundPlayers();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(true);
    keptFlags = AppFlags::instance().flags().value();
    run(AppFlags::instance().refresh());
  }
  void TearDown() override {
    closeApp();
    AppFlags::instance().flags().setValue(keptFlags);
    LiveRadioSounds::instance().resetForTesting();
    CarAmbience::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    ModuleAppTest::TearDown();
    setAudioBackendForTesting(nullptr);
    soundUnavailable().setValue(QString());
  }
  template <class Screen>
  Screen* openPractice(const char* email, const char* tile) {
    signInAs(email);
    useSignedInAppRouter(QStringLiteral("/race-tools"));
    showAppRouter();
    EXPECT_TRUE(waitFor([&] { return shown(QString::fromLatin1(tile)) != nullptr; }));
    if (QWidget* target = shown(QString::fromLatin1(tile))) QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return visible<Screen>() != nullptr; }));
    settle();
    return visible<Screen>();
  }
  template <class Screen>
  Screen* visible() const {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (auto* screen = dynamic_cast<Screen*>(w); screen && screen->isVisible()) return screen;
    return nullptr;
  }
  // The first sound of the run asked the library, which found nothing to play through.
  void expectSilentForThisRun() {
    EXPECT_TRUE(appAudio().tried()) << "a sound was asked for";
    EXPECT_TRUE(appAudio().silentBecause().contains(QStringLiteral("no sound output device")))
        << appAudio().silentBecause().toStdString();
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&appAudio().backend()), nullptr) << "every player is a silent one";
    EXPECT_TRUE(window->isVisible());
  }
  FlagMap keptFlags;
};

TEST_F(DsLiveWithoutSoundTest, TheManagersCockpitOpensAndItsCarSoundStaysSilent) {
  openWindow({1400, 900});
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return shown("ds-live-cockpit") != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return screen->controller() && !screen->controller()->snapshot().isEmpty(); }));
  // The car's sound on, once the car is shown around the cockpit: its two
  // loops start on the app's loop player.
  ASSERT_TRUE(waitFor([&] {
    TeamCarFrame* frame = visible<TeamCarFrame>();
    QWidget* cockpit = shown("ds-live-cockpit");
    return frame && cockpit && frame->isAncestorOf(cockpit);
  }));
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-car-sound") != nullptr; }));
  QTest::mouseClick(shown<QAbstractButton>("ds-live-car-sound"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return CarAmbience::instance().playing(); }));
  ASSERT_TRUE(waitFor([] { return appAudio().tried(); }));
  settle();
  expectSilentForThisRun();
  EXPECT_TRUE(shown("ds-live-cockpit") != nullptr) << "the cockpit is still up";
}

TEST_F(DsLiveWithoutSoundTest, TheRidersViewOpensAndTheDsCallForHimStaysSilent) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  openWindow({1280, 900});
  auto* screen = openPractice<DsLivePracticeScreen>("rider@demo.qorvane.test", "race-tools-hud");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->controller(), nullptr);
  LiveRaceController& live = *screen->controller();
  // The practice DS's call for the rider plays its radio cue.
  ASSERT_TRUE(waitFor([&] { return live.openCallForMe().has_value(); }));
  ASSERT_TRUE(waitFor([] { return appAudio().tried(); }));
  ASSERT_TRUE(waitFor([&] { return shown("hud-takeover") != nullptr; }));
  QTest::keyClick(screen->content(), Qt::Key_R);
  ASSERT_TRUE(waitFor([&] { return !live.openCallForMe(); }));
  expectSilentForThisRun();
}

#endif

}  // namespace
}  // namespace qor::test
