/*
 * Checks the page fade on a virtual clock, so that opacity, position and the finished callback can
 * be read at exact moments of its 150 ms. The fixture holds a host window filled by two pages: a
 * push fades the new page in while it rises, a pop fades the old one out in place. The run
 * returned by start drives the fade and has to be kept by the caller. The cases also end a fade
 * early, by finish, by destroying the run or by deleting the page.
 */
#include "app/core/theme/qor_fade_transition.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/painter_warnings.h"
#include "tests/support/harness/test_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace qor {
namespace {

using namespace std::chrono_literals;
using routing::TransitionDirection;

class FadeTransitionTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Pinned to false so that a machine set to reduced motion does not turn the fades into instant
    // switches.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    host.resize(400, 300);
    for (QWidget* page : {from, to}) page->setGeometry(host.rect());
    host.show();
  }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }

  // A page without an opacity effect counts as 1.0, so the tests check graphicsEffect() as well to
  // see that a fade has cleaned up.
  static qreal opacityOf(QWidget* page) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
  }

  // The transition object is a temporary that is gone when this returns, so the run has to work
  // without it. The count in finished shows a missing report as well as a repeated one.
  std::unique_ptr<routing::TransitionRun> start(TransitionDirection direction) {
    return QorFadePageTransition().start({&host, from, to, direction}, [this] { ++finished; });
  }

  QWidget host;
  QWidget* from = new QWidget(&host);
  QWidget* to = new QWidget(&host);
  int finished = 0;
};

// A widget that draws through an effect of its own, straight onto the
// painter it is given (as the live views' glows do), and fills itself.
class GlowingChild final : public QWidget {
 public:
  explicit GlowingChild(QWidget* parent) : QWidget(parent) {
    setGraphicsEffect(new Straight(this));
    setGeometry(20, 20, 100, 60);
  }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::red);
  }

 private:
  class Straight final : public QGraphicsEffect {
   public:
    using QGraphicsEffect::QGraphicsEffect;

   protected:
    void draw(QPainter* painter) override { drawSource(painter); }
  };
};

// The page fading, in or out, is painted into the window at every step of the
// fade (its first, fully opaque frame included) without a painter fault, and
// a widget in it with an effect of its own is drawn.
TEST_F(FadeTransitionTest, APageHoldingAnEffectOfItsOwnFadesWithoutPainterFaults) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  for (TransitionDirection direction : {TransitionDirection::backward, TransitionDirection::forward}) {
    SCOPED_TRACE(direction == TransitionDirection::backward ? "fading out" : "fading in");
    QWidget* page = direction == TransitionDirection::backward ? from : to;
    auto* child = new GlowingChild(page);
    child->show();
    test::PainterWarnings painters;
    auto run = start(direction);
    ASSERT_TRUE(run);
    // The steps are painted at 0, 30, 60, 90 and 120 ms, before the fade ends at 150 ms.
    for (int step = 0; step < 5; ++step) {
      const int before = child->paints;
      host.repaint();
      // At opacity 0, the first step of a fade in, the effect draws nothing, so no paint of the
      // child is expected.
      if (opacityOf(page) > 0) EXPECT_GT(child->paints, before) << "the child is drawn at step " << step;
      clock.advance(30ms);
    }
    EXPECT_TRUE(painters.heard().isEmpty()) << painters.heard().join(u'\n').toStdString();
    run.reset();
    delete child;
  }
}

TEST_F(FadeTransitionTest, PushFadesInWhileRising) {
  auto run = start(TransitionDirection::forward);
  ASSERT_TRUE(run);
  EXPECT_EQ(opacityOf(to), 0.0);
  EXPECT_EQ(to->pos(), QPoint(0, 8));
  EXPECT_EQ(opacityOf(from), 1.0);

  clock.advance(80ms);
  // 80 of 150 ms is 0.533 of the way, where the curve gives about 0.958; the offset left is 0.042
  // * 8 = 0.34 px, which rounds to 0.
  const qreal c = QorFadePageTransition::enterCurve(80.0 / 150.0);
  EXPECT_NEAR(opacityOf(to), c, 1e-6);
  EXPECT_NEAR(c, 0.958, 0.005);  // emphasized decelerate: most of the way early
  EXPECT_EQ(to->pos(), QPoint(0, int(std::lround((1 - c) * 8))));
  EXPECT_EQ(finished, 0);

  clock.advance(80ms);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(to->graphicsEffect(), nullptr);
  EXPECT_EQ(to->pos(), QPoint(0, 0));
  clock.advance(1s);
  EXPECT_EQ(finished, 1);
}

TEST_F(FadeTransitionTest, PopFadesOutWithoutMoving) {
  auto run = start(TransitionDirection::backward);
  ASSERT_TRUE(run);
  EXPECT_EQ(opacityOf(from), 1.0);
  clock.advance(80ms);
  // The exit curve is fed the time left, 1 - 0.533 = 0.467, so the opacity falls as the clock
  // advances.
  EXPECT_NEAR(opacityOf(from), QorFadePageTransition::exitCurve(1 - 80.0 / 150.0), 1e-6);
  EXPECT_NEAR(opacityOf(from), 0.648, 0.005);
  EXPECT_EQ(from->pos(), QPoint(0, 0));
  EXPECT_EQ(opacityOf(to), 1.0);
  clock.advance(80ms);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(from->graphicsEffect(), nullptr);
}

TEST_F(FadeTransitionTest, FinishAndDestroyLeaveTheNormalLook) {
  auto run = start(TransitionDirection::forward);
  clock.advance(32ms);
  run->finish();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(to->graphicsEffect(), nullptr);
  EXPECT_EQ(to->pos(), QPoint(0, 0));
  run->finish();
  EXPECT_EQ(finished, 1);

  auto second = start(TransitionDirection::forward);
  clock.advance(32ms);
  second.reset();
  EXPECT_EQ(finished, 1) << "destroying a run does not report it finished";
  EXPECT_EQ(to->graphicsEffect(), nullptr);
  EXPECT_EQ(to->pos(), QPoint(0, 0));
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(FadeTransitionTest, InstantWhileMotionIsReduced) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // No run is returned and the callback has already been called inside start, so a caller must
  // expect null.
  EXPECT_EQ(start(TransitionDirection::forward), nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(to->graphicsEffect(), nullptr);
  EXPECT_EQ(to->pos(), QPoint(0, 0));
}

TEST_F(FadeTransitionTest, APageDeletedMidwayEndsTheRun) {
  auto run = start(TransitionDirection::forward);
  delete to;
  to = nullptr;
  clock.advance(16ms);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace qor
