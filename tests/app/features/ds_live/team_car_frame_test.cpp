// The team car around the live cockpit over the practice race, on virtual
// time: the mouse parallax, the cabin and road caches, a road without a
// film, the still car under reduced motion, the pace behind other windows,
// the sound on disposal, the buttons, a tiny window, and the car as it
// looks with the shipped assets in both palettes.
#include "app/features/ds_live/car/team_car_frame.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/ds_live/car/car_instruments.h"
#include "app/features/ds_live/car/car_painters.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "lib/base/prefs.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/scaled_lens.h"
#include "tests/app/features/ds_live/car_test_plates.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Loops what it is told to, at once.
class LoopingPlayer : public CarAmbiencePlayer {
 public:
  QSet<QString> looping;
  QCoro::Task<> start(QString asset, double) override {
    looping.insert(asset);
    co_return;
  }
  QCoro::Task<> stop(QString asset) override {
    looping.remove(asset);
    co_return;
  }
};

// A film of one frame in one colour, decoded at once.
class OneColourFilm : public RoadFrameDecoder {
 public:
  explicit OneColourFilm(QColor colour) : colour_(colour) {}
  int frameCount() const override { return 1; }
  QCoro::Task<QImage> nextFrame() override {
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour_);
    co_return image;
  }

 private:
  QColor colour_;
};

QCoro::Task<std::shared_ptr<RoadFrameDecoder>> openOneColour(QByteArray bytes) {
  co_return std::make_shared<OneColourFilm>(bytes == "night" ? QColor(10, 10, 40) : QColor(120, 160, 90));
}

// Plates of the test's shape with every optional quad, and a road with
// films for day and night (or none).
TeamCarScene testScene(bool films = true) {
  auto plates = std::make_shared<CarPlates>(testPlates(QSizeF(1600, 900)));
  plates->manifest.quads.insert(
      "phone", CarQuad{QPointF(0.82, 0.5), QPointF(0.95, 0.5), QPointF(0.95, 0.8), QPointF(0.82, 0.8)});
  plates->manifest.quads.insert(
      "cluster", CarQuad{QPointF(0.03, 0.55), QPointF(0.17, 0.55), QPointF(0.17, 0.62), QPointF(0.03, 0.62)});
  plates->manifest.quads.insert(
      "radio", CarQuad{QPointF(0.4, 0.85), QPointF(0.6, 0.85), QPointF(0.6, 0.95), QPointF(0.4, 0.95)});
  auto road = std::make_shared<CarRoad>();
  road->manifest.size = QSizeF(8, 4);
  road->manifest.tanHalf = QPointF(0.6, 0.35);
  road->manifest.fps = 12;
  if (films) {
    road->manifest.loops = {{"day", "day.webp"}, {"night", "night.webp"}};
    road->loops = {{"day.webp", "day"}, {"night.webp", "night"}};
  }
  road->manifest.skies = {{"flat_day", "sky.png"}};
  road->skies = {{"sky.png", flat(QColor(140, 180, 230))}};
  TeamCarScene scene;
  scene.desktop = plates;
  scene.road = road;
  return scene;
}

class TeamCarFrameTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPrefsForTesting(&store);
    motion(false);
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    CarAmbience::instance().resetForTesting();
    CarAmbience::instance().setPlayer(player);
    live = LiveRaceController::practiceDs();
  }
  void TearDown() override {
    closeWindow();
    frame = nullptr;
    settle();
    live.reset();
    CarAmbience::instance().resetForTesting();
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    QorColors::activate(QorPalette::dark());
    setPrefsForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  static void motion(bool on) { setPlatformReduceMotionForTesting(std::optional<bool>(!on)); }
  void open(QSize size, TeamCarScene scene = testScene(), TeamCarTime time = TeamCarTime::day) {
    openWindow(size);
    auto* cockpit = new DsLiveCockpit(*live, {}, {});
    frame = place(new TeamCarFrame(
        std::move(scene), *live, cockpit, QColor(0x4F, 0x8C, 0xFF), Qt::white, "Team Qor", time,
        [this] { ++fullscreens; }, nullptr, openOneColour));
    settle();
  }
  void runFor(milliseconds span, milliseconds step = milliseconds(16)) {
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      pumpEvents();
    }
    settle();
  }
  QImage paintedCar() const {
    QImage image(frame->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    frame->paintCar(p);
    return image;
  }

  MemoryPrefs store;
  std::shared_ptr<LoopingPlayer> player = std::make_shared<LoopingPlayer>();
  std::unique_ptr<LiveRaceController> live;
  TeamCarFrame* frame = nullptr;
  int fullscreens = 0;
};

TEST(TeamCarHoverTarget, TheViewLeansAwayFromTheMouse) {
  const struct {
    QPointF at;
    QPointF target;
  } cases[] = {
      {{0, 0}, {12, 6}}, {{500, 300}, {0, 0}}, {{1000, 600}, {-12, -6}}, {{750, 0}, {-6, 6}}, {{0, 600}, {12, -6}}};
  for (const auto& c : cases) {
    const QPointF t = TeamCarFrame::hoverTargetFor(c.at, {1000, 600});
    EXPECT_NEAR(t.x(), c.target.x(), 1e-9) << c.at.x() << "," << c.at.y();
    EXPECT_NEAR(t.y(), c.target.y(), 1e-9) << c.at.x() << "," << c.at.y();
  }
  EXPECT_EQ(TeamCarFrame::hoverTargetFor({5, 5}, {0, 0}), QPointF()) << "an empty view leans nowhere";
}

// Only a mouse leans the view, and only while motion runs; the parallax
// follows the target on the ticker and goes back when the pointer leaves.
TEST_F(TeamCarFrameTest, OnlyAMouseMovesTheParallaxAndOnlyWithMotion) {
  motion(true);
  open({1400, 900});
  frame->hover({0, 0}, QInputDevice::DeviceType::TouchScreen);
  frame->hover({0, 0}, QInputDevice::DeviceType::Stylus);
  EXPECT_EQ(frame->live().hoverTarget(), QPointF());

  // A touch over the cockpit reaches the frame as a synthesised mouse move.
  QWidget* cockpit = frame->cockpit();
  const QPointF local(2, 2);
  QMouseEvent touch(QEvent::MouseMove, local, local, cockpit->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
  QApplication::sendEvent(cockpit, &touch);
  EXPECT_EQ(frame->live().hoverTarget(), QPointF());

  // A real mouse over the cockpit counts in frame coordinates.
  const QPointF topLeftOfFrame = cockpit->mapFrom(frame, QPointF(0, 0));
  QMouseEvent mouse(QEvent::MouseMove, topLeftOfFrame, cockpit->mapToGlobal(topLeftOfFrame), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  QApplication::sendEvent(cockpit, &mouse);
  EXPECT_NEAR(frame->live().hoverTarget().x(), 12, 0.05);
  EXPECT_NEAR(frame->live().hoverTarget().y(), 6 - 2 * 6.0 * frame->live().bounce() / 900, 0.2);
  runFor(milliseconds(2000));
  EXPECT_NEAR(frame->live().parallax().x(), 12, 0.1) << "the parallax eased to its target";

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(frame, &leave);
  EXPECT_EQ(frame->live().hoverTarget(), QPointF());

  motion(false);
  QEvent palette(QEvent::PaletteChange);
  QApplication::sendEvent(frame, &palette);
  frame->hover({0, 0});
  EXPECT_EQ(frame->live().hoverTarget(), QPointF()) << "no parallax without motion";
}

// Another layout pass with the same layout, time and colours keeps the
// cabin; a new time of day composes a new one and disposes the old loop.
TEST_F(TeamCarFrameTest, TheCabinAndTheLoopAreMadeOncePerTimeOfDay) {
  open({1400, 900});
  const qint64 dayCabin = frame->cabinFor(*frame->scene().desktop).cacheKey();
  const std::shared_ptr<StreamingRoadLoop> dayLoop = frame->loop();
  ASSERT_TRUE(dayLoop);
  window->resize(1500, 900);
  settle();
  EXPECT_GT(frame->layouts(), 1);
  EXPECT_EQ(frame->cabinFor(*frame->scene().desktop).cacheKey(), dayCabin);
  EXPECT_EQ(frame->loop(), dayLoop);
  EXPECT_EQ(frame->cabinKey()->time, TeamCarTime::day);

  frame->setTime(TeamCarTime::night);
  settle();
  EXPECT_EQ(frame->cabinKey()->time, TeamCarTime::night);
  EXPECT_NE(frame->cabinFor(*frame->scene().desktop).cacheKey(), dayCabin);
  EXPECT_TRUE(dayLoop->isDisposed());
  ASSERT_TRUE(frame->loop());
  EXPECT_NE(frame->loop(), dayLoop);
  EXPECT_FALSE(frame->loop()->isDisposed());

  // Disposing the frame disposes the loop in use.
  const std::shared_ptr<StreamingRoadLoop> nightLoop = frame->loop();
  closeWindow();
  frame = nullptr;
  EXPECT_TRUE(nightLoop->isDisposed());
}

// Without a film for the time, "dusk" or "day", the road shows only its sky.
TEST_F(TeamCarFrameTest, ARoadWithoutAFilmShowsTheSkyAndTheFrameStillWorks) {
  motion(true);
  open({1400, 900}, testScene(false));
  EXPECT_FALSE(frame->loop());
  runFor(milliseconds(3000));
  EXPECT_TRUE(frame->live().introDone());
  EXPECT_FALSE(paintedCar().isNull());
  EXPECT_GT(frame->carPaints(), 10) << "the car still repaints on its ticker";
}

// Under reduced motion the car stands: faded in from the first frame, no
// ticker, no sweep drawn whatever the sweep's value.
TEST_F(TeamCarFrameTest, WithoutMotionTheCarStandsFadedInAndNeverSweeps) {
  open({1400, 900});
  EXPECT_FALSE(frame->ticking());
  EXPECT_EQ(frame->fadeAt(0), 1);
  EXPECT_EQ(frame->live().screenFade(), 1);
  EXPECT_EQ(frame->live().buttonFade(), 1);
  runFor(milliseconds(1000));
  EXPECT_EQ(frame->live().elapsed(), 0) << "no ticker";
  EXPECT_NE(shown("ds-live-car-sound"), nullptr);
  EXPECT_EQ(shown("ds-live-car-sound")->graphicsEffect(), nullptr);

  frame->advance(0.5);
  ASSERT_TRUE(frame->live().shadowSweep());
  const QImage early = paintedCar();
  frame->advance(3.0);
  ASSERT_TRUE(frame->live().shadowSweep());
  EXPECT_NE(*frame->live().shadowSweep(), 0.5 / 6);
  EXPECT_EQ(paintedCar(), early) << "the sweep moved but nothing shows it";
}

// The cabin is drawn from copies at the view's resolution: the car looks
// as the painters draw it from the photograph's own images.
TEST_F(TeamCarFrameTest, TheCabinAtTheViewsResolutionLooksLikeThePhotographs) {
  // A brake pass lit in its top half only, so that a misplaced pass shows.
  TeamCarScene scene = testScene(false);
  auto plates = std::make_shared<CarPlates>(*scene.desktop);
  QImage brake = flat(Qt::black);
  for (int x = 0; x < 8; ++x) brake.setPixelColor(x, 1, QColor(200, 40, 0));
  plates->images.insert("brake.png", brake);
  scene.desktop = plates;
  open({1700, 1000}, scene, TeamCarTime::night);
  frame->advance(0.7);  // the brake lamp on
  const QImage painted = paintedCar();
  QImage direct(frame->size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&direct);
    p.fillRect(direct.rect(), Qt::black);
    const std::shared_ptr<const CarPlates>& plates = frame->scene().desktop;
    OutsidePainter{frame->font(),
                   plates,
                   frame->scene().road,
                   frame->fit(),
                   std::nullopt,
                   frame->scene().road->sky(frame->terrain(), TeamCarTime::night),
                   frame->live().sway(),
                   frame->live().parallax(),
                   frame->live().banner(),
                   TeamCarTime::night,
                   "Team Qor"}
        .paint(p, QSizeF(direct.size()));
    CabinPainter{plates,
                 frame->cabinFor(*plates),
                 frame->fit(),
                 frame->mainRect(),
                 frame->phoneRect(),
                 1,
                 frame->live().greenLamp(),
                 frame->live().redLamp(),
                 frame->live().brakeGlow(),
                 frame->live().alertFlash(),
                 std::nullopt}
        .paint(p, QSizeF(direct.size()));
  }
  ASSERT_GT(frame->live().brakeGlow(), 0.3);
  int far = 0;
  for (int y = 20; y < direct.height() - 20; y += 7)
    for (int x = 20; x < direct.width() - 20; x += 7)
      if (!near(painted.pixelColor(x, y), direct.pixelColor(x, y), 6)) ++far;
  EXPECT_EQ(far, 0);
}

// With motion: the intro rebuilds until 2.7 s, then only the car repaints.
// The road keeps moving for as long as the car is shown, however long its
// frames take: the view outside is painted again as the road moves on.
TEST_F(TeamCarFrameTest, TheMovingRoadNeverStandsStill) {
  motion(true);
  open({960, 540});
  runFor(milliseconds(3000));
  ASSERT_FALSE(frame->roadRect().isEmpty()) << "the road moves through its glass";
  // Well past thirty frames in a row, the road still moves on.
  for (int round = 0; round < 2; ++round) {
    const int before = frame->outsidePaints();
    const QImage first = paintedCar();
    runFor(milliseconds(600));
    const QImage later = paintedCar();
    EXPECT_GT(frame->outsidePaints(), before + 30) << "the view outside moved on with every frame";
    EXPECT_NE(first, later);
    EXPECT_FALSE(frame->roadRect().isEmpty());
  }
}

// The moving road is laid onto the view's pixels once per size and film
// frame: painting again, or a tick that only sways the road, prepares
// nothing; a new size prepares the glass and the frames again. However
// long the film runs, no more than a few prepared frames are kept.
TEST_F(TeamCarFrameTest, TheRoadIsPreparedOncePerSizeAndFilmFrame) {
  motion(true);
  open({960, 540}, testScene(), TeamCarTime::night);
  runFor(milliseconds(3000));
  ASSERT_TRUE(frame->live().introDone());
  paintedCar();
  const RoadThroughGlass& glass = frame->glass();
  ASSERT_FALSE(frame->roadRect().isEmpty());
  const int glasses = glass.glassesMade();
  const int prepared = glass.framesPrepared();
  EXPECT_GT(prepared, 0);

  // No events between: the decoder hands over no new film frame.
  paintedCar();
  frame->advance(frame->live().elapsed() + 0.004);
  paintedCar();
  EXPECT_EQ(glass.framesPrepared(), prepared) << "the same film frame at the same size is prepared once";
  EXPECT_EQ(glass.glassesMade(), glasses);

  runFor(milliseconds(2000));
  EXPECT_GT(glass.framesPrepared(), prepared + 10) << "each newly decoded film frame once";
  EXPECT_LE(glass.framesKept(), RoadThroughGlass::kKeptFrames);
  EXPECT_EQ(glass.glassesMade(), glasses);

  const int before = glass.framesPrepared();
  window->resize(1100, 620);
  settle();
  paintedCar();
  EXPECT_EQ(glass.glassesMade(), glasses + 1) << "a new size makes the glass again";
  EXPECT_GT(glass.framesPrepared(), before) << "and lays the film onto it again";
  EXPECT_LE(glass.framesKept(), RoadThroughGlass::kKeptFrames);
}

// After the intro a tick repaints only what changed: the road's rectangle,
// the lamps where they light the cabin (here a corner of the plate, away
// from the glass), and in daylight the shadow's band as it crosses.
TEST_F(TeamCarFrameTest, ATickRepaintsOnlyTheRoadAndWhatMovesOverTheCabin) {
  // Records the regions the painted car is asked to paint.
  struct Paints : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
      return false;
    }
  };
  const struct {
    TeamCarTime time;
    bool beyondRoad;
  } cases[] = {{TeamCarTime::night, false}, {TeamCarTime::day, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.time));
    motion(true);
    TeamCarScene scene = testScene();
    auto plates = std::make_shared<CarPlates>(*scene.desktop);
    QImage corner = flat(Qt::black);
    corner.setPixelColor(7, 3, QColor(200, 90, 40));
    for (const char* lamp : {"ptt.png", "brake.png", "screen.png"}) plates->images.insert(lamp, corner);
    scene.desktop = plates;
    open({1400, 900}, scene, c.time);
    runFor(milliseconds(3000));  // the intro is over
    const QRect lamps(frame->fit().map(QPointF(5.9 / 8, 1.9 / 4), plates->manifest.size).toPoint(),
                      frame->car()->rect().bottomRight());
    ASSERT_TRUE(frame->live().introDone());
    const QRect road = frame->roadRect();
    const QRect whole = frame->car()->rect();
    ASSERT_FALSE(road.isEmpty());
    EXPECT_LT(qint64(road.width()) * road.height(), qint64(whole.width()) * whole.height() / 2);
    // The widgets over the car (the cockpit, the instruments, the buttons)
    // repaint what lies under them when they change themselves.
    QRegion overlays;
    for (QObject* o : frame->car()->parentWidget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w == frame->car() || !w->isVisible()) continue;
      if (auto* mapped = dynamic_cast<QuadMapped*>(w))
        overlays += boundsOf({mapped->quad().begin(), mapped->quad().end()}).toAlignedRect().adjusted(-2, -2, 2, 2);
      else
        overlays += w->geometry();
    }

    Paints paints;
    frame->car()->installEventFilter(&paints);
    runFor(milliseconds(1500));
    frame->car()->removeEventFilter(&paints);
    ASSERT_GE(paints.regions.size(), 20u);
    bool beyond = false;
    for (const QRegion& r : paints.regions) {
      EXPECT_NE(r, QRegion(whole));
      const QRegion own = r - overlays - lamps;
      if (!(own - road).isEmpty()) beyond = true;
      if (!c.beyondRoad) {
        std::string off;
        for (const QRect& o : (own - road))
          off += " " + std::to_string(o.x()) + "," + std::to_string(o.y()) + " " + std::to_string(o.width()) + "x" +
                 std::to_string(o.height());
        EXPECT_TRUE(off.empty()) << "only the road's rectangle, not" << off;
      }
    }
    EXPECT_EQ(beyond, c.beyondRoad);
    closeWindow();
    frame = nullptr;
  }
}

// The road laid through the prepared glass looks as the painters draw the
// layer and the cabin over it, sway and cross-fade included (the film's
// own edges, resampled twice on the prepared path, are left out).
TEST_F(TeamCarFrameTest, TheRoadThroughTheGlassLooksAsThePaintersDrawIt) {
  motion(true);
  open({1500, 900}, testScene(), TeamCarTime::dusk);
  runFor(milliseconds(3100));
  frame->hover({100, 100});
  runFor(milliseconds(400));
  ASSERT_NE(frame->live().sway(), CarSway{});
  const QImage painted = paintedCar();
  ASSERT_FALSE(frame->roadRect().isEmpty());
  QImage direct(frame->size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&direct);
    p.fillRect(direct.rect(), Qt::black);
    const std::shared_ptr<const CarPlates>& plates = frame->scene().desktop;
    OutsidePainter{frame->font(),
                   plates,
                   frame->scene().road,
                   frame->fit(),
                   frame->loop()->frameAt(frame->live().roadTime()),
                   frame->scene().road->sky(frame->terrain(), TeamCarTime::dusk),
                   frame->live().sway(),
                   frame->live().parallax(),
                   frame->live().banner(),
                   TeamCarTime::dusk,
                   "Team Qor"}
        .paint(p, QSizeF(direct.size()));
    CabinPainter{plates,
                 frame->cabinFor(*plates),
                 frame->fit(),
                 frame->mainRect(),
                 frame->phoneRect(),
                 1,
                 frame->live().greenLamp(),
                 frame->live().redLamp(),
                 frame->live().brakeGlow(),
                 frame->live().alertFlash(),
                 std::nullopt}
        .paint(p, QSizeF(direct.size()));
  }
  const auto edge = [&](int x, int y) {
    return !near(direct.pixelColor(x, y - 3), direct.pixelColor(x, y + 3), 8) ||
           !near(direct.pixelColor(x - 3, y), direct.pixelColor(x + 3, y), 8);
  };
  int far = 0;
  int compared = 0;
  for (int y = 20; y < direct.height() - 20; y += 5)
    for (int x = 20; x < direct.width() - 20; x += 5) {
      if (edge(x, y)) continue;
      ++compared;
      if (!near(painted.pixelColor(x, y), direct.pixelColor(x, y), 6)) ++far;
    }
  EXPECT_GT(compared, 10000);
  EXPECT_EQ(far, 0);
}

