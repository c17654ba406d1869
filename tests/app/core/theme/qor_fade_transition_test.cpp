#include "app/core/theme/qor_fade_transition.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace qor {
namespace {

using namespace std::chrono_literals;
using routing::TransitionDirection;

class FadeTransitionTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    host.resize(400, 300);
    for (QWidget* page : {from, to}) page->setGeometry(host.rect());
    host.show();
  }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }

  static qreal opacityOf(QWidget* page) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
  }

  std::unique_ptr<routing::TransitionRun> start(TransitionDirection direction) {
    return QorFadePageTransition().start({&host, from, to, direction}, [this] { ++finished; });
  }

  QWidget host;
  QWidget* from = new QWidget(&host);
  QWidget* to = new QWidget(&host);
  int finished = 0;
};

TEST_F(FadeTransitionTest, PushFadesInWhileRising) {
  auto run = start(TransitionDirection::forward);
  ASSERT_TRUE(run);
  EXPECT_EQ(opacityOf(to), 0.0);
  EXPECT_EQ(to->pos(), QPoint(0, 8));
  EXPECT_EQ(opacityOf(from), 1.0);

  clock.advance(80ms);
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
