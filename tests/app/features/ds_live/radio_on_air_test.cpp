/*
 * Feeds timed lists of speakers to the on-air detector and checks the start and end edges it draws
 * from them, then checks which radio cues the shared sounds service hands to its player. The
 * detector's time is passed in with each update, while the cues run on the fixture's virtual
 * clock, so gaps can be tested to the millisecond. A recording player stands in for real sound and
 * can hold a chain open, which lets a test ask for another cue while one still plays. The service
 * is a single shared instance and is therefore reset around each test.
 */
#include "app/features/ds_live/radio/radio_on_air.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

const RadioSender kDs{"Ana", RadioSenderRole::ds, true};
const RadioSender kCaptain{"Mara Lind", RadioSenderRole::roadCaptain, false};

// One update and what must follow from it: ms is the time since the script began, not since the
// last tick. An empty edge means the update reports none, and onAir is the sender held after it.
struct Tick {
  int ms;
  QList<RadioSender> senders;
  std::optional<OnAirEdge> edge;
  std::optional<RadioSender> onAir;
};

// One detector lives through the whole script, so each tick depends on those before it.
void play(const char* why, const QList<Tick>& ticks) {
  RadioOnAir onAir;
  for (const Tick& t : ticks) {
    const std::optional<OnAirEdge> edge = onAir.update(std::chrono::milliseconds(t.ms), t.senders);
    EXPECT_EQ(edge, t.edge) << why << " at " << t.ms << " ms";
    EXPECT_EQ(onAir.state().sender, t.onAir) << why << " at " << t.ms << " ms";
  }
}

TEST(RadioOnAir, EdgesFromTheFlickeringSpeakers) {
  // A speaker heard for 200 ms is not yet on air; the scripts below start one at 220 ms.
  play("200 ms and gone", {{0, {kDs}, {}, {}}, {200, {kDs}, {}, {}}, {250, {}, {}, {}}, {1000, {}, {}, {}}});
  // The silence at 100 ms discards the first run, so time counts from 300: at 500 only 200 ms have
  // passed, and the start comes at 520.
  play("a broken run starts anew", {{0, {kDs}, {}, {}},
                                    {100, {}, {}, {}},
                                    {300, {kDs}, {}, {}},
                                    {500, {kDs}, {}, {}},
                                    {520, {kDs}, OnAirEdge::start, kDs}});
  // Both have spoken equally long and the captain is listed first, so the role decides, not the
  // order.
  play("the DS wins a tie", {{0, {kCaptain, kDs}, {}, {}}, {220, {kCaptain, kDs}, OnAirEdge::start, kDs}});
  // The captain is last heard at 300. At 600 the 300 ms gap still keeps him on, at 700 the 400 ms
  // gap ends him. The DS has long spoken enough, but an update reports one edge, so his start
  // waits for the next one at 710.
  play("no takeover before the one on air ends", {{0, {kCaptain}, {}, {}},
                                                  {220, {kCaptain}, OnAirEdge::start, kCaptain},
                                                  {300, {kCaptain, kDs}, {}, kCaptain},
                                                  {600, {kDs}, {}, kCaptain},
                                                  {700, {kDs}, OnAirEdge::end, {}},
                                                  {710, {kDs}, OnAirEdge::start, kDs}});
  play("a short gap keeps the sender on",
       {{0, {kDs}, {}, {}}, {220, {kDs}, OnAirEdge::start, kDs}, {500, {}, {}, kDs}, {600, {kDs}, {}, kDs}});
}

// Records the chains handed to the player.
class RecordingRadioPlayer : public LiveRadioPlayer {
 public:
  QList<QList<LiveRadioSound>> chains;
  QList<double> volumes;
  int preloads = 0;
  // While set, each chain plays until the test ends it (end()).
  bool holding = false;
  QList<Completer<>> pending;
  QCoro::Task<> playChain(QList<LiveRadioSound> sounds, double volume) override {
    // Recorded before any wait, so a test sees the chain as soon as it is asked for, even while it
    // is held.
    chains.push_back(sounds);
    volumes.push_back(volume);
    if (holding) {
      const Completer<> playing;
      pending.append(playing);
      co_await playing;
    }
  }
  // Ends every chain that plays now.
  void end() {
    // The list is emptied before anything completes, so a chain that starts in response lands in
    // the new list and is not ended with these.
    for (Completer<>& playing : std::exchange(pending, {})) playing.complete();
  }
  QCoro::Task<> preload() override {
    ++preloads;
    co_return;
  }
};

class LiveRadioCuesTest : public test::VirtualTimeTest {
 protected:
  // The in-memory preferences go in first, so that switches read or written by the service stay
  // within the test.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&store);
    sounds().resetForTesting();
    sounds().setPlayer(player);
    sounds().setForegroundForTesting([this] { return front; });
  }
  void TearDown() override {
    // The service outlives the fixture, and the foreground check it was given points into it, so
    // it is reset before the members go.
    sounds().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    setPrefsForTesting(nullptr);
  }
  static LiveRadioSounds& sounds() { return LiveRadioSounds::instance(); }

  MemoryPrefs store;
  std::shared_ptr<RecordingRadioPlayer> player = std::make_shared<RecordingRadioPlayer>();
  bool front = true;
};