TEST_F(TeamCarFrameTest, TheIntroFadesInAndThenOnlyTheCarRepaints) {
  motion(true);
  open({1400, 900});
  EXPECT_TRUE(frame->ticking());
  EXPECT_LT(frame->fadeAt(0.2), 0.01);
  EXPECT_NEAR(frame->fadeAt(0.8), 0.5, 1e-9);
  EXPECT_EQ(frame->fadeAt(1.3), 1);
  EXPECT_EQ(shown("ds-live-car-sound"), nullptr) << "the buttons fade in last";
  runFor(milliseconds(3000));
  EXPECT_TRUE(frame->live().introDone());
  ASSERT_NE(shown("ds-live-car-sound"), nullptr);
  EXPECT_EQ(shown("ds-live-car-sound")->graphicsEffect(), nullptr);
  // The cockpit is drawn as it is, or through its lens only for a screen smaller than its layout.
  EXPECT_EQ(frame->cockpitLens()->isTransformed(), frame->cockpit()->size() != frame->cockpitLens()->size());
  EXPECT_EQ(frame->cockpitLens()->growth(), 1.0);
  EXPECT_EQ(frame->cockpitLens()->opacity(), 1.0);
  const int layouts = frame->layouts();
  const int paints = frame->carPaints();
  runFor(milliseconds(1000));
  EXPECT_EQ(frame->layouts(), layouts) << "no rebuild after the intro";
  EXPECT_GT(frame->carPaints(), paints + 20);
}

// The app's lifecycle decides the car sound only: behind another window or
// hidden, the car moves on every frame as in front.
TEST_F(TeamCarFrameTest, TheCarMovesOnEveryFrameWhateverTheAppsLifecycle) {
  motion(true);
  open({1400, 900});
  runFor(milliseconds(1000));
  for (const AppLifecycleState state :
       {AppLifecycleState::inactive, AppLifecycleState::hidden, AppLifecycleState::resumed}) {
    SCOPED_TRACE(int(state));
    AppLifecycle::instance().setStateForTesting(state);
    EXPECT_TRUE(frame->ticking());
    EXPECT_EQ(frame->resumed(), state == AppLifecycleState::resumed);
    const int paints = frame->carPaints();
    const double before = frame->live().elapsed();
    runFor(milliseconds(500));
    EXPECT_NEAR(frame->live().elapsed(), before + 0.5, 0.1);
    EXPECT_GE(frame->carPaints() - paints, 25) << "every frame";
  }
}

// The sounds follow the switch and the foreground, and stop with the frame
// even though the switch stays on.
TEST_F(TeamCarFrameTest, TheSoundFollowsItsButtonAndStopsWithTheFrame) {
  open({1400, 900});
  auto* sound = shown<CarButton>("ds-live-car-sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(toolTipShownText(sound->toolTip()), "Car sound off");
  EXPECT_EQ(sound->text(), "Car sound");
  EXPECT_EQ(toolTipShownText(shown("ds-live-fullscreen")->toolTip()), "Fullscreen (Z)");
  EXPECT_EQ(shown<CarButton>("ds-live-fullscreen")->text(), "Fullscreen · Z");
  EXPECT_LT(sound->geometry().right(), shown("ds-live-fullscreen")->x());
  EXPECT_EQ(shown("ds-live-fullscreen")->geometry().right(), 1400 - 16 - 1);
  EXPECT_EQ(shown("ds-live-fullscreen")->y(), 12);

  QTest::mouseClick(sound, Qt::LeftButton);
  settle();
  EXPECT_TRUE(CarAmbience::instance().enabled().value());
  EXPECT_EQ(qor::prefs().getBool(CarAmbience::preferenceKey()), std::optional<bool>(true));
  EXPECT_EQ(player->looping.size(), 2);
  EXPECT_EQ(toolTipShownText(shown("ds-live-car-sound")->toolTip()), "Car sound on (engine, convoy radio)");

  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  settle();
  EXPECT_TRUE(player->looping.isEmpty()) << "nothing plays in the background";
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  settle();
  EXPECT_EQ(player->looping.size(), 2);

  QTest::mouseClick(shown("ds-live-fullscreen"), Qt::LeftButton);
  EXPECT_EQ(fullscreens, 1);

  closeWindow();
  frame = nullptr;
  settle();
  EXPECT_TRUE(player->looping.isEmpty());
  EXPECT_TRUE(CarAmbience::instance().enabled().value()) << "the switch stays on";
}

// The phone photograph: no button labels; a window too small for the main
// screen skips the cockpit and the rest still lays out and paints.
TEST_F(TeamCarFrameTest, APhoneShapeDropsTheLabelsAndATinyWindowSkipsTheCockpit) {
  open({500, 900});
  EXPECT_EQ(frame->layoutKind(), TeamCarLayout::phone);
  EXPECT_EQ(shown<CarButton>("ds-live-car-sound")->text(), "");
  EXPECT_EQ(shown<CarButton>("ds-live-fullscreen")->text(), "");
  // The narrow window shows the middle of the photograph: the instruments
  // at its sides lie outside and are not shown.
  EXPECT_EQ(shown("ds-live-car-cluster"), nullptr);
  EXPECT_EQ(shown("ds-live-car-phone"), nullptr);
  EXPECT_NE(shown("ds-live-car-radio"), nullptr);

  for (const QSize tiny : {QSize(12, 12), QSize(1, 1), QSize(0, 0)}) {
    window->resize(tiny);
    frame->resize(tiny);
    settle();
    EXPECT_FALSE(frame->cockpit()->isVisible()) << tiny.width();
    paintedCar();
  }
  window->resize(1400, 900);
  settle();
  EXPECT_TRUE(frame->cockpit()->isVisible());
  EXPECT_EQ(frame->cockpitLens()->geometry(), frame->cockpitRect().toAlignedRect());
  EXPECT_EQ(frame->cockpit()->geometry(),
            QRect(QPoint(0, 0), TeamCarFrame::cockpitLayoutSize(TeamCarLayout::desktop, frame->cockpitLens()->size())))
      << "on the desktop the cockpit is laid out at its screen's shape, at least 1280 by 660";
}

TEST(TeamCarCockpitLayout, APhoneScreenIsLaidOutAtLeast360WideADesktopOneAtLeast1280By660) {
  const struct {
    TeamCarLayout layout;
    QSize screen;
    QSize laidOut;
  } cases[] = {
      {TeamCarLayout::phone, {300, 500}, {360, 600}},   {TeamCarLayout::phone, {240, 300}, {360, 450}},
      {TeamCarLayout::phone, {360, 500}, {360, 500}},   {TeamCarLayout::phone, {420, 500}, {420, 500}},
      {TeamCarLayout::phone, {0, 0}, {0, 0}},
      // A desktop's at least 1280 by 660, whichever asks more.
      {TeamCarLayout::desktop, {300, 500}, {1280, 2133}},
      {TeamCarLayout::desktop, {1013, 572}, {1280, 723}},
      {TeamCarLayout::desktop, {1300, 500}, {1716, 660}},
      {TeamCarLayout::desktop, {1280, 660}, {1280, 660}},
      {TeamCarLayout::desktop, {1400, 800}, {1400, 800}},
      {TeamCarLayout::desktop, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TeamCarFrame::cockpitLayoutSize(c.layout, c.screen), c.laidOut)
        << int(c.layout) << " " << c.screen.width() << "x" << c.screen.height();
}

// A phone's screen narrower than 360 shows the cockpit laid out 360 wide and
// painted scaled down to the screen; what is painted where is what a click
// there reaches.
TEST_F(TeamCarFrameTest, ANarrowPhoneScreenShowsTheCockpitScaledAndClicksReachWhatIsShown) {
  open({340, 900});
  ASSERT_EQ(frame->layoutKind(), TeamCarLayout::phone);
  ScaledLens* lens = frame->cockpitLens();
  ASSERT_TRUE(lens->isVisible());
  ASSERT_LT(lens->width(), 360) << "the test needs a screen narrower than a phone's layout";
  QWidget* cockpit = frame->cockpit();
  EXPECT_EQ(cockpit->size(), TeamCarFrame::cockpitLayoutSize(TeamCarLayout::phone, lens->size()));
  EXPECT_EQ(cockpit->width(), 360);
  ASSERT_TRUE(lens->isTransformed());
  const QRectF painted = lens->transform().mapRect(QRectF(cockpit->rect()));
  EXPECT_NEAR(painted.left(), 0, 0.5);
  EXPECT_NEAR(painted.top(), 0, 0.5);
  EXPECT_NEAR(painted.width(), lens->width(), 0.5) << "scaled down to the screen, not cut";
  EXPECT_NEAR(painted.height(), lens->height(), 1.0);

  // The lens paints the cockpit: its picture is not empty.
  QImage picture(lens->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  lens->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  int opaque = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) opaque += qAlpha(picture.pixel(x, y)) > 0;
  EXPECT_GT(opaque, 100);

  // A click where a button is painted reaches that button.
  QAbstractButton* target = nullptr;
  for (QAbstractButton* b : cockpit->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || !b->isEnabled()) continue;
    const QPointF at = lens->transform().map(QPointF(b->mapTo(cockpit, b->rect().center())));
    if (lens->rect().contains(at.toPoint()) && lens->targetAt(at) == b) {
      target = b;
      break;
    }
  }
  ASSERT_NE(target, nullptr) << "a button of the cockpit in view";
  QSignalSpy clicks(target, &QAbstractButton::clicked);
  const QPoint at = lens->transform().map(QPointF(target->mapTo(cockpit, target->rect().center()))).toPoint();
  QTest::mouseClick(lens, Qt::LeftButton, {}, at);
  EXPECT_EQ(clicks.count(), 1) << target->objectName().toStdString();
  grabToPng(frame, QStringLiteral("team-car-phone-340"));
}

// The intro grows the cockpit from 98.5 % as it fades in, without laying it
// out again; once in, it is an ordinary child again.
TEST_F(TeamCarFrameTest, TheIntroGrowsTheCockpitAsItFadesIn) {
  motion(true);
  open({1400, 900});
  ScaledLens* lens = frame->cockpitLens();
  const QSize laidOut = frame->cockpit()->size();
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    runFor(milliseconds(16));
    const double f = lens->opacity();
    if (!lens->isVisible() || f <= 0.05 || f >= 0.95) continue;
    seen = true;
    EXPECT_TRUE(lens->isTransformed());
    EXPECT_NEAR(lens->growth(), 0.985 + 0.015 * f, 1e-9);
    const QPointF centre = lens->transform().map(QPointF(frame->cockpit()->rect().center()) + QPointF(0.5, 0.5));
    EXPECT_NEAR(centre.x(), lens->width() / 2.0, 1.0) << "grown about its centre";
    EXPECT_NEAR(centre.y(), lens->height() / 2.0, 1.0);
    EXPECT_EQ(frame->cockpit()->size(), laidOut) << "the growth is painted, not laid out";
  }
  EXPECT_TRUE(seen) << "the fade passed through the middle";
  runFor(milliseconds(3000));
  EXPECT_EQ(lens->growth(), 1.0);
  EXPECT_EQ(lens->opacity(), 1.0);
  EXPECT_EQ(lens->isTransformed(), frame->cockpit()->size() != lens->size()) << "only the screen's scale is left";
}

