// The photo bus scene at rest and while the camera moves, on virtual time:
// a settled scene asks for no frames and paints nothing, and a camera step
// repaints what the camera moves but not the whiteboard's layers or content.
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/photo_bus_scene.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/briefing_room/photo/photo_test_support.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

class Board : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xF5, 0xF6, 0xF8)); }
};

// Counts the paint events of a widget and everything under it.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* root) { watchAll(root); }
  // Also `root` and what is under it, outside the first root (a view on a
  // quad lives in its graphics scene).
  void watchAll(QWidget* root) {
    watch(root);
    for (QWidget* w : root->findChildren<QWidget*>()) watch(w);
  }
  int total() const {
    int n = 0;
    for (const Watched& w : watched_) n += w.paints;
    return n;
  }
  int under(const QWidget* root) const {
    int n = 0;
    for (const Watched& w : watched_) {
      if (w.widget && (w.widget == root || root->isAncestorOf(w.widget))) n += w.paints;
    }
    return n;
  }
  int of(const QWidget* widget) const {
    const auto it = index_.constFind(widget);
    return it == index_.constEnd() ? 0 : watched_[*it].paints;
  }
  QStringList painted() const {
    QStringList names;
    for (const Watched& w : watched_) {
      if (w.paints > 0 && w.widget)
        names << QString::fromLatin1(w.widget->metaObject()->className()) + u':' + w.widget->objectName();
    }
    return names;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const auto it = index_.constFind(watched);
      if (it != index_.constEnd()) ++watched_[*it].paints;
    }
    return false;
  }

 private:
  struct Watched {
    QPointer<QWidget> widget;
    int paints = 0;
  };
  void watch(QWidget* w) {
    if (index_.contains(w)) return;
    w->installEventFilter(this);
    index_.insert(w, int(watched_.size()));
    watched_.push_back({w, 0});
  }
  std::vector<Watched> watched_;
  QHash<const QObject*, int> index_;
};

class PhotoBusIdleTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    registerBusStepInProgram();
    registerPhotorealJerseyProgram();
  }
  void TearDown() override {
    window.reset();
    pumpEvents();
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setPlatformReduceMotionForTesting(std::nullopt);
    registerBusPlatePrograms();
  }
  // The phone set keeps the repaints cheap; no step-in, so the scene is
  // live from the start.
  void open() {
    const std::shared_ptr<PhotoPlates> plates = generatedPlates(QStringLiteral("phone"));
    ASSERT_TRUE(plates);
    const TeamIdentity team = photoTeam();
    PhotoSceneInputs in;
    in.plates = plates;
    in.motion = &motion;
    in.followers = {QStringLiteral("AL"), QStringLiteral("BK")};
    QMap<QString, ScreenContent> screens;
    board = new Board;
    screens.insert(QStringLiteral("whiteboard"), {board.data(), {644, 540}});
    window = std::make_unique<QWidget>();
    window->resize(plates->size().toSize());
    scene = new PhotoBusScene(team, BusPalette::of(team), screens, {QStringLiteral("Ana Lopez")}, in);
    host = new BusImmersion(&motion, scene, true, false, window.get());
    host->setGeometry(QRect(QPoint(0, 0), plates->size().toSize()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(scene->layer(QStringLiteral("board")));
  }
  void runFor(milliseconds span) {
    for (milliseconds t{0}; t < span; t += milliseconds(16)) {
      clock.advance(milliseconds(16));
      pumpEvents();
    }
  }
  void hover(QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(scene->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(scene, &event);
  }

  BusMotion motion;
  std::unique_ptr<QWidget> window;
  PhotoBusScene* scene = nullptr;
  BusImmersion* host = nullptr;
  QPointer<QWidget> board;
};

TEST_F(PhotoBusIdleTest, ASettledSceneRequestsNoFramesAndPaintsNothing) {
  open();
  // At rest from the start, and again after the camera has followed the
  // pointer all the way.
  for (const bool pointer : {false, true}) {
    if (pointer) {
      hover(QPoint(20, 40));
      EXPECT_TRUE(host->ticking()) << "the pointer sets the camera moving";
      runFor(milliseconds(200));
      EXPECT_NE(motion.parallax(), QPointF());
    }
    runFor(milliseconds(3000));
    EXPECT_EQ(motion.parallax(), host->target()) << pointer;
    EXPECT_FALSE(host->ticking()) << "no frame is asked for once the camera has arrived; pointer " << pointer;

    PaintCounter paints(scene);
    paints.watchAll(board);
    const double clockBefore = motion.clock();
    runFor(milliseconds(10'000));
    EXPECT_EQ(paints.total(), 0) << pointer << ": " << paints.painted().join(u' ').toStdString();
    EXPECT_DOUBLE_EQ(motion.clock(), clockBefore);
  }
}

// A speaking seat pulses: the host wakes for it and rests again once
// nobody talks.
TEST_F(PhotoBusIdleTest, ASpeakingSeatKeepsTheSceneAwakeUntilItStops) {
  open();
  runFor(milliseconds(500));
  ASSERT_FALSE(host->ticking());
  motion.setSpeaking({0});
  EXPECT_TRUE(host->ticking());
  const double before = motion.clock();
  runFor(milliseconds(500));
  EXPECT_GT(motion.clock(), before) << "the pulse runs on the scene clock";
  motion.setSpeaking({});
  runFor(milliseconds(100));
  EXPECT_FALSE(host->ticking());
}

TEST_F(PhotoBusIdleTest, ACameraStepRepaintsTheSceneButNotTheWhiteboard) {
  open();
  runFor(milliseconds(500));
  QWidget* group = scene->layer(QStringLiteral("board"));
  PaintCounter paints(scene);
  paints.watchAll(board);
  hover(QPoint(20, 40));
  runFor(milliseconds(300));
  ASSERT_NE(motion.parallax(), QPointF());
  EXPECT_GT(paints.of(scene->layer(QStringLiteral("plate"))), 0) << "the lit plate follows the camera";
  EXPECT_EQ(paints.under(group) - paints.of(group), 0)
      << "the board's layers and content stay as they were: " << paints.painted().join(u' ').toStdString();
  ASSERT_TRUE(board);
  EXPECT_EQ(paints.of(board), 0);

  // A change of the board's content is drawn, camera or not.
  const int before = paints.of(board);
  board->update();
  runFor(milliseconds(100));
  EXPECT_GT(paints.of(board), before);
}

}  // namespace
}  // namespace qor::test
