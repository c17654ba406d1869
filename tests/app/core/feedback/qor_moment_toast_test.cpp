/*
 * Exercises the toast as a widget on its own: when it dismisses itself, which clicks open or close
 * it, how its title is cut, and the curve and length of its transition. The toast reports through
 * two callbacks, which the fixture turns into the counters `dismissed` and `opened`. Removing the
 * widget is left to its owner, so a test ends a toast by dropping the pointer.
 */
#include "app/core/feedback/qor_moment_toast.h"
#include "app/core/feedback/qor_elided_text.h"

#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class QorMomentToastTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override {
    setAnnouncementRecorderForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
  }

  // Both callbacks capture the fixture, so a toast must not outlive it. The fixed width matters to
  // the title test, where it decides how much text fits in two lines.
  std::unique_ptr<QorMomentToast> make(QorToastRequest request = {"mail:1", "Offer from Bravo",
                                                                  QStringLiteral("Two seasons"), "/mail/1"}) {
    auto toast = std::make_unique<QorMomentToast>(
        std::move(request), [this] { ++dismissed; }, [this] { ++opened; });
    toast->resize(QorMomentToast::kMaxWidth, toast->sizeHint().height());
    toast->show();
    test::pumpEvents();
    return toast;
  }

  int dismissed = 0;
  int opened = 0;
};

TEST_F(QorMomentToastTest, LeftAloneItGoesAfterFiveSecondsAndAReplacedOneNever) {
  auto first = make();
  clock.advance(3s);
  // Destroying the toast has to stop its countdown. Had it survived, it would fire 2 s into the
  // second toast's life, and `dismissed` would already be 1 at the check after 4900 ms.
  first.reset();  // replaced after 3 s
  auto second = make({"mail:2", "Result in", std::nullopt, "/mail/2"});
  clock.advance(4900ms);
  EXPECT_EQ(dismissed, 0);
  clock.advance(100ms);
  EXPECT_EQ(dismissed, 1);  // the second, 5 s from its own appearance
}

TEST_F(QorMomentToastTest, TappingTheToastOrOpenOpensItAndCloseOnlyDismisses) {
  auto toast = make();
  // The point is 60 px from the left at mid height, so this click tests the toast's own surface,
  // and the next one tests the open button. Each adds one to `opened`.
  QTest::mouseClick(toast.get(), Qt::LeftButton, {}, QPoint(60, toast->height() / 2));
  QTest::mouseClick(test::find<QAbstractButton>(toast.get(), "moment-toast-open"), Qt::LeftButton);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(dismissed, 0);
  auto* close = test::find<QAbstractButton>(toast.get(), "moment-toast-close");
  ASSERT_TRUE(close);
  EXPECT_GE(close->width(), 44);
  EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(opened, 2);
}

TEST_F(QorMomentToastTest, ABodylessToastShowsItsTitleAloneAndALongTitleIsCutAfterTwoLines) {
  QStringList heard;
  // The recorder holds a reference to a local list. `heard` is declared before the toasts, so it
  // is destroyed after them.
  setAnnouncementRecorderForTesting([&heard](const QString& text, AnnouncePoliteness) { heard.append(text); });
  // The title is 11 + 12 × 20 = 251 characters, far more than two lines can hold at the toast's
  // width.
  const QString longTitle =
      QStringLiteral("Result in: ") + QString(QStringLiteral("a long stage report ")).repeated(12);
  auto toast = make({"mail:3", longTitle, std::nullopt, "/mail/3"});
  EXPECT_EQ(test::find<QWidget>(toast.get(), "moment-toast-body"), nullptr);
  auto* title = test::find<QorElidedText>(toast.get(), "moment-toast-title");
  ASSERT_TRUE(title);
  const QStringList lines = title->shownLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
  // The announcement carries the full title, though the screen shows a cut one that ends in an
  // ellipsis.
  EXPECT_EQ(heard, QStringList{longTitle});

  auto short_ = make({"mail:4", "Short", QStringLiteral("Body"), "/mail/4"});
  EXPECT_EQ(test::find<QorElidedText>(short_.get(), "moment-toast-title")->shownLines(), QStringList{"Short"});
}

TEST(QorToastTransitionTest, DropsInFromAboveAndSwitchesAtOnceWithReducedMotion) {
  EXPECT_DOUBLE_EQ(qorToastTransition(0, true).opacity, 0);
  EXPECT_DOUBLE_EQ(qorToastTransition(0, true).offsetY, -24);
  EXPECT_DOUBLE_EQ(qorToastTransition(1, false).opacity, 1);
  EXPECT_DOUBLE_EQ(qorToastTransition(1, true).offsetY, 0);
  // The flag picks the direction. At the same progress of 0.3 the entering toast must be more
  // opaque than the leaving one, so the two directions can't share one curve.
  EXPECT_GT(qorToastTransition(0.3, true).opacity, qorToastTransition(0.3, false).opacity);
  QWidget view;
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  EXPECT_EQ(qorToastDuration(&view), 0ms);
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  EXPECT_EQ(qorToastDuration(&view), 250ms);
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor
