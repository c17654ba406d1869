/*
 * Checks the small motion widgets one by one: a drawn tick, the save confirmation, pop, pulse, a
 * row that folds away, a morph between two children and a flipping number. Most tests change a
 * value or flag, step the virtual clock to a chosen point of the animation and read the widget's
 * progress, scale or size there. Several then switch reduced motion on and expect the end state
 * with no time passing. The flip number is the exception: it takes its position from a moment
 * controller that the test seeks by hand.
 */
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_leave.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/feedback/qor_pulse.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_tick.h"

#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class MicroMotionTest : public test::VirtualTimeTest {
 protected:
  // The override outlives a test's widgets, so it is cleared here, or a test that reduced motion
  // would change the ones after it.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
  void reduceMotion() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
};

TEST_F(MicroMotionTest, TheTickDrawsItselfOnceOrIsCompleteWithMotionReduced) {
  std::unique_ptr<QorTick> tick(QorMicro::tick(Qt::green, 16));
  tick->show();
  EXPECT_TRUE(tick->isDrawing());
  EXPECT_EQ(tick->progress(), 0);
  clock.advance(200ms);
  // 200 ms is half of the tick's run, so the curve is read at 0.5. The tolerance leaves room for
  // frames that do not land exactly on 200 ms.
  EXPECT_NEAR(tick->progress(), CubicBezier::standard()(0.5), 0.05);
  // 200 + 216 = 416 ms, which is 26 frames of 16 ms and the first whole frame past 400 ms.
  clock.advance(216ms);
  EXPECT_EQ(tick->progress(), 1);
  tick->setColor(Qt::red);  // a new colour redraws without replaying
  EXPECT_FALSE(tick->isDrawing());

  reduceMotion();
  std::unique_ptr<QorTick> still(QorMicro::tick(Qt::green, 18));
  still->show();
  EXPECT_FALSE(still->isDrawing());
  EXPECT_EQ(still->progress(), 1);
}

TEST_F(MicroMotionTest, SavedDrawsItsTickOnEverySave) {
  std::unique_ptr<QorSaved> saved(QorMicro::saved(new QPushButton(QStringLiteral("Save draft")), 0));
  saved->show();
  saved->setCounter(1);
  auto* tick = saved->findChild<QorTick*>();
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(tick->isDrawing());
  EXPECT_GT(saved->childOpacity(), 0.9);  // the button's text fades out over 150 ms
  clock.advance(160ms);
  EXPECT_EQ(saved->childOpacity(), 0);
  // 160 + 1140 = 1300 ms since the save, past the 1200 ms the confirmation stays.
  clock.advance(1140ms);
  EXPECT_FALSE(saved->isShowing());
  saved->setCounter(2);
  EXPECT_TRUE(tick->isDrawing());

  reduceMotion();
  // The second save began with motion on. Its 1200 ms must run out first, so that the third save
  // starts from the plain button.
  clock.advance(1300ms);
  EXPECT_EQ(saved->childOpacity(), 1);
  saved->setCounter(3);
  EXPECT_EQ(saved->childOpacity(), 0);
  EXPECT_FALSE(tick->isDrawing());
}

TEST_F(MicroMotionTest, PopsOnlyWhenTheValueChanges) {
  std::unique_ptr<QorPop> pop(QorMicro::pop(new QLabel(QStringLiteral("3")), 3));
  pop->show();
  EXPECT_FALSE(pop->isPopping());  // no pop on mount unless asked
  pop->setValue(3);
  EXPECT_FALSE(pop->isPopping());
  pop->setValue(4);
  EXPECT_TRUE(pop->isPopping());
  clock.advance(160ms);  // the top of the pop at 40 %
  EXPECT_NEAR(pop->scale(), 1.15, 1e-9);
  // 160 + 250 = 410 ms, just past the end of the 400 ms pop, where the scale must be exactly 1
  // again.
  clock.advance(250ms);
  EXPECT_EQ(pop->scale(), 1);

  std::unique_ptr<QorPop> onMount(QorMicro::pop(new QLabel(QStringLiteral("1")), 1, true));
  onMount->show();
  EXPECT_TRUE(onMount->isPopping());

  reduceMotion();
  pop->setValue(5);
  EXPECT_FALSE(pop->isPopping());
}

TEST_F(MicroMotionTest, PulsesCountTimesToThePeak) {
  // One beat takes 400 ms and the count is held within limits: 5 plays as 3 beats (1200 ms) and 0
  // as one (400 ms).
  EXPECT_EQ(QorPulse(new QWidget, true, 5).duration(), 1200ms);
  EXPECT_EQ(QorPulse(new QWidget, true, 0).duration(), 400ms);
  // With three beats the first fills a third of the run and peaks 40 % into it, so the peak is at
  // 0.4 / 3, about 0.133 of the whole.
  EXPECT_NEAR(QorPulse::scaleAt(0.4 / 3, 3, 1.12), 1.12, 1e-9);
  EXPECT_EQ(QorPulse::scaleAt(1, 3, 1.12), 1);

  QorPulse pulse(new QLabel(QStringLiteral("Go")), false, 2, 1.6);
  pulse.show();
  EXPECT_FALSE(pulse.isPulsing());
  pulse.setActive(true);
  EXPECT_TRUE(pulse.isPulsing());
  // Two beats last 800 ms, so 900 ms is past the end. The pulse stops by itself while the active
  // flag stays set.
  clock.advance(900ms);
  EXPECT_FALSE(pulse.isPulsing());
  EXPECT_EQ(pulse.scale(), 1);
  pulse.setActive(true);  // already active: no new pulse
  EXPECT_FALSE(pulse.isPulsing());
}

