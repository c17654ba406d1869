// The race calls' sounds over the local backend, with the sound players as
// start-up wires them over a silent audio backend that tells which sounds
// are playing: a call from the manager's own app reaches the rider on his
// race day and in his live view and sounds the radio's call cue; the
// manager's call from the cockpit sounds its send cue, and the rider's ROGER
// coming back its own; every call is cued once over a race with the live
// view opened and closed. Then the call cue through the app's real audio
// library, where this machine can play, also twice on one player, around
// the on-air band's clicks and over the same race.
#include "app/core/audio/audio_library.h"
#include "app/core/audio/audio_player.h"
#include "app/core/audio/qt_audio_backend.h"
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/routing/app_router.h"
#include "app/core/routing/race_day_routes.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/services/asset_chain_radio_player.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/main/module_install.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/module_folder.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QScopeGuard>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kCallCue = QStringLiteral("assets/sounds/radio/ptt_keyup_priority.wav");
const QString kKeyUp = QStringLiteral("assets/sounds/radio/ptt_keyup.wav");
const QString kRelease = QStringLiteral("assets/sounds/radio/ptt_release.wav");
const QString kSquelch = QStringLiteral("assets/sounds/radio/squelch_tail.wav");
const QString kRoger = QStringLiteral("assets/sounds/radio/qor_roger.wav");

// Another member's app: a client of its own, signed in, and its race calls.
struct OtherApp {
  MemorySecretStore secrets;
  std::unique_ptr<backend::BackendClient> client;
  std::unique_ptr<SupabaseRaceCallApi> api;
};

class RaceCallSoundsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    setAudioBackendForTesting(&audio);
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
    run(FeatureRegistry::instance().runStartup(StartupStep::soundPlayers));
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(true);
    AppFlags::debugOverrides()[AppFlag::dsLive] = true;
    openWindow({1400, 900});
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    run(SupabaseService::client().realtime().removeAllChannels());
    if (other.client) run(other.client->realtime().removeAllChannels());
    settle();
    other.client.reset();
    AppFlags::debugOverrides().remove(AppFlag::dsLive);
    leaveDemoLeague();
    LiveRadioSounds::instance().resetForTesting();
    CarAmbience::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    installed.restore();
    setAudioBackendForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  void openOtherApp(const char* email) {
    backend::BackendConfig config;
    config.projectUrl = backend.url();
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    other.client = std::make_unique<backend::BackendClient>(config, &other.secrets);
    run(other.client->initialize());
    run(other.client->auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    other.api = std::make_unique<SupabaseRaceCallApi>(other.client.get());
  }
  // The manager, on her own app, calls Tomas.
  void managerCallsTomas() {
    openOtherApp("manager@demo.qorvane.test");
    const RaceCallResult sent =
        run(other.api->send(RaceDayKind::stage, kStage4, QStringLiteral("go"), QJsonObject{{"rk", kTomas}}));
    ASSERT_TRUE(sent.ok);
  }
  DsLiveRaceScreen* openLiveRace(bool rider, LiveStaffViewFactory staffView) {
    auto* screen = place(new DsLiveRaceScreen(RaceDayKind::stage, kStage4, rider, std::move(staffView)));
    EXPECT_TRUE(waitFor(
        [&] { return screen->controller() && screen->controller()->calls().status() == RaceCallFeedStatus::live; }));
    settle();
    return screen;
  }

  // The rider's app over a race, as he has it: his race day of Stage 4, past
  // the start, through the app's router with its page fade; his live view
  // opened over it from the live card, closed with its ×, opened again. The
  // manager calls from her own app 7 s apart, to him and to everybody, in
  // different words; while the live view is open its on-air band keys up just
  // before each call and lets go just after. `cues` counts the call cues the
  // audio backend was asked to play: one for every call, in every phase.
  void raceWithTheLiveViewOpenedClosedAndReopened(const std::function<int()>& cues) {
    // The stage starts 45 minutes into the demo; the clock is moved before anything connects, so no
    // socket misses its heartbeat over the jump.
    clock.advance(std::chrono::minutes(50));
    signInAs("rider@demo.qorvane.test");
    openOtherApp("manager@demo.qorvane.test");
    useSignedInAppRouter(raceDayRoute(RaceDayKind::stage, kStage4), PageTransitions::asTheAppHasThem);
    layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
    const auto visible = [&]<class Screen>(Screen*) -> Screen* {
      for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* screen = dynamic_cast<Screen*>(w); screen && screen->isVisible()) return screen;
      return nullptr;
    };
    const auto raceDay = [&] { return visible(static_cast<RaceDayScreen*>(nullptr)); };
    const auto liveView = [&] { return visible(static_cast<DsLiveRaceScreen*>(nullptr)); };
    ASSERT_TRUE(waitFor([&] {
      RaceDayScreen* day = raceDay();
      return day && day->calls() && day->calls()->status() == RaceCallFeedStatus::live;
    }));
    RaceDayScreen* day = raceDay();
    ASSERT_TRUE(waitFor([&] { return shown("race-day-open-hud") != nullptr; }));
    settle();

    struct Call {
      const char* word;
      QJsonObject target;
    };
    const QList<Call> words{{"go", {{"rk", kTomas}}},
                            {"easy", {{"all", true}}},
                            {"cover", {{"rk", kTomas}}},
                            {"attack", {{"all", true}}}};
    int calls = 0;
    // The next call, 7 s after the last, until the view in front has it and its cue is asked for.
    const auto call = [&](bool band) {
      SCOPED_TRACE(calls + 1);
      clock.advance(milliseconds(7000));
      settle();
      if (band) LiveRadioSounds::instance().onAir(false, true);
      const Call& next = words.at(calls % words.size());
      const RaceCallResult sent =
          run(other.api->send(RaceDayKind::stage, kStage4, QString::fromLatin1(next.word), next.target));
      ASSERT_TRUE(sent.ok) << sent.reason.value_or(QString()).toStdString();
      ASSERT_TRUE(sent.call);
      const QString id = sent.call->value(QStringLiteral("id")).toString();
      ++calls;
      // Heard by the calls of the view in front: the live view's while it is open (it holds the
      // race's channel on the connection, and race day's waits under it), race day's otherwise.
      ASSERT_TRUE(waitFor([&] {
        DsLiveRaceScreen* live = liveView();
        const RaceCallsController* heard = live && live->controller() ? &live->controller()->calls() : day->calls();
        for (const RaceCallEvent& event : heard->state().events())
          if (event.id == id) return true;
        return false;
      })) << "call " << calls << " never reached the view in front";
      (void)waitFor([&] { return cues() >= calls; });
      settle();
      if (band) LiveRadioSounds::instance().onAir(false, false);
      settle();
      EXPECT_EQ(cues(), calls) << "call " << calls << " (" << next.word << ")";
    };

    // Race day alone.
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(call(false));
    EXPECT_EQ(cues(), 2) << "on race day";

    // The live view over it.
    click("race-day-open-hud");
    ASSERT_TRUE(waitFor([&] {
      DsLiveRaceScreen* live = liveView();
      return live && live->controller() && live->controller()->calls().status() == RaceCallFeedStatus::live;
    })) << appRouter().currentLocation().toStdString();
    settle();
    EXPECT_EQ(cues(), 2) << "the live view's join cues no call again";
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(call(true));
    EXPECT_EQ(cues(), 6) << "with the live view open";

    // Closed with its ×: race day again, and its feed with it.
    click("hud-close");
    ASSERT_TRUE(waitFor([&] { return raceDay() == day && !liveView(); })) << appRouter().currentLocation().toStdString();
    ASSERT_TRUE(waitFor([&] { return day->calls()->status() == RaceCallFeedStatus::live; }));
    settle();
    EXPECT_EQ(cues(), 6) << "race day's catching up cues no call again";
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(call(false));
    EXPECT_EQ(cues(), 10) << "after the live view closed";

    // Opened again.
    click("race-day-open-hud");
    ASSERT_TRUE(waitFor([&] {
      DsLiveRaceScreen* live = liveView();
      return live && live->controller() && live->controller()->calls().status() == RaceCallFeedStatus::live;
    }));
    settle();
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(call(true));
    settle();
    EXPECT_EQ(cues(), 14) << "with the live view open again";
  }

  InstalledModuleGuard installed;
  SilentAudioBackend audio;
  OtherApp other;
};

TEST_F(RaceCallSoundsTest, AStaffCallForTheRiderSoundsTheCallCueOnHisRaceDay) {
  signInAs("rider@demo.qorvane.test");
  auto* screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return screen->calls() && screen->calls()->status() == RaceCallFeedStatus::live; }));
  ASSERT_TRUE(shown("race-call-feed-live"));
  EXPECT_TRUE(audio.asked().isEmpty());

  managerCallsTomas();
  ASSERT_TRUE(waitFor([&] { return !screen->calls()->state().events().isEmpty(); }));
  settle();
  EXPECT_EQ(audio.asked(), QStringList{kCallCue});
  EXPECT_EQ(audio.playing(), QStringList{kCallCue}) << "its player is still there to be heard";
}

TEST_F(RaceCallSoundsTest, AStaffCallForTheRiderSoundsTheCallCueInHisLiveView) {
  signInAs("rider@demo.qorvane.test");
  DsLiveRaceScreen* screen = openLiveRace(true, {});
  ASSERT_NE(screen->controller(), nullptr);
  EXPECT_TRUE(audio.asked().isEmpty());

  managerCallsTomas();
  ASSERT_TRUE(waitFor([&] { return screen->controller()->openCallForMe().has_value(); }));
  settle();
  EXPECT_EQ(audio.asked(), QStringList{kCallCue});
  EXPECT_EQ(audio.playing(), QStringList{kCallCue});
}

TEST_F(RaceCallSoundsTest, TheManagersCallFromTheCockpitSoundsItsSendCueAndTheRidersRogerItsOwn) {
  signInAs("manager@demo.qorvane.test");
  DsLiveRaceScreen* screen = openLiveRace(false, [](LiveRaceController& controller, std::function<void()> leave) {
    return new DsLiveCockpit(controller, {}, std::move(leave));
  });
  ASSERT_NE(screen->controller(), nullptr);
  LiveRaceController& race = *screen->controller();
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-word-easy") != nullptr; }));
  EXPECT_TRUE(audio.asked().isEmpty());

  click("ds-live-word-easy");
  ASSERT_TRUE(waitFor([&] { return !race.calls().state().events().isEmpty() && !race.calls().sending(); }));
  settle();
  EXPECT_EQ(audio.asked(), (QStringList{kKeyUp, kRelease, kSquelch}));
  EXPECT_EQ(audio.playing(), QStringList{kSquelch});

  // Tomas, on his own app, answers ROGER.
  clock.advance(milliseconds(500));
  openOtherApp("rider@demo.qorvane.test");
  const QString callId = race.calls().state().events().first().id;
  const RaceCallResult answered = run(other.api->answer(callId, RaceCallAnswer::roger));
  ASSERT_TRUE(answered.ok);
  ASSERT_TRUE(waitFor([&] { return race.calls().state().acks().contains(callId); }));
  settle();
  EXPECT_EQ(audio.asked(), (QStringList{kKeyUp, kRelease, kSquelch, kRoger}));
  EXPECT_EQ(audio.playing(), QStringList{kRoger});
}

TEST_F(RaceCallSoundsTest, EveryCallForTheRiderIsCuedOnceWithTheLiveViewOpenClosedAndReopened) {
  raceWithTheLiveViewOpenedClosedAndReopened([this] { return int(audio.asked().count(kCallCue)); });
}

#ifdef QOR_TEST_AUDIO_LIBRARY
constexpr char kNoSound[] = "this machine cannot play sound, so the call cue is not played: ";

// The app's real audio library; none where this machine cannot play, with
// why in `why` and the settings' no-sound line cleared for the next test.
std::unique_ptr<AudioBackend> realAudioBackend(QString* why) {
  std::unique_ptr<AudioBackend> audio = loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), why);
  if (!audio) soundUnavailable().setValue(QString());
  return audio;
}

QCoro::Task<> markWhenOver(QCoro::Task<> work, std::shared_ptr<bool> over) {
  co_await std::move(work);
  *over = true;
}

// The call cue through the app's real audio library, where this machine can
// play; where its probe finds no way to play the test says why and skips (a
// machine without a sound card can offer a PulseAudio server with a null
// sink, PULSE_SERVER pointing at it).
// The clock stands still: the three-second cap never ends a clip here, so
// only the player's own report of each clip's end lets the chain finish.
class RaceCallRealSoundTest : public VirtualTimeTest {};

