// The cockpit's team radio panel over the practice race: who is on the
// radio, the count chip, the route line and the join buttons.
#include "app/features/ds_live/views/comms_panel.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/radio/live_radio_source.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/live_components.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Checks the route line and the silent count as plain functions, then the panel over a practice
// race. The fixture starts the race and runs it for six virtual seconds; the member tests then
// overwrite the controller's radio presence and build a new panel for each state. Nothing ticks
// the race after that, so the scripted radio does not replace the state under test. The last test
// saves pictures in both palettes.
TEST(LiveCommsTexts, RouteLineAndSilentCount) {
  const struct {
    bool practice, discord;
    const char* line;
  } routes[] = {{true, true, "Practice: calls stay on this device"},
                {true, false, "Practice: calls stay on this device"},
                {false, true, "Calls post in Team Radio on Discord and here"},
                {false, false, "Calls reach the app only"}};
  for (const auto& c : routes) EXPECT_EQ(liveCallRouteLine(c.practice, c.discord), c.line) << c.practice << c.discord;

  LiveRadioState radio;
  radio.members["a"] = {RadioState::muted};
  radio.members["b"] = {RadioState::onRadio};
  radio.members["c"] = {RadioState::offRadio};
  // Only "a" counts: "b" can speak and "c" is not in the room, so absence is not taken for
  // silence.
  EXPECT_EQ(liveSilentCount(radio), 1);
  radio.members["d"] = {RadioState::deafened};
  EXPECT_EQ(liveSilentCount(radio), 2) << "a deafened member is silent too";
}

class LiveCommsPanelTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceDs();
    run(live->start());
    // 120 steps of 50 ms, with the clock moved before each tick, so the tests meet a race that is
    // already running.
    for (milliseconds t{0}; t < milliseconds(6000); t += milliseconds(50)) {
      clock.advance(milliseconds(50));
      elapsed += milliseconds(50);
      live->tick(elapsed);
    }
  }
  void TearDown() override {
    // Dropped first, while reduced motion and muted sounds still hold.
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // Every roster rider in `state`, the first one `first`.
  void setRadio(RadioState state, std::optional<RadioState> first = std::nullopt) {
    // Works on a copy, so whatever is not overwritten keeps its value and listeners see one
    // finished change.
    LiveRadioState radio = live->radio().presence().value();
    radio.available = true;
    radio.members.clear();
    for (const LiveRosterRider& r : live->roster().riders) radio.members[r.rk] = {state};
    // Has to follow the loop, which writes an entry for this rider too.
    if (first) radio.members[live->roster().riders.front().rk] = {*first};
    live->radio().presence().setValue(radio);
  }
  std::unique_ptr<LiveRaceController> live;
  Micros elapsed{0};
};

TEST_F(LiveCommsPanelTest, MembersChipAndRouteFollowTheRadio) {
  const int riders = int(live->roster().riders.size());
  ASSERT_GT(riders, 1);
  {
    // Removes the radio state left by SetUp's six seconds. The riders come from the roster, so all
    // are still listed without it.
    live->radio().presence().setValue(LiveRadioState::empty());
    LiveCommsPanel panel(*live);
    EXPECT_EQ(panel.chip(), nullptr) << "no chip before radio data is known";
    EXPECT_EQ(panel.panel()->shownTitle(), "TEAM RADIO");
    EXPECT_EQ(panel.routeText(), "Practice: calls stay on this device");
    ASSERT_EQ(panel.members().size(), riders);
    for (const auto& [name, color] : panel.members()) EXPECT_EQ(color, QorColors::textMuted()) << name.toStdString();
  }
  {
    setRadio(RadioState::onRadio);
    LiveCommsPanel panel(*live);
    ASSERT_NE(panel.chip(), nullptr);
    // One arg() call fills both %1 markers, so the chip must count every rider as on.
    EXPECT_EQ(panel.chip()->label(), QString("%1 of %1 on").arg(riders));
    EXPECT_EQ(panel.chip()->color(), QorColors::success());
    EXPECT_EQ(panel.silentText(), "");
  }
  {
    setRadio(RadioState::onRadio, RadioState::offRadio);
    LiveCommsPanel panel(*live);
    // One rider out of the room lowers the first number and turns the chip from success to
    // warning.
    EXPECT_EQ(panel.chip()->label(), QString("%1 of %2 on").arg(riders - 1).arg(riders));
    EXPECT_EQ(panel.chip()->color(), QorColors::warning());
  }
  {
    // Speaking, in the room, silent but in the room, out of it.
    LiveRadioState radio;
    radio.available = true;
    const QList<LiveRosterRider>& r = live->roster().riders;
    radio.members[r[0].rk] = {RadioState::onRadio, true};
    radio.members[r[1].rk] = {RadioState::deafened};
    live->radio().presence().setValue(radio);
    LiveCommsPanel panel(*live);
    // Members are listed by the part of their name before the first space.
    EXPECT_EQ(panel.members()[0].first, r[0].name.section(' ', 0, 0));
    EXPECT_EQ(panel.members()[0].second, QorColors::success());
    EXPECT_EQ(panel.members()[1].second, QorColors::textPrimary());
    EXPECT_EQ(panel.members()[2].second, QorColors::textMuted());
    EXPECT_EQ(panel.silentText(), "1 muted") << "deafened counts as silent";
    // The deafened rider is in the room and so counts twice: as on here and as muted in the silent
    // text.
    EXPECT_EQ(panel.chip()->label(), QString("2 of %1 on").arg(riders));
  }
}

TEST_F(LiveCommsPanelTest, TheRadioButtonsRunTheirCallbacks) {
  int joins = 0, ones = 0;
  LiveCommsPanel panel(*live, {[&] { ++joins; }, [&] { ++ones; }, false});
  // Sized and shown so that the buttons have a real geometry to measure and click.
  panel.resize(420, panel.sizeHint().height());
  panel.show();
  auto* join = panel.findChild<QPushButton*>("ds-live-join-radio");
  auto* one = panel.findChild<QPushButton*>("ds-live-one-to-one");
  ASSERT_TRUE(join && one);
  EXPECT_GE(join->height(), 44);
  EXPECT_GE(one->width(), 44);
  QTest::mouseClick(join, Qt::LeftButton);
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(ones, 0);
  QTest::mouseClick(one, Qt::LeftButton);
  EXPECT_EQ(ones, 1);

  // Without callbacks the buttons are still there but disabled.
  LiveCommsPanel bare(*live);
  EXPECT_FALSE(bare.findChild<QPushButton*>("ds-live-join-radio")->isEnabled());
  EXPECT_FALSE(bare.findChild<QPushButton*>("ds-live-one-to-one")->isEnabled());
  // The compact flag removes both buttons even though both callbacks are set.
  LiveCommsPanel compact(*live, {[] {}, [] {}, true});
  EXPECT_EQ(compact.findChild<QPushButton*>("ds-live-join-radio"), nullptr);
  EXPECT_EQ(compact.findChild<QPushButton*>("ds-live-one-to-one"), nullptr);
}

TEST_F(LiveCommsPanelTest, Renders) {
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    // The missing second callback puts an enabled and a disabled button into the same picture.
    LiveCommsPanel panel(*live, {[] {}, nullptr, false});
    for (const int width : {600, 900, 1400}) {
      // heightForWidth() is -1 when the height does not depend on the width; the size hint then
      // takes over.
      panel.resize(width, panel.heightForWidth(width) > 0 ? panel.heightForWidth(width) : panel.sizeHint().height());
      grabAsShownToPng(&panel, QStringLiteral("live_comms_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The loop ends on the light palette and this fixture's TearDown does not restore it.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
