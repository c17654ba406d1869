// The rider's own live view over the demo race: its shapes, keys, header,
// sections and battery saver, on virtual time.
#include "app/features/ds_live/views/rider_live_hud.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/ds_live/views/rider_position_card.h"
#include "app/features/ds_live/views/rider_takeover.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// The sizes sit on both sides of each limit: 1150 / 1000 is exactly 1.15 and stays portrait, 1151
// / 1000 is landscape; a height of 479 is short, 480 is not. The two flags are independent: 500 x
// 470 has a ratio of about 1.06, so it is short without being landscape, while 900 x 479 is both.
TEST(RiderHudShapes, LandscapeFromOnePointOneFiveAndShortUnder480) {
  const struct {
    QSize size;
    bool landscape, shortView;
  } cases[] = {{{1150, 1000}, false, false}, {{1151, 1000}, true, false}, {{900, 479}, true, true},
               {{900, 480}, true, false},    {{390, 844}, false, false},  {{500, 470}, false, true}};
  for (const auto& c : cases) {
    const RiderHudShape shape = RiderHudShape::of(c.size);
    EXPECT_EQ(shape.landscape, c.landscape) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(shape.shortView, c.shortView) << c.size.width() << "x" << c.size.height();
  }
}

TEST(RiderHudTexts, TheRadioButtonSaysWhereTheRiderIs) {
  const auto member = [](RadioState s, bool onAir = false, bool oneToOne = false) {
    // The values go in by position, so the order of the fields in RadioMemberState matters: with
    // the two flags swapped this would still compile, and the "Speaking" and "In Radio 1:1" cases
    // would trade places.
    return std::optional<RadioMemberState>(RadioMemberState{s, onAir, oneToOne});
  };
  // No state at all reads the same as a member who is off the radio or not linked. The flags are
  // tried only together with onRadio, so these cases do not settle what wins when both are set.
  EXPECT_EQ(riderRadioLabel(std::nullopt), "Join");
  EXPECT_EQ(riderRadioLabel(member(RadioState::offRadio)), "Join");
  EXPECT_EQ(riderRadioLabel(member(RadioState::notLinked)), "Join");
  EXPECT_EQ(riderRadioLabel(member(RadioState::onRadio)), "On radio");
  EXPECT_EQ(riderRadioLabel(member(RadioState::onRadio, true)), "Speaking");
  EXPECT_EQ(riderRadioLabel(member(RadioState::onRadio, false, true)), "In Radio 1:1");
  EXPECT_EQ(riderRadioLabel(member(RadioState::muted)), "Muted");
  EXPECT_EQ(riderRadioLabel(member(RadioState::deafened)), "Deafened");
}

// Neither this fixture nor its tests call start() or tick() on the controller; the race moves
// through the open view, so a test calls open() before runFor().
class RiderLiveHudTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // With motion reduced a call's takeover stands at its end state at once, so the tests need no
    // extra time for its entry.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The sound and feel settings are shared by the whole process. They are reset here and again
    // in TearDown, so a switch flipped in one test does not reach the next.
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceRider();
    // The view is given the controller by reference and the close callback captures the fixture,
    // so both must outlive the view.
    hud = std::make_unique<RiderLiveHud>(*live, [this] { ++closes; });
  }
  void TearDown() override {
    // The view goes first because it was built on *live; resetting the controller before it would
    // leave the view with a dangling reference.
    hud.reset();
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    // The picture test switches the process-wide palette; restoring it here covers a test that
    // ends early too.
    QorColors::activate(QorPalette::dark());
  }
  void open(QSize size) {
    hud->resize(size);
    hud->show();
    // Showing and resizing leave posted events behind, such as layout requests; they are handled
    // here so that a test reads a settled view.
    QCoreApplication::processEvents();
  }
  // The view's own ticker drives the race on the virtual clock.
  void runFor(milliseconds span) {
    // The span is cut into 50 ms steps with the event loop run after each: 3000 ms gives 60 steps.
    // A span that is no multiple of 50 is rounded up, so 120 ms would run 150.
    for (milliseconds t{0}; t < span; t += milliseconds(50)) {
      clock.advance(milliseconds(50));
      QCoreApplication::processEvents();
    }
  }
  void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    // The event goes straight to the view, whatever widget has the focus. sendEvent returns after
    // delivery and takes no ownership, so an event on the stack is fine.
    QKeyEvent e(QEvent::KeyPress, key, mods, QString(), repeat);
    QCoreApplication::sendEvent(hud.get(), &e);
  }
  // Looks a button up by its object name. The result is null when no button has that name, and the
  // tests use it unchecked, so renaming one in the view means changing it here.
  QPushButton* button(const char* key) { return hud->findChild<QPushButton*>(QString::fromLatin1(key)); }

  std::unique_ptr<LiveRaceController> live;
  std::unique_ptr<RiderLiveHud> hud;
  int closes = 0;
};

