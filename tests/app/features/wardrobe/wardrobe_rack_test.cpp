// The wardrobe rack: where its position puts the focus, how it answers a
// shorter list, the jersey poses, and its moves by keys, wheel, drag and
// fling on virtual time, with and without reduced motion.
#include "app/features/wardrobe/views/wardrobe_rack.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Keys and titles come from the index alone, so a shorter list is a prefix of a longer one:
// items(5) equals the first five of items(10). Zero gives an empty list.
QList<WardrobeItem> items(int n) {
  QList<WardrobeItem> out;
  for (int i = 0; i < n; ++i) {
    WardrobeItem item;
    item.key = QStringLiteral("k%1").arg(i);
    item.kind = WardrobeKind::home;
    item.title = QStringLiteral("Kit %1").arg(i);
    out.append(item);
  }
  return out;
}

// The fixture owns the rack and records its focus callbacks. The callback captures the fixture, so
// the rack must not outlive it.
class WardrobeRackTest : public test::VirtualTimeTest {
 protected:
  // Motion is forced on after the base set-up, so the spring and the fling run the same whatever
  // the machine's own setting is.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
  void TearDown() override {
    // The rack goes while the virtual clock of the base fixture is still in place. The motion
    // override is then lifted so that it does not leak into the next test.
    rack.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    VirtualTimeTest::TearDown();
  }
  // Replaces any rack of an earlier round, but does not clear reported: a test that builds several
  // racks clears it itself. Events are pumped after show so that the resize has arrived before a
  // test reads stepWidth or an outline.
  WardrobeRack* make(int n, QSize size = {900, 420}) {
    rack = std::make_unique<WardrobeRack>(items(n), [this](int i) { reported.append(i); });
    rack->resize(size);
    rack->show();
    QApplication::processEvents();
    return rack.get();
  }
  void settle() {
    // Virtual time, long enough for the moves in these tests to end; the events posted on the way
    // are delivered afterwards.
    clock.advance(1500ms);
    QApplication::processEvents();
  }
  // Mouse events at fractional places, as a trackpad sends them.
  void press(double x) {
    // Built by hand because QTest's mouse helpers take whole pixels, which would round a drag of
    // 0.49 of a step.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, 200), rack->mapToGlobal(QPointF(x, 200)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rack.get(), &e);
  }
  void moveTo(double x) {
    // A move names no button of its own and carries the held one in the buttons state, as Qt
    // reports a drag.
    QMouseEvent e(QEvent::MouseMove, QPointF(x, 200), rack->mapToGlobal(QPointF(x, 200)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rack.get(), &e);
  }
  void release(double x) {
    // The left button is named as the cause but is already gone from the held buttons.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, 200), rack->mapToGlobal(QPointF(x, 200)), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rack.get(), &e);
  }
  void wheel(int dy) {
    // The same amount goes in as pixel and as angle delta, with no scroll phase, so each call
    // stands as a signal of its own. A negative dy leads to later items.
    QWheelEvent e(QPointF(400, 200), rack->mapToGlobal(QPointF(400, 200)), QPoint(0, dy), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rack.get(), &e);
  }
  std::unique_ptr<WardrobeRack> rack;
  QList<int> reported;
};

TEST_F(WardrobeRackTest, FocusIsThePositionRoundedHalvesAwayFromZeroAndClamped) {
  const struct {
    int from;
    double by;  // items the finger moves the rack on
    // From 2, half an item on gives 2.5 and focuses 3, while 2.49 still focuses 2. The last two
    // rows push past an end: at -0.3 and 4.3 the focus stays on the end item.
    int focused;
  } cases[] = {{2, 0.5, 3}, {2, 0.49, 2}, {0, -0.3, 0}, {4, 0.3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    make(5);
    rack->goTo(c.from);
    settle();
    // The way to the starting item has reported its own focuses; they are dropped so that only the
    // drag counts below.
    reported.clear();
    press(450);
    // The finger goes left to bring later items, hence the minus. The overshoots of 0.3 lie within
    // the first half item, where the rack still follows the finger fully.
    moveTo(450 - c.by * rack->stepWidth());
    EXPECT_NEAR(rack->position(), c.from + c.by, 1e-9);
    EXPECT_EQ(rack->focused(), c.focused);
    EXPECT_EQ(reported.isEmpty(), c.focused == c.from) << "a callback only for a new focus";
  }
  // An empty rack focuses 0 and goTo does nothing there.
  make(0);
  EXPECT_EQ(rack->focused(), 0);
  rack->goTo(3);
  EXPECT_FALSE(rack->isMoving());
  EXPECT_EQ(rack->position(), 0);
}

TEST_F(WardrobeRackTest, TheSpringSettlesOnTheIndexAndReportsEachNewFocusOnce) {
  make(6);
  rack->goTo(3);
  EXPECT_TRUE(rack->isMoving());
  // A few frames in, the position must lie strictly between start and goal, which rules out a
  // jump.
  clock.advance(48ms);
  EXPECT_GT(rack->position(), 0);
  EXPECT_LT(rack->position(), 3);
  settle();
  // Compared exactly: the spring has to end on the index itself, not merely close to it.
  EXPECT_EQ(rack->position(), 3);
  EXPECT_EQ(reported, (QList<int>{1, 2, 3})) << "once per index passed, not once per frame";
  clock.advance(2s);  // the newly hung jerseys are drawn again for a moment, then no more
  EXPECT_FALSE(FrameTicker::instance().isTicking()) << "nothing ticks at rest";
}

TEST_F(WardrobeRackTest, AShorterListPutsAPassedPositionOnItsNewLastItem) {
  make(10);
  rack->goTo(8);
  settle();
  reported.clear();
  rack->setItems(items(5));
  // Checked without settling: the position moves from 8 to 4 at once, and the skipped indices 7, 6
  // and 5 are not reported.
  EXPECT_EQ(rack->position(), 4);
  EXPECT_EQ(reported, QList<int>{4});
  // A list of the same length, or a longer one, leaves the position alone.
  rack->setItems(items(5));
  rack->setItems(items(7));
  EXPECT_EQ(rack->position(), 4);
  rack->setItems({});
  EXPECT_EQ(rack->position(), 0);
}

TEST_F(WardrobeRackTest, PosesTurnShrinkAndDarkenWithDistance) {
  // The first neighbour hangs at n, and each further one adds f: offset 3 gives 100 + 2 * 30 =
  // 160. A negative offset mirrors x and the angle but keeps scale and dim. The last two rows show
  // angle, scale and dim at their limits while x goes on growing.
  const double n = 100, f = 30;
  const struct {
    double offset, x, degrees, scale, dim;
  } cases[] = {
      {0, 0, 0, 1.0, 0},          {0.5, 50, -29, 0.9, 0.25},      {-0.5, -50, 29, 0.9, 0.25},
      {1, 100, -58, 0.8, 0.5},    {2, 130, -66, 0.75, 0.6},        {-3, -160, 72, 0.7, 0.7},
      {4, 190, -72, 0.65, 0.72},  {6, 250, -72, 0.65, 0.72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    // The further spacing is passed before the neighbour spacing; swapping two doubles would still
    // compile.
    const RackPose p = RackPose::of(c.offset, f, n);
    EXPECT_NEAR(p.x, c.x, 1e-9);
    // The angle is in radians, the table in degrees.
    EXPECT_NEAR(p.angle * 180 / std::numbers::pi, c.degrees, 1e-9);
    EXPECT_NEAR(p.scale, c.scale, 1e-9);
    EXPECT_NEAR(p.dim, c.dim, 1e-9);
  }
}

TEST_F(WardrobeRackTest, KeysStepClampAndJumpToTheEnds) {
  make(4);
  rack->setFocus();
  QTest::keyClick(rack.get(), Qt::Key_Left);
  settle();
  EXPECT_EQ(rack->focused(), 0) << "left of the first stays";
  QTest::keyClick(rack.get(), Qt::Key_End);
  settle();
  EXPECT_EQ(rack->focused(), 3);
  QTest::keyClick(rack.get(), Qt::Key_Right);
  settle();
  EXPECT_EQ(rack->focused(), 3) << "right of the last stays";
  QTest::keyClick(rack.get(), Qt::Key_Left);
  settle();
  EXPECT_EQ(rack->focused(), 2);
  QTest::keyClick(rack.get(), Qt::Key_Home);
  settle();
  EXPECT_EQ(rack->position(), 0);
}

TEST_F(WardrobeRackTest, TheWheelStepsOncePerSixtyPixelsAndOnceASignal) {
  make(6);
  // The two signals add up to 50, below the 60 a step needs. The sum outlasts the settle, so the
  // third signal brings it to 75 and makes the step.
  wheel(-25);
  wheel(-25);
  settle();
  EXPECT_EQ(rack->focused(), 0);
  wheel(-25);
  settle();
  EXPECT_EQ(rack->focused(), 1) << "the third signal of 25 px makes the step";
  wheel(-200);
  settle();
  EXPECT_EQ(rack->focused(), 2) << "one big signal makes one step only";
  wheel(120);
  settle();
  EXPECT_EQ(rack->focused(), 1);
}

TEST_F(WardrobeRackTest, ADragResistsBeyondTheEndsAndSpringsBack) {
  make(3);
  const double step = rack->stepWidth();
  ASSERT_GT(step, 1);
  press(300);
  moveTo(300 + 0.5 * step);  // the first half item, from 0 into the overscroll
  const double start = rack->position();
  EXPECT_NEAR(start, -0.5, 1e-9);
  // One more full step of the finger moves the rack only from -0.5 to -0.9.
  moveTo(300 + 1.5 * step);
  EXPECT_NEAR(rack->position() - start, -0.4, 1e-9) << "beyond the first item at 0.4 of the finger";
  // The repeated move at the same place after a pause leaves the release no speed, so only the
  // spring acts.
  clock.advance(500ms);  // held still: no fling
  moveTo(300 + 1.5 * step);
  clock.advance(200ms);
  release(300 + 1.5 * step);
  settle();
  EXPECT_EQ(rack->position(), 0);
}

TEST_F(WardrobeRackTest, AFlingLandsWhereFrictionStopsItAndReducedMotionLandsTheSame) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    make(8);
    rack->goTo(2);
    settle();
    // Set after goTo has settled, so both rounds start at rest on item 2 and differ only in the
    // release.
    setPlatformReduceMotionForTesting(std::optional<bool>(reduced));
    const double step = rack->stepWidth();
    // Two items a second for 50 ms: released at 2.1, friction carries it
    // 2 / -ln 0.12 = 0.94 further, so it lands on 3 (a slow release would stay on 2).
    press(600);
    moveTo(600 - 0.05 * step);
    clock.advance(50ms);
    moveTo(600 - 0.1 * step);
    release(600 - 0.1 * step);
    // Asked before the clock moves: with reduced motion the landing at 2.1 + 0.94 = 3.04, rounded
    // to 3, is taken at once.
    if (reduced) {
      EXPECT_FALSE(rack->isMoving()) << "a jump";
    }
    settle();
    EXPECT_EQ(rack->focused(), 3);
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
}

TEST_F(WardrobeRackTest, ATapOnASideJerseyBringsItToTheFront) {
  make(5);
  const QPolygonF side = rack->jerseyOutline(1);
  ASSERT_FALSE(side.isEmpty());
  // A point of jersey 1 that jersey 0 does not cover.
  const QPointF at(side.boundingRect().right() - 4, side.boundingRect().center().y());
  QTest::mouseClick(rack.get(), Qt::LeftButton, {}, at.toPoint());
  settle();
  EXPECT_EQ(rack->focused(), 1);
}

TEST_F(WardrobeRackTest, HoveringASideJerseyNearTheLeftEdgeShowsTheCardAtEight) {
  // The narrow rack and the focus on 4 put jersey 3 close to the left edge, where the card is held
  // at 8.
  make(6, {520, 420});
  rack->goTo(4);
  settle();
  const QPolygonF side = rack->jerseyOutline(3);
  ASSERT_FALSE(side.isEmpty());
  const QRectF box = side.boundingRect();
  // Halfway between the left side and the centre of the box, away from the side where jersey 4
  // hangs in front. The lower bound of 2 keeps the point inside the rack if the box starts left of
  // it.
  const QPoint at(int(std::max(2.0, (box.left() + box.center().x()) / 2)), int(box.center().y()));
  // The outline is a polygon, so a point within its bounding box may still miss the jersey.
  ASSERT_TRUE(side.containsPoint(at, Qt::OddEvenFill));
  QTest::mouseMove(rack.get(), at);
  ASSERT_EQ(rack->hovered(), 3);
  ASSERT_TRUE(rack->previewRect().has_value());
  EXPECT_EQ(rack->previewRect()->left(), 8);
  EXPECT_EQ(rack->previewRect()->width(), 200);
  // The focused jersey shows no card.
  const QPointF middle = rack->jerseyOutline(4).boundingRect().center();
  QTest::mouseMove(rack.get(), middle.toPoint());
  EXPECT_EQ(rack->hovered(), 4);
  EXPECT_FALSE(rack->previewRect().has_value());
}

TEST_F(WardrobeRackTest, NothingDrawsOrKeepsTickingWithoutRoom) {
  QWidget page;
  page.resize(400, 400);
  // Here the page is the parent and deletes the rack, while the fixture's pointer holds it too.
  // Keep to EXPECT in this test: an ASSERT would return before the release at the end, and the
  // rack would be deleted twice.
  rack = std::make_unique<WardrobeRack>(items(5), [this](int i) { reported.append(i); }, 0, false, &page);
  // Three sizes have no pixels at all; the last has some, but is too low for a jersey.
  for (const QSize room : {QSize(0, 0), QSize(600, 0), QSize(0, 400), QSize(600, 20)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(room.width()).arg(room.height()).toStdString());
    rack->setGeometry(QRect(QPoint(0, 0), room));
    page.show();
    QApplication::processEvents();
    // Paints at once, so the paint path runs here whenever the size leaves it anything to paint.
    rack->repaint();
    EXPECT_EQ(rack->artOf(0), nullptr) << "no jersey hung without a pixel for it";
    clock.advance(100ms);
    EXPECT_FALSE(FrameTicker::instance().isTicking()) << "no frame loop spins";
  }
  rack->setGeometry(0, 0, 400, 400);
  QApplication::processEvents();
  // With room the same rack hangs its first jersey, so the nulls above came from the size and not
  // from the items.
  EXPECT_NE(rack->artOf(0), nullptr);
  rack.release();  // the page owns it
}

}  // namespace
}  // namespace qor
