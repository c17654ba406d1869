// The live views as tools/run serves them: the demo league's accounts open
// the practice from the race tools through the app's own router, shell and
// features, the manager gets the cockpit and the rider his own view, where a
// call from the practice DS is answered with R.
#include "app/core/config/app_flags.h"
#include "app/core/feature/built_places.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/ds_live/car/team_car_frame.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/race_review/race_review_api.h"
#include "app/main/module_install.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QTest>

namespace qor::test {
namespace {

class DsLiveDemoLeagueTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    // The flags as the app reads them at start-up: the demo league switches the live views on.
    keptFlags = AppFlags::instance().flags().value();
    run(AppFlags::instance().refresh());
    openWindow({1400, 900});
  }
  void TearDown() override {
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    AppFlags::instance().flags().setValue(keptFlags);
    setAppRouterForTesting(nullptr);
    leaveDemoLeague();
    LiveRadioSounds::instance().resetForTesting();
    CarAmbience::instance().resetForTesting();
    installed.restore();
    ViewWindowTest::TearDown();
  }
  // Signs in and opens the race tools, then the practice tile `tile`.
  template <class Screen>
  Screen* openPractice(const char* email, const char* tile) {
    signInAs(email);
    useSignedInAppRouter(QStringLiteral("/race-tools"));
    layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
    EXPECT_TRUE(waitFor([&] { return shown(QString::fromLatin1(tile)) != nullptr; }));
    if (QWidget* target = shown(QString::fromLatin1(tile))) QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return visible<Screen>() != nullptr; }));
    settle();
    return visible<Screen>();
  }
  // The screen on show. The live screens have no meta-object of their own,
  // so they are told apart by their C++ type.
  template <class Screen>
  Screen* visible() const {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (auto* screen = dynamic_cast<Screen*>(w); screen && screen->isVisible()) return screen;
    return nullptr;
  }
  // From before installModule: what the install left behind goes in TearDown.
  InstalledModuleGuard installed;
  FlagMap keptFlags;
};

TEST_F(DsLiveDemoLeagueTest, TheManagerOpensThePracticeCockpitFromTheRaceTools) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(AppFlags::instance().isOn(AppFlag::dsLive));
  EXPECT_EQ(appRouter().currentLocation(), "/race-live/practice");
  ASSERT_TRUE(waitFor([&] { return shown("ds-live-cockpit") != nullptr; }));
  ASSERT_NE(screen->controller(), nullptr);
  EXPECT_EQ(screen->controller()->meRk(), std::nullopt) << "the director's side";
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->snapshot().isEmpty(); }));

  // A wide window shows the cockpit inside the team car once its pictures
  // have loaded; its sound goes on and off from the car's own button.
  // The cockpit fades in on the car's main screen after the cabin.
  ASSERT_TRUE(waitFor([&] {
    TeamCarFrame* frame = visible<TeamCarFrame>();
    QWidget* cockpit = shown("ds-live-cockpit");
    return frame && cockpit && frame->isAncestorOf(cockpit);
  })) << "the cockpit sits on the car's main screen";
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-car-sound") != nullptr; }));
  ASSERT_FALSE(CarAmbience::instance().enabled().value());
  QTest::mouseClick(shown<QAbstractButton>("ds-live-car-sound"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return CarAmbience::instance().playing(); }));
  EXPECT_TRUE(CarAmbience::instance().enabled().value());
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-car-sound") != nullptr; }));
  QTest::mouseClick(shown<QAbstractButton>("ds-live-car-sound"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return !CarAmbience::instance().playing(); }));
  EXPECT_FALSE(CarAmbience::instance().enabled().value());

  // Fullscreen leaves the car for the cockpit alone; the cockpit's car button brings it back.
  QTest::mouseClick(shown<QAbstractButton>("ds-live-fullscreen"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !visible<TeamCarFrame>() && shown("ds-live-cockpit"); }));
  QTest::mouseClick(shown<QAbstractButton>("ds-live-team-car"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() != nullptr; }));

  // The chosen car at every window class (the phone's own photograph below 600).
  const bool wasDark = QorColors::active().isDark();
  for (const int width : {600, 900, 1400}) {
    window->resize(width, width == 600 ? 1000 : 900);
    settle();
    ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() && shown("ds-live-cockpit"); })) << width;
    // Past the car's intro: the cabin, the screens and the buttons faded in.
    for (int i = 0; i < 60; ++i) {
      clock.advance(std::chrono::milliseconds(50));
      pumpEvents();
    }
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      settle();
      grabAsShownToPng(window.get(),
                       QStringLiteral("team_car_practice_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"),
                       [this] { settle(); });
    }
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

TEST_F(DsLiveDemoLeagueTest, TheRiderOpensHisPracticeViewAndAnswersTheDsWithR) {
  // Still frames: the race runs on the ticker all the same, and the view
  // paints less while the clock moves to the practice DS's first call.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  window->resize(600, 900);
  auto* screen = openPractice<DsLivePracticeScreen>("rider@demo.qorvane.test", "race-tools-hud");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(appRouter().currentLocation(), "/race-live/practice/rider");
  ASSERT_NE(screen->controller(), nullptr);
  LiveRaceController& live = *screen->controller();
  ASSERT_TRUE(waitFor([&] { return live.openCallForMe().has_value(); })) << "the practice DS calls the viewer";
  ASSERT_TRUE(waitFor([&] { return shown("hud-takeover") != nullptr; }));
  QTest::keyClick(screen->content(), Qt::Key_R);
  ASSERT_TRUE(waitFor([&] { return !live.openCallForMe(); }));
  ASSERT_TRUE(live.lastCallFor(live.me()->rider.rk));
  EXPECT_EQ(live.lastCallFor(live.me()->rider.rk)->answer, RaceCallAnswer::roger);
}

}  // namespace
}  // namespace qor::test
