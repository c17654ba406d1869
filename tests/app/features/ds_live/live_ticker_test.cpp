// The live ticker on virtual frame time: it starts the race once shown,
// ticks the controller on every frame with the time since it started, tells
// its listeners every frame or every second one, and lets go of the frame
// clock (not of the controller) when it goes away.
#include "app/features/ds_live/views/live_ticker.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

using std::chrono::microseconds;

constexpr Micros kFrame = FrameTicker::kFrameInterval;

class LiveTickerTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().sounds().setValue(false);
  }
  void TearDown() override {
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // A ticker whose content records what its listeners heard.
  std::unique_ptr<LiveTicker> ticker(LiveRaceController& live, bool halfRate) {
    return std::make_unique<LiveTicker>(
        live,
        [this](LiveTick& tick) {
          auto* content = new QWidget;
          QObject::connect(&tick, &Notifier::changed, content, [this, &tick] { heard.append(tick.value()); });
          return content;
        },
        halfRate);
  }
  QList<Micros> heard;
};

TEST_F(LiveTickerTest, ShownItStartsTheRaceAndTicksItEveryFrame) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  std::unique_ptr<LiveTicker> view = ticker(*live, false);
  ASSERT_TRUE(view->content());
  EXPECT_EQ(live->snapshot().seq, 0) << "nothing runs before it shows";
  clock.advance(kFrame * 3);
  EXPECT_EQ(live->clock(), Micros(0));

  view->show();
  pumpEvents();
  EXPECT_GT(live->snapshot().seq, 0) << "started: the backfill is in";
  EXPECT_TRUE(view->isTicking());
  for (int frame = 1; frame <= 4; ++frame) {
    clock.advance(kFrame);
    EXPECT_EQ(live->clock(), kFrame * frame) << "the time since the ticker started";
  }
  EXPECT_EQ(heard, (QList<Micros>{kFrame, kFrame * 2, kFrame * 3, kFrame * 4}));
  EXPECT_EQ(view->tick().value(), kFrame * 4);

  // Hidden and shown again it keeps its clock and starts nothing twice.
  view->hide();
  view->show();
  clock.advance(kFrame);
  EXPECT_EQ(live->clock(), kFrame * 5);
}

TEST_F(LiveTickerTest, AtHalfRateListenersHearEverySecondFrameWhileTheRaceTicksEveryFrame) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  std::unique_ptr<LiveTicker> view = ticker(*live, true);
  view->show();
  pumpEvents();
  QList<Micros> ticked;
  for (int frame = 1; frame <= 6; ++frame) {
    clock.advance(kFrame);
    ticked.append(live->clock());
  }
  EXPECT_EQ(ticked, (QList<Micros>{kFrame, kFrame * 2, kFrame * 3, kFrame * 4, kFrame * 5, kFrame * 6}));
  EXPECT_EQ(heard, (QList<Micros>{kFrame, kFrame * 3, kFrame * 5})) << "the first, third and fifth frames";
}

TEST_F(LiveTickerTest, GoneItStopsTheFrameClockAndLeavesTheControllerToItsOwner) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  const int before = FrameTicker::instance().clientCount();
  std::unique_ptr<LiveTicker> view = ticker(*live, false);
  view->show();
  pumpEvents();
  EXPECT_EQ(FrameTicker::instance().clientCount(), before + 1);
  clock.advance(kFrame * 2);
  view.reset();
  EXPECT_EQ(FrameTicker::instance().clientCount(), before);
  clock.advance(kFrame * 2);
  EXPECT_EQ(live->clock(), kFrame * 2) << "nobody ticks it any more";
  EXPECT_FALSE(live->disposed());

  // A second view of the same race starts nothing twice, and the race's
  // time goes on from where it was instead of running backwards.
  std::unique_ptr<LiveTicker> again = ticker(*live, false);
  again->show();
  pumpEvents();
  clock.advance(kFrame);
  EXPECT_EQ(live->clock(), kFrame * 3);
  EXPECT_EQ(again->tick().value(), kFrame * 3);
}

}  // namespace
}  // namespace qor::test