TEST_F(RaceCallRealSoundTest, TheCallCuePlaysThroughTheRealPlayerAndItsEndIsReported) {
  QString why;
  std::unique_ptr<AudioBackend> audio = realAudioBackend(&why);
  if (!audio) GTEST_SKIP() << kNoSound << why.toStdString();
  setAudioBackendForTesting(audio.get());
  const auto restore = qScopeGuard([] { setAudioBackendForTesting(nullptr); });

  auto player = audio->createPlayer();
  run(player->setAudioContext(qorGameAudioContext));
  run(player->play(kCallCue, 0.4));
  EXPECT_TRUE(player->isPlaying());
  auto over = std::make_shared<bool>(false);
  startDetached(markWhenOver(player->finished(), over));
  EXPECT_TRUE(waitUntil([&] { return *over; }, 10000)) << "the clip plays to its end and says so";
  EXPECT_FALSE(player->isPlaying());

  // The chain the rider's call sounds, as start-up wires it: both clips play, one after the other.
  auto chain = std::make_shared<AudioplayersChainPlayer>();
  AssetChainRadioPlayer radio(
      [chain](QList<QString> assets, double volume) { return chain->playChain(std::move(assets), volume); },
      [chain](QList<QString> assets) { return chain->preload(std::move(assets)); });
  EXPECT_NO_THROW(run(radio.preload()));
  auto chained = std::make_shared<bool>(false);
  startDetached(markWhenOver(radio.playChain({LiveRadioSound::keyUpPriority, LiveRadioSound::roger}, 0.4), chained));
  EXPECT_FALSE(*chained) << "the chain waits while its clips play";
  EXPECT_TRUE(waitUntil([&] { return *chained; }, 10000)) << "each clip's end moves the chain on";
}

// The app's real players, watched: what each is asked to play, and a call
// cue stopped before its end.
struct WatchedSounds {
  QStringList played;
  int cutCues = 0;
  const AudioPlayer* player = nullptr;  // the last one made
};

class WatchedPlayer final : public AudioPlayer {
 public:
  WatchedPlayer(std::unique_ptr<AudioPlayer> real, WatchedSounds* watched)
      : real_(std::move(real)), watched_(watched) {
    watched_->player = this;
  }
  ~WatchedPlayer() override {
    if (watched_->player == this) watched_->player = nullptr;
  }
  QCoro::Task<> setAudioContext(GameAudioContext context) override { return real_->setAudioContext(context); }
  QCoro::Task<> setLooping(bool loop) override { return real_->setLooping(loop); }
  QCoro::Task<> setVolume(double volume) override { return real_->setVolume(volume); }
  QCoro::Task<> play(QString asset, double volume) override {
    cutIfCuePlays();
    watched_->played.append(asset);
    current_ = asset;
    return real_->play(std::move(asset), volume);
  }
  QCoro::Task<> stop() override {
    cutIfCuePlays();
    return real_->stop();
  }
  bool isPlaying() const override { return real_->isPlaying(); }
  QCoro::Task<> finished() override { return real_->finished(); }

 private:
  void cutIfCuePlays() {
    if (current_ == kCallCue && real_->isPlaying()) ++watched_->cutCues;
  }
  std::unique_ptr<AudioPlayer> real_;
  WatchedSounds* watched_;
  QString current_;
};

class WatchedBackend final : public AudioBackend {
 public:
  WatchedBackend(AudioBackend* real, WatchedSounds* watched) : real_(real), watched_(watched) {}
  std::unique_ptr<AudioPlayer> createPlayer() override {
    return std::make_unique<WatchedPlayer>(real_->createPlayer(), watched_);
  }
  QCoro::Task<> preload(QString asset) override { return real_->preload(std::move(asset)); }

 private:
  AudioBackend* real_;
  WatchedSounds* watched_;
};