TEST_F(RiderLiveHudTest, TheHeaderFollowsThePracticeRaceOnTheTicker) {
  open({600, 1000});
  runFor(milliseconds(3000));
  EXPECT_TRUE(hud->ticker()->isTicking());
  EXPECT_EQ(hud->statusText(), "PRACTICE");
  // The expected text comes from the race clock itself, cut to whole seconds: 2.95 s would count
  // as 2 s. The test therefore does not depend on when the race starts.
  EXPECT_EQ(hud->clockText(), LiveStyle::clock(std::chrono::duration_cast<std::chrono::seconds>(live->raceClock())));
  EXPECT_TRUE(hud->distanceText().endsWith(" to go")) << hud->distanceText().toStdString();
  // "HR · ZONE" is nine characters long; what follows it is left open.
  EXPECT_EQ(hud->heartLabel().left(9), "HR · ZONE") << "the demo riders have a maximum heart rate";
  EXPECT_EQ(hud->energyLabel(), live->me()->wEstimated ? "ENERGY · W′ EST." : "ENERGY · W′");

  // 900 x 460 is below the 480 limit, and the short form adds the lap to the distance.
  hud->resize(900, 460);
  QCoreApplication::processEvents();
  EXPECT_TRUE(hud->shape().shortView);
  EXPECT_TRUE(hud->distanceText().contains(" to go · lap ")) << hud->distanceText().toStdString();

  QTest::mouseClick(button("hud-close"), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
}

TEST_F(RiderLiveHudTest, KeysAnswerTheCallOnceAndOnlyPlainPressesCount) {
  open({600, 1000});
  runFor(milliseconds(11500));  // the scripted "easy" for the viewer
  ASSERT_TRUE(live->openCallForMe());
  EXPECT_TRUE(hud->takeover()->call());
  EXPECT_TRUE(hud->onAirBand()->onlyOnAir()) << "in portrait the open call takes the band's room";
  hud->resize(1000, 600);
  QCoreApplication::processEvents();
  EXPECT_FALSE(hud->onAirBand()->onlyOnAir()) << "landscape has room for both";
  hud->resize(600, 1000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(hud->findChild<QWidget*>(QString(), Qt::FindChildrenRecursively) == nullptr);

  // These presses come first, while the call is still open. After an accepted answer they could no
  // longer show that they are ignored.
  press(Qt::Key_R, Qt::ControlModifier);
  press(Qt::Key_N, Qt::AltModifier);
  press(Qt::Key_R, Qt::NoModifier, true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(live->openCallForMe()) << "modified presses and repeats answer nothing";

  // Shift still counts as a plain press. N follows with no event loop run in between, and the
  // recorded answer must stay roger.
  press(Qt::Key_R, Qt::ShiftModifier);
  press(Qt::Key_N);  // a second press before the first answer ended
  ASSERT_TRUE(waitUntil([&] { return !live->openCallForMe(); }));
  EXPECT_EQ(live->lastCallFor(live->me()->rider.rk)->answer, RaceCallAnswer::roger);
  EXPECT_FALSE(hud->takeover()->call());
  EXPECT_FALSE(hud->onAirBand()->onlyOnAir());
  ASSERT_FALSE(hud->feedTexts().isEmpty());
  EXPECT_TRUE(hud->feedTexts().front().endsWith("| ROGER")) << hud->feedTexts().front().toStdString();
}

TEST_F(RiderLiveHudTest, TheSaverHalvesTheListenersAndTheSoundsSwitchFlips) {
  open({600, 1000});
  EXPECT_FALSE(hud->ticker()->halfRate());
  QTest::mouseClick(button("hud-saver"), Qt::LeftButton);
  EXPECT_TRUE(hud->saver());
  EXPECT_TRUE(hud->ticker()->halfRate());
  EXPECT_EQ(button("hud-saver")->toolTip(), "Battery saver on (30 fps, dimmer)");
  QTest::mouseClick(button("hud-saver"), Qt::LeftButton);
  EXPECT_FALSE(hud->ticker()->halfRate());

  // The starting value is read, not assumed, so the test holds for either default. The tooltip is
  // the opposite of it: if the sounds were on before, the click must say "Radio sounds off".
  const bool before = LiveRadioSounds::instance().riderRadio().value();
  QTest::mouseClick(button("hud-radio-sounds"), Qt::LeftButton);
  EXPECT_EQ(LiveRadioSounds::instance().riderRadio().value(), !before);
  EXPECT_EQ(button("hud-radio-sounds")->toolTip(), before ? "Radio sounds off" : "Radio sounds on (the DS on air)");
}

TEST_F(RiderLiveHudTest, RendersPortraitLandscapeAndShortInBothPalettes) {
  const struct {
    QSize size;
    const char* name;
  } shapes[] = {{{600, 1000}, "portrait"}, {{1400, 800}, "landscape"}, {{900, 460}, "short"}};
  open({600, 1000});
  runFor(milliseconds(11500));
  // Without an open call the pictures named "call" would show the wrong view, so the test stops
  // here instead.
  ASSERT_TRUE(hud->takeover()->call());
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    // The clock stands still in these loops, so the six pictures, three shapes in two palettes,
    // show the same moment of the race. Three more follow after the answer, in dark only.
    for (const auto& s : shapes) {
      hud->resize(s.size);
      QCoreApplication::processEvents();
      grabAsShownToPng(hud.get(), QStringLiteral("rider_hud_%1_call_%2").arg(s.name).arg(dark ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());
  // The answer goes through the controller and is run to its end, so the pictures after it show
  // the view with the call answered.
  run(live->answer(RaceCallAnswer::roger));
  for (const auto& s : shapes) {
    hud->resize(s.size);
    QCoreApplication::processEvents();
    grabAsShownToPng(hud.get(), QStringLiteral("rider_hud_%1_dark").arg(s.name));
  }
}

}  // namespace
}  // namespace qor::test
