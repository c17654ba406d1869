// The wide briefing room on a full-HD window: the bus scene's seat labels,
// the team's jerseys and the banner, as the manager's room draws them with
// the drawn bus and with the photo plates.
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_layouts.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "lib/backend/realtime_socket.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/briefing_room/room/rider_room_support.h"
#include "tests/app/features/view_window_fixture.h"

#include <algorithm>
#include <cmath>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class BriefingRoomWideSceneTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    BusPlates::resetForTesting();
    room = nullptr;
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void open(QSize size) {
    openWindow(size);
    room = place(new BriefingRoomScreen(RaceDayKind::stage, kStage4));
    ASSERT_TRUE(waitFor([&] { return !room->state().loading(); }));
    ASSERT_TRUE(waitFor([&] { return room->state().live() && room->state().live()->context().has_value(); }));
    settle();
  }
  BriefingRoomScreen* room = nullptr;
};

// The photo bus writes the first starters' names on the seats' plates; the
// lights panel floats over the canvas at the right. At every wide size the
// panel stands clear of every name plate, inside the window.
TEST_F(BriefingRoomWideSceneTest, TheLightsPanelNeverCoversANamePlate) {
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  BusPlates::resetForTesting();
  signInAs("manager@demo.qorvane.test");
  open(QSize(1920, 1080));
  ASSERT_TRUE(waitFor([&] { return room->state().desktopPlates().get() != nullptr; }));
  settle();
  for (const QSize size : {QSize(1920, 1080), QSize(1400, 900), QSize(1280, 800), QSize(2560, 1440)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    settle();
    auto* wide = room->findChild<BriefingRoomWide*>();
    ASSERT_NE(wide, nullptr);
    const QList<QRect> plates = wide->namePlateRects();
    ASSERT_FALSE(plates.isEmpty()) << "the starters' names are on the plates";
    QWidget* lights = shown(QStringLiteral("light-panel"));
    ASSERT_NE(lights, nullptr);
    const QRect panel(lights->mapTo(wide, QPoint(0, 0)), lights->size());
    for (const QRect& plate : plates)
      EXPECT_FALSE(panel.intersects(plate)) << "panel " << panel.x() << "," << panel.y() << " " << panel.width() << "x"
                                            << panel.height() << " over plate " << plate.x() << "," << plate.y()
                                            << " " << plate.width() << "x" << plate.height();
    EXPECT_TRUE(wide->rect().contains(panel));
  }
}

namespace {

double luminance(QRgb c) {
  const auto lin = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

}  // namespace

// The crest band over the photo bus's whiteboard carries the team's tag and
// name: at full HD its letters read light on dark, at least 4.5 to 1
// between the brightest letters and the band around them.
TEST_F(BriefingRoomWideSceneTest, TheCrestBandReadsLightOnDark) {
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  BusPlates::resetForTesting();
  signInAs("manager@demo.qorvane.test");
  open(QSize(1920, 1080));
  ASSERT_TRUE(waitFor([&] { return room->state().desktopPlates().get() != nullptr; }));
  settle();
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    settle();
    grabAsShown(QStringLiteral("bus-1920-photo-%1").arg(mode == QorThemeMode::dark ? "dark" : "light"));
    auto* wide = room->findChild<BriefingRoomWide*>();
    ASSERT_NE(wide, nullptr);
    const std::optional<QRect> crest = wide->crestRect();
    ASSERT_TRUE(crest.has_value());
    const QImage shot = window->grab().toImage();
    const QRect band(wide->mapTo(window.get(), crest->topLeft()), crest->size());
    QList<double> lums;
    for (int y = band.top() + 2; y < band.bottom() - 1; ++y)
      for (int x = band.left() + 2; x < band.right() - 1; ++x) lums << luminance(shot.pixel(x, y));
    ASSERT_GT(lums.size(), 100);
    std::sort(lums.begin(), lums.end());
    const double around = lums[lums.size() / 2];
    const double letters = lums[qsizetype(lums.size() * 0.99)];
    EXPECT_GE((letters + 0.05) / (around + 0.05), 4.5) << "letters " << letters << " on " << around;
  }
  setThemeMode(QorThemeMode::system);
}

// The drawn bus shows the team's kit in the lockers under their rail, with
// no hanger between rail and collar, at full HD in both palettes.
TEST_F(BriefingRoomWideSceneTest, TheDrawnLockersShowTheRailAndTheKitWithoutAHanger) {
  BusPlates::resetForTesting(std::make_shared<NoPlates>());
  signInAs("manager@demo.qorvane.test");
  open(QSize(1920, 1080));
  const int lockers = int(room->state().plateNames().size());
  ASSERT_EQ(lockers, 3);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    settle();
    grabAsShown(QStringLiteral("bus-1920-drawn-%1").arg(mode == QorThemeMode::dark ? "dark" : "light"));
    auto* wide = room->findChild<BriefingRoomWide*>();
    ASSERT_NE(wide, nullptr);
    const QImage shot = window->grab().toImage();
    const QRectF canvas = wide->canvas();
    const double k = canvas.width() / kBusCanvasWidth;
    const QPoint origin = wide->mapTo(window.get(), QPoint(0, 0));
    const auto at = [&](QPointF design) { return (canvas.topLeft() + design * k).toPoint() + origin; };
    for (int i = 0; i < lockers; ++i) {
      SCOPED_TRACE(i);
      const QLineF span = BusInteriorPainter::railToCollar(i, lockers);
      ASSERT_GT(span.length(), 2) << "the collar sits below the rail";
      // Between rail and collar the locker's dark cavity shows: no metal hanger.
      const double cavity = luminance(BusPalette::voidColor().rgb());
      const double metal = luminance(BusPalette::metal().rgb());
      for (double t = 0.35; t <= 0.65; t += 0.1) {
        const QPoint on = at(span.pointAt(t));
        const double lum = luminance(shot.pixel(on));
        EXPECT_LT(std::abs(lum - cavity), std::abs(lum - metal)) << "hanger at " << t << " (" << on.x() << "," << on.y() << ")";
      }
    }
  }
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor::test