// The radio's cues through the real player, as start-up wires them: the band
// keys up before each call and lets go just after; each call's cue plays to
// its end, never cut by the band, and once however often it is heard.
TEST_F(RaceCallRealSoundTest, EveryCallCuePlaysWholeThroughTheRealPlayerWhateverTheBandPlays) {
  QString why;
  std::unique_ptr<AudioBackend> audio = realAudioBackend(&why);
  if (!audio) GTEST_SKIP() << kNoSound << why.toStdString();
  WatchedSounds watched;
  WatchedBackend backend(audio.get(), &watched);
  setAudioBackendForTesting(&backend);
  auto chain = std::make_shared<AudioplayersChainPlayer>();
  LiveRadioSounds& sounds = LiveRadioSounds::instance();
  sounds.resetForTesting();
  sounds.setForegroundForTesting([] { return true; });
  QorFeelSettings::instance().sounds().setValue(true);
  sounds.setPlayer(std::make_shared<AssetChainRadioPlayer>(
      [chain](QList<QString> assets, double volume) { return chain->playChain(std::move(assets), volume); },
      [chain](QList<QString> assets) { return chain->preload(std::move(assets)); }));
  const auto restore = qScopeGuard([&] {
    sounds.resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    setAudioBackendForTesting(nullptr);
  });
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    sounds.onAir(false, true);
    const QString id = QStringLiteral("c%1").arg(i);
    sounds.callForMe(id);
    sounds.callForMe(id);  // heard by a second view
    sounds.onAir(false, false);
    EXPECT_TRUE(waitUntil([&] { return watched.played.count(kCallCue) == i; }, 10000));
    // Past the gap while the cue still sounds (the clock moves, no real time passes): the band waits.
    clock.advance(std::chrono::milliseconds(450));
    sounds.onAir(false, true);
    EXPECT_TRUE(waitUntil([&] { return watched.player && !watched.player->isPlaying(); }, 10000))
        << "the cue plays to its end";
    pumpEvents();
    clock.advance(std::chrono::seconds(7));  // the next call, 7 s later
  }
  EXPECT_EQ(watched.played.count(kCallCue), 3);
  EXPECT_EQ(watched.cutCues, 0) << watched.played.join(u' ').toStdString();
}

// The same race through the app's real audio library, where this machine can
// play: the real player is asked for the call cue once for every call.
class RaceCallRealSoundOverARaceTest : public RaceCallSoundsTest {};

TEST_F(RaceCallRealSoundOverARaceTest, EveryCallForTheRiderIsCuedOnceWithTheLiveViewOpenClosedAndReopened) {
  QString why;
  std::unique_ptr<AudioBackend> real = realAudioBackend(&why);
  if (!real) GTEST_SKIP() << kNoSound << why.toStdString();
  WatchedSounds watched;
  WatchedBackend backend(real.get(), &watched);
  setAudioBackendForTesting(&backend);
  const auto restore = qScopeGuard([&] {
    // The chains still under way end at their clip's cap, and their players with them, before what
    // those players watch and play through goes.
    LiveRadioSounds::instance().resetForTesting();
    clock.advance(AudioplayersChainPlayer::kClipLimit);
    settle();
    setAudioBackendForTesting(&audio);
  });
  raceWithTheLiveViewOpenedClosedAndReopened([&] { return int(watched.played.count(kCallCue)); });
}

void countStop(void* stops) {
  ++*static_cast<int*>(stops);
}

// One player of the library plays the cue, then the same cue again: the
// second play starts from the cue's beginning too, not from the end where
// the first one stopped.
TEST_F(RaceCallRealSoundTest, TheSameCueTwiceOnOnePlayerStartsEachTimeFromItsBeginning) {
  QString why;
  std::unique_ptr<AudioBackend> audio = realAudioBackend(&why);
  if (!audio) GTEST_SKIP() << kNoSound << why.toStdString();
  const auto* calls = loadCallTable<audio_library::Calls>(QStringLiteral(QOR_TEST_AUDIO_LIBRARY),
                                                          audio_library::kEntryPoint, audio_library::kVersion, &why);
  ASSERT_NE(calls, nullptr) << why.toStdString();
  registerSoundResources();
  void* player = calls->createPlayer();
  int stops = 0;
  calls->onStopped(player, &countStop, &stops);
  const auto done = qScopeGuard([&] {
    calls->onStopped(player, nullptr, nullptr);
    calls->destroyPlayer(player);
  });
  const QUrl cue(QStringLiteral("qrc:/") + kCallCue);
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE(play);
    calls->play(player, cue, 0.4);
    EXPECT_LT(calls->position(player), 100) << "the cue (260 ms) starts from its beginning";
    EXPECT_TRUE(waitUntil([&] { return stops >= play && !calls->isPlaying(player); }, 10000))
        << "the cue plays to its end and says so";
  }
}
#endif

}  // namespace
}  // namespace qor::test
