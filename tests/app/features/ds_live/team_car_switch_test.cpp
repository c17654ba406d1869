// The choice between the cockpit alone and the cockpit in the team car:
// the default by width, the saved choice, the view's shape without its
// plates, assets that fail to load, and the toggles of the cockpit and the
// car, over the practice race on virtual time.
#include "app/features/ds_live/car/team_car_switch.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/car/team_car_frame.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "lib/base/error.h"
#include "lib/base/prefs.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/scaled_lens.h"
#include "tests/app/features/ds_live/car_test_plates.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QKeyEvent>
#include <QTest>

namespace qor::test {
namespace {

TeamCarScene desktopOnly() {
  auto road = std::make_shared<CarRoad>();
  road->manifest.fps = 12;
  TeamCarScene scene;
  scene.desktop = std::make_shared<CarPlates>(testPlates(QSizeF(1600, 900)));
  scene.road = road;
  return scene;
}

QCoro::Task<std::optional<TeamCarScene>> loaded() {
  co_return desktopOnly();
}

QCoro::Task<std::optional<TeamCarScene>> failing() {
  throw Error(QStringLiteral("Exception"), QStringLiteral("no plates"));
  co_return std::nullopt;
}

class TeamCarSwitchTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPrefsForTesting(&store);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    CarAmbience::instance().resetForTesting();
    TeamCarSwitch::setSceneLoaderForTesting(loaded);
    live = LiveRaceController::practiceDs();
  }
  void TearDown() override {
    closeWindow();
    view = nullptr;
    settle();
    live.reset();
    TeamCarSwitch::setSceneLoaderForTesting({});
    CarAmbience::instance().resetForTesting();
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    setPrefsForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  void open(QSize size) {
    openWindow(size);
    view = place(new TeamCarSwitch(*live, [this] { ++closes; }));
    settle();
  }
  void resize(QSize size) {
    window->resize(size);
    settle();
  }
  bool inCar() const { return view->frame() && view->frame()->isVisible(); }

  MemoryPrefs store;
  std::unique_ptr<LiveRaceController> live;
  TeamCarSwitch* view = nullptr;
  int closes = 0;
};

// Until a choice is saved the width decides; after a toggle the saved
// choice wins at every width, and it is what the next screen starts with.
TEST_F(TeamCarSwitchTest, TheWidthDecidesUntilAChoiceIsSaved) {
  const struct {
    int width;
    bool car;
  } byWidth[] = {{1399, false}, {1400, true}, {1920, true}, {900, false}};
  open({1399, 900});
  for (const auto& c : byWidth) {
    resize({c.width, 900});
    EXPECT_EQ(inCar(), c.car) << c.width;
    EXPECT_TRUE(view->cockpit()->isVisible()) << c.width;
  }
  resize({1400, 900});
  ASSERT_TRUE(inCar());
  DsLiveCockpit* cockpit = view->cockpit();
  QTest::mouseClick(shown("ds-live-fullscreen"), Qt::LeftButton);
  settle();
  EXPECT_FALSE(inCar());
  EXPECT_EQ(qor::prefs().getBool(CarViewSwitch::preferenceKey()), std::optional<bool>(false));
  EXPECT_EQ(view->cockpit(), cockpit) << "the same cockpit, back on its own";
  EXPECT_EQ(cockpit->parentWidget(), view);
  for (const int width : {1400, 2000, 1399}) {
    resize({width, 900});
    EXPECT_FALSE(inCar()) << width;
  }

  // The cockpit's Z key brings the car back at any width.
  QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
  EXPECT_TRUE(cockpit->key(z));
  settle();
  EXPECT_TRUE(inCar());
  EXPECT_EQ(qor::prefs().getBool(CarViewSwitch::preferenceKey()), std::optional<bool>(true));
  ASSERT_NE(view->frame(), nullptr);
  EXPECT_EQ(cockpit->parentWidget(), view->frame()->cockpitLens()) << "the cockpit sits on the car's screen";

  // Z on the car's own buttons too.
  QWidget* sound = shown("ds-live-car-sound");
  ASSERT_NE(sound, nullptr);
  QTest::keyClick(sound, Qt::Key_Z);
  settle();
  EXPECT_FALSE(inCar());
  QTest::keyClick(cockpit, Qt::Key_Z);
  settle();
  EXPECT_TRUE(inCar());

  closeWindow();
  view = nullptr;
  open({1000, 700});
  EXPECT_TRUE(inCar()) << "the saved choice wins on the next screen";
}

// A portrait view needs the phone plates: without them the cockpit shows
// alone though the car is chosen, and the car comes back in landscape.
TEST_F(TeamCarSwitchTest, APortraitViewWithoutPhonePlatesShowsTheCockpitAlone) {
  qor::prefs().setBool(CarViewSwitch::preferenceKey(), true);
  open({700, 1000});
  EXPECT_TRUE(view->scene());
  EXPECT_FALSE(inCar());
  EXPECT_TRUE(view->cockpit()->isVisible());
  resize({1000, 700});
  EXPECT_TRUE(inCar());
  resize({700, 1000});
  EXPECT_FALSE(inCar());
  EXPECT_TRUE(view->cockpit()->isVisible());
  EXPECT_EQ(view->cockpit()->geometry(), view->rect());
}

// Assets that cannot load leave the cockpit alone, and its team car button
// still flips and saves the choice.
TEST_F(TeamCarSwitchTest, WithoutAssetsTheCockpitStaysAlone) {
  TeamCarSwitch::setSceneLoaderForTesting(failing);
  open({1600, 900});
  EXPECT_FALSE(view->scene());
  EXPECT_FALSE(inCar());
  EXPECT_TRUE(view->cockpit()->isVisible());
  click("ds-live-team-car");
  settle();
  EXPECT_FALSE(inCar());
  EXPECT_EQ(qor::prefs().getBool(CarViewSwitch::preferenceKey()), std::optional<bool>(false));
  click("ds-live-close");
  EXPECT_EQ(closes, 1);
}

// The car sound switch comes from the preferences; the car shrinking to a
// tiny window does not fall over.
TEST_F(TeamCarSwitchTest, LoadsTheSoundSwitchAndSurvivesATinyWindow) {
  qor::prefs().setBool(CarAmbience::preferenceKey(), true);
  qor::prefs().setBool(CarViewSwitch::preferenceKey(), true);
  open({1400, 900});
  EXPECT_TRUE(CarAmbience::instance().enabled().value());
  EXPECT_TRUE(CarAmbience::instance().playing());
  for (const QSize tiny : {QSize(40, 20), QSize(1, 1)}) {
    resize(tiny);
    view->resize(tiny);
    settle();
  }
  resize({1400, 900});
  EXPECT_TRUE(inCar());
  closeWindow();
  view = nullptr;
  settle();
  EXPECT_FALSE(CarAmbience::instance().playing()) << "the car's sounds end with it";
}

}  // namespace
}  // namespace qor::test