TEST_F(LiveRadioCuesTest, ChainsAndTheirSwitches) {
  using S = LiveRadioSound;
  // The first argument picks the DS's cues or the rider's, the second tells a key-up from a
  // release. The 400 ms steps between the calls are just enough that none is dropped for following
  // too closely.
  sounds().onAir(true, true);
  clock.advance(400ms);
  sounds().callSent(true);
  clock.advance(400ms);
  sounds().rogerIn();
  clock.advance(400ms);
  sounds().onAir(false, false);
  clock.advance(400ms);
  sounds().callForMe(QStringLiteral("c0"));  // the app's general sound switch is off
  EXPECT_EQ(player->chains,
            (QList<QList<S>>{
                {S::keyUp}, {S::keyUpPriority, S::release, S::squelchTail}, {S::roger}, {S::release, S::squelchTail}}));
  EXPECT_EQ(player->volumes.at(0), QorFeelSettings::kDefaultVolume);

  sounds().setDsRadio(false);
  EXPECT_EQ(store.getBool(QStringLiteral("ds_live_radio_sounds")), false);
  clock.advance(400ms);
  sounds().callSent(false);
  sounds().onAir(true, true);
  EXPECT_EQ(player->chains.size(), 4) << "the DS's cues are off";
  // No time has passed since the two silenced cues, so a cue that is switched off must not start
  // the gap either.
  sounds().onAir(false, true);
  EXPECT_EQ(player->chains.size(), 5) << "the rider's switch is its own";
}

// A call for the rider is cued once, however many views hear it, and the
// on-air band's clicks neither hold it back nor cut it while it plays.
TEST_F(LiveRadioCuesTest, EveryCallIsCuedOnceWhateverTheBandPlays) {
  using S = LiveRadioSound;
  QorFeelSettings::instance().sounds().setValue(true);
  player->holding = true;
  const auto cues = [&] { return player->chains.count(QList<S>{S::keyUpPriority}); };
  const auto band = [&] { return player->chains.count(QList<S>{S::keyUp}); };

  sounds().onAir(false, true);  // the band keys up
  clock.advance(100ms);
  sounds().callForMe(QStringLiteral("c1"));
  EXPECT_EQ(cues(), 1) << "a chain just before does not hold the cue back";
  sounds().callForMe(QStringLiteral("c1"));  // the same call through a second view
  EXPECT_EQ(cues(), 1);
  // 500 ms after the last chain the gap alone would let the band through, so what holds it back
  // here is the cue still playing.
  clock.advance(500ms);
  sounds().onAir(false, true);
  EXPECT_EQ(band(), 1) << "the band does not cut the cue while it plays";
  player->end();
  clock.advance(100ms);
  sounds().onAir(false, true);
  EXPECT_EQ(band(), 2) << "once the cue is over the band plays again";

  sounds().callForMe(QStringLiteral("c2"));  // at once after the band
  sounds().callForMe(QStringLiteral("c3"));  // a second call while the first one's cue plays
  EXPECT_EQ(cues(), 3);
  player->end();
  // Two other calls have been cued since c1, so remembering just the latest id would not be
  // enough.
  sounds().callForMe(QStringLiteral("c1"));
  EXPECT_EQ(cues(), 3) << "a call cued before is not cued again";
}

TEST_F(LiveRadioCuesTest, ChainsCloserThan400MsAreDropped) {
  sounds().onAir(true, true);
  clock.advance(399ms);
  sounds().callSent(false);
  EXPECT_EQ(player->chains.size(), 1);
  // This makes exactly 400 ms since the first chain, which is enough. It also shows that the cue
  // dropped at 399 ms did not restart the gap.
  clock.advance(1ms);
  sounds().callSent(false);
  EXPECT_EQ(player->chains.size(), 2);
}

// The gap is measured on the monotonic clock: the user setting the system
// time back must not silence the radio until the wall clock catches up.
TEST_F(LiveRadioCuesTest, AWallClockStepBackDropsNoCue) {
  sounds().onAir(true, true);
  // By the wall clock the next cue would come 59 minutes and 59.5 seconds before the last one, and
  // a gap measured there would drop it.
  clock.setNow(clock.now() - std::chrono::hours(1));
  clock.advance(500ms);
  sounds().onAir(true, false);
  EXPECT_EQ(player->chains.size(), 2);
}

TEST_F(LiveRadioCuesTest, NothingPlaysInTheBackground) {
  // The fixture's foreground check reads this flag whenever it is asked, so changing it after
  // set-up takes effect.
  front = false;
  sounds().onAir(true, true);
  sounds().rogerIn();
  EXPECT_TRUE(player->chains.isEmpty());
}

TEST_F(LiveRadioCuesTest, LoadPreloadsAndReadsTheSwitches) {
  // Only the rider's switch is stored, and before load() reads it; the DS's has no entry and must
  // fall back to on.
  store.setBool(QStringLiteral("ds_live_rider_radio_sounds"), false);
  test::run(sounds().load());
  EXPECT_EQ(player->preloads, 1);
  EXPECT_TRUE(sounds().dsRadio().value()) << "absent means on";
  EXPECT_FALSE(sounds().riderRadio().value());
}

}  // namespace
}  // namespace qor