// The instruments follow the controller on each of its changes.
TEST_F(TeamCarFrameTest, TheInstrumentsFollowTheRace) {
  open({1400, 900});
  runFor(milliseconds(20000), milliseconds(100));
  auto* mapped = dynamic_cast<QuadMapped*>(shown("ds-live-car-cluster"));
  ASSERT_NE(mapped, nullptr);
  auto* cluster = static_cast<CarCluster*>(mapped->child());
  EXPECT_GT(cluster->reading().kmh, 0);
  EXPECT_EQ(cluster->reading(), CarClusterReading::of(live->snapshot(), live->source().course()));
}

// The shipped assets at 1400 x 900 and 1920 x 1080, in both palettes:
// written for a look, and the road through the prepared glass checked
// against the painters' own layers (away from the film's sharpest edges,
// which the prepared path resamples twice).
TEST_F(TeamCarFrameTest, RendersTheShippedCarInBothPalettes) {
  const std::optional<TeamCarScene> scene = run(TeamCarAssets::app().scene(), nullptr, 60000);
  ASSERT_TRUE(scene);
  for (const QSize size : {QSize(1400, 900), QSize(1920, 1080)})
    for (const bool dark : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 x %2 %3").arg(size.width()).arg(size.height()).arg(dark).toStdString());
      QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
      openWindow(size);
      auto* cockpit = new DsLiveCockpit(*live, {}, {});
      frame = place(new TeamCarFrame(*scene, *live, cockpit, QorColors::primary(), Qt::white, "Team Qor",
                                     TeamCarTime::dusk, {}));
      runFor(milliseconds(8000), milliseconds(100));
      waitUntil([&] { return frame->loop() && frame->loop()->decoded() >= 0; }, 20000);
      settle();
      const QString name = QStringLiteral("team_car_frame_%1_%2").arg(dark ? "dark" : "light").arg(size.width());
      grabAsShownToPng(frame, name, [this] { settle(); });

      const QImage painted = paintedCar();
      ASSERT_FALSE(frame->roadRect().isEmpty());
      QImage direct(frame->size(), QImage::Format_ARGB32_Premultiplied);
      {
        QPainter p(&direct);
        p.fillRect(direct.rect(), Qt::black);
        const std::shared_ptr<const CarPlates>& plates = frame->scene().desktop;
        OutsidePainter{frame->font(),
                       plates,
                       frame->scene().road,
                       frame->fit(),
                       frame->loop()->frameAt(frame->live().roadTime()),
                       frame->scene().road->sky(frame->terrain(), TeamCarTime::dusk),
                       frame->live().sway(),
                       frame->live().parallax(),
                       frame->live().banner(),
                       TeamCarTime::dusk,
                       "Team Qor"}
            .paint(p, QSizeF(direct.size()));
        CabinPainter{plates,
                     frame->cabinFor(*plates),
                     frame->fit(),
                     frame->mainRect(),
                     frame->phoneRect(),
                     1,
                     frame->live().greenLamp(),
                     frame->live().redLamp(),
                     frame->live().brakeGlow(),
                     frame->live().alertFlash(),
                     std::nullopt}
            .paint(p, QSizeF(direct.size()));
      }
      int far = 0;
      int compared = 0;
      for (int y = 4; y < direct.height() - 4; y += 3)
        for (int x = 4; x < direct.width() - 4; x += 3) {
          if (!near(direct.pixelColor(x, y - 3), direct.pixelColor(x, y + 3), 12) ||
              !near(direct.pixelColor(x - 3, y), direct.pixelColor(x + 3, y), 12))
            continue;
          ++compared;
          if (!near(painted.pixelColor(x, y), direct.pixelColor(x, y), 8)) ++far;
        }
      EXPECT_GT(compared, direct.width() * direct.height() / 20);
      EXPECT_LE(far, compared / 500) << "the road through the glass looks as the painters draw it";
      closeWindow();
      frame = nullptr;
    }
}

}  // namespace
}  // namespace qor::test