TEST_F(MicroMotionTest, ALeavingRowFoldsAwayAndIsGoneOnce) {
  // Declared before the list, so the counter the callback refers to outlives the row.
  int gone = 0;
  QWidget list;
  auto* row = new QorLeave(new QPushButton(QStringLiteral("Offer from Velo North")), true, [&] { ++gone; });
  (new QVBoxLayout(&list))->addWidget(row);
  list.show();
  EXPECT_EQ(row->value(), 1);  // it waits for the end of the frame
  // Starting is deferred to a zero-delay step. Without this advance the row would still wait at
  // value 1.
  clock.advance(0ms);
  // 8 frames are 128 ms, far enough to be under way and too early to be finished.
  clock.advance(16ms * 8);
  EXPECT_LT(row->value(), 1);
  EXPECT_GT(row->value(), 0);
  // Setting the same flag again must neither restart the fold nor make the callback run a second
  // time.
  row->setLeaving(true);  // rebuilt while leaving
  clock.advance(200ms);
  EXPECT_TRUE(row->isGone());
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(row->height(), 0);
  row->setLeaving(false);
  EXPECT_TRUE(row->isGone());  // nothing brings it back

  reduceMotion();
  int quick = 0;
  QorLeave still(new QLabel(QStringLiteral("Row")), false, [&] { ++quick; });
  still.setLeaving(true);
  clock.advance(0ms);
  EXPECT_EQ(quick, 1);
}

TEST_F(MicroMotionTest, MorphSwitchesAndTakesTheNewSize) {
  auto* wide = new QPushButton(QStringLiteral("Send application now"));
  auto* narrow = new QLabel(QStringLiteral("Sent"));
  std::unique_ptr<QorMorph> morph(QorMicro::morph(false, wide, narrow));
  morph->show();
  // The morph asks for the size of the child it shows, here the wide button, and takes the other's
  // size once the switch is over.
  EXPECT_EQ(morph->sizeHint(), wide->sizeHint());
  morph->setFlag(true);
  EXPECT_TRUE(morph->isSwitching());
  EXPECT_TRUE(wide->isVisible());  // the outgoing child lies under the incoming one
  clock.advance(300ms);
  EXPECT_FALSE(wide->isVisible());
  EXPECT_EQ(morph->shown(), narrow);
  EXPECT_EQ(morph->sizeHint(), narrow->sizeHint());

  reduceMotion();
  morph->setFlag(false);
  EXPECT_FALSE(morph->isSwitching());
  EXPECT_EQ(morph->sizeHint(), wide->sizeHint());
  EXPECT_FALSE(narrow->isVisible());
}

TEST_F(MicroMotionTest, AMorphThatFillsItsWidthSwitchesOnlyItsHeight) {
  auto* wide = new QPushButton(QStringLiteral("Send counter"));
  auto* row = new QLabel(QStringLiteral("Counter sent"));
  std::unique_ptr<QorMorph> morph(QorMicro::morph(false, wide, row));
  morph->setFillsWidth(true);
  // No layout manages the morph here, so the test gives it the width and, after the switch, the
  // new height itself.
  morph->resize(400, morph->sizeHint().height());
  morph->show();
  EXPECT_EQ(wide->geometry(), QRect(0, 0, 400, wide->sizeHint().height()));
  morph->setFlag(true);
  clock.advance(300ms);
  morph->resize(400, morph->sizeHint().height());
  EXPECT_EQ(row->geometry().left(), 0);
  EXPECT_EQ(row->width(), 400);
  EXPECT_EQ(morph->sizeHint().height(), row->sizeHint().height());
}

TEST_F(MicroMotionTest, FlipNumberFlipsInOnTheMomentClock) {
  // Declared before the clock view that is handed its address, so it is destroyed after it.
  QorMomentController controller(1000ms);
  QorMomentClock clockView(new QWidget);
  auto* flip = new QorFlipNumber(QStringLiteral("17"), QStringLiteral("Start number 17"), QStringLiteral("Start no."),
                                 QStringLiteral("–"), clockView.child());
  EXPECT_EQ(flip->frame().top, QStringLiteral("17"));  // outside a moment: the value at once
  EXPECT_TRUE(flip->frame().flap.isEmpty());
  EXPECT_EQ(flip->accessibleName(), QStringLiteral("Start number 17"));

  clockView.setController(&controller);
  controller.seek(0.3);
  EXPECT_EQ(flip->frame().top, QStringLiteral("–"));
  EXPECT_EQ(flip->frame().bottom, QStringLiteral("–"));
  // 0.525 is midway between 0.3 and 0.75: (0.525 - 0.3) / 0.45 = 0.5. The upper half already shows
  // the new value, while the lower half keeps the old one until the flap has come down.
  controller.seek(0.525);
  const auto mid = flip->frame();
  EXPECT_EQ(mid.top, QStringLiteral("17"));
  EXPECT_EQ(mid.bottom, QStringLiteral("–"));
  EXPECT_FALSE(mid.flapOnTop);
  EXPECT_DOUBLE_EQ(mid.flapDegrees, 90);  // the lower flap stands edge-on
  controller.seek(0.75);
  EXPECT_EQ(flip->frame().bottom, QStringLiteral("17"));
}

}  // namespace
}  // namespace qor
