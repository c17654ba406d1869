/*
 * Checks the widgets that show a number or its change: the count-up with its badge, the rolling
 * digits and the drawn move, plus the two whole-number formatters. Tests show a widget, step
 * virtual time and compare values on the way with the easing curve, then look at the final text.
 * The accessible name gives the final number from the start, even while the visible one is still
 * moving. The count-up makes its own badge for a change, so badge tests reach it through delta().
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/motion/qor_drawn_move.h"
#include "app/core/widgets/motion/qor_number_format.h"
#include "app/core/widgets/motion/qor_rolling_number.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QHBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

TEST(NumberFormatTest, RoundsHalvesAwayFromZero) {
  const struct {
    double x;
    const char* whole;
    const char* signedText;
  } cases[] = {
      {2.5, "3", "+3"},        {-2.5, "-3", "\u22123"},        {-0.4, "0", "0"}, {0.4, "0", "0"},
      {1500, "1500", "+1500"}, {-1500, "-1500", "\u22121500"}, {0.5, "1", "+1"}, {-0.5, "-1", "\u22121"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(qorFormatWhole(c.x), QString::fromUtf8(c.whole));
    EXPECT_EQ(qorSignedWhole(c.x), QString::fromUtf8(c.signedText));
  }
}

class NumberMotionTest : public test::MotionTest {};

TEST_F(NumberMotionTest, CountUpStartsAtItsValueWithoutFromAndCountsFromFrom) {
  QorCountUp still(42);
  still.show();
  EXPECT_FALSE(still.isCounting());
  EXPECT_EQ(still.text(), QStringLiteral("42"));

  // A start equal to the value leaves nothing to count, so it behaves as if no start were given.
  QorCountUp same(42, {.from = 42});
  same.show();
  EXPECT_FALSE(same.isCounting());

  QorCountUp counting(100, {.from = 0, .textKey = QStringLiteral("credits")});
  counting.show();
  EXPECT_TRUE(counting.isCounting());
  EXPECT_EQ(counting.text(), QStringLiteral("0"));
  EXPECT_EQ(counting.accessibleName(), QStringLiteral("100")) << "the label is the final text";
  ASSERT_NE(test::find(&counting, QStringLiteral("credits")), nullptr);
  step(288ms);
  // 288 ms is 0.48 of a 600 ms run, put through the standard curve. The next step ends at 608 ms,
  // just past the end.
  EXPECT_NEAR(counting.shownValue(), 100 * CubicBezier::standard()(0.48), 1e-6);
  step(320ms);
  EXPECT_FALSE(counting.isCounting());
  EXPECT_EQ(counting.text(), QStringLiteral("100"));
}

TEST_F(NumberMotionTest, ACountChangedMidwayContinuesFromTheShownValue) {
  QorCountUp count(100, {.from = 0});
  count.show();
  step(300ms);
  const double shown = count.shownValue();
  // Halfway through, the count turns toward 50. It must start from the number on screen rather
  // than from 0 or 100, and it gets a full 600 ms run of its own.
  count.setValue(50);
  EXPECT_NEAR(count.shownValue(), shown, 1e-9);
  step(600ms);
  EXPECT_EQ(count.text(), QStringLiteral("50"));
}

TEST_F(NumberMotionTest, EachChangeGetsAFreshBadgeThatSettles) {
  QorCountUp count(40, {.showDelta = true});
  count.show();
  EXPECT_EQ(count.delta(), nullptr);
  // 37 - 40 = -3, shown with a down triangle and a true minus. The spoken label puts the direction
  // in words and leaves the sign out.
  count.setValue(37);
  ASSERT_NE(count.delta(), nullptr);
  EXPECT_EQ(count.delta()->chipText(), QStringLiteral("\u25BC \u22123"));
  EXPECT_EQ(count.delta()->accessibleName(), QStringLiteral("Down 3"));
  EXPECT_EQ(count.accessibleName(), QStringLiteral("37"));
  EXPECT_EQ(count.changeSerial(), 1);
  QPointer<QorDelta> first = count.delta();
  step(2100ms);
  EXPECT_TRUE(first->isSettled());
  // The badge compares with the previous value: 45 - 37 = +8, not the +5 it would be from the
  // first value of 40.
  count.setValue(45);
  // No time passes, but queued events are still delivered, which lets the old badge go before the
  // check.
  step(0ms);
  EXPECT_TRUE(first.isNull()) << "a change makes a new badge";
  EXPECT_FALSE(count.delta()->isSettled());
  EXPECT_EQ(count.delta()->chipText(), QStringLiteral("\u25B2 +8"));
  test::grabToPng(&count, QStringLiteral("count-up-delta"));
}

TEST_F(NumberMotionTest, ReducedMotionJumpsButStillShowsTheBadge) {
  // With motion reduced, the start of 0 is skipped and the final number stands there at once. The
  // badge carries information rather than motion, so it still appears.
  reduceMotion();
  QorCountUp count(10, {.from = 0, .showDelta = true});
  count.show();
  EXPECT_FALSE(count.isCounting());
  EXPECT_EQ(count.text(), QStringLiteral("10"));
  count.setValue(12);
  EXPECT_FALSE(count.isCounting());
  EXPECT_EQ(count.text(), QStringLiteral("12"));
  ASSERT_NE(count.delta(), nullptr);
  EXPECT_EQ(count.delta()->chipText(), QStringLiteral("\u25B2 +2"));
}

TEST_F(NumberMotionTest, DeltaTextsColoursAndLabels) {
  // The arrow follows the raw change and the digits the rounded one, so a rise of 0.4 points up
  // beside a 0 without a plus.
  QorDelta small(0.4);
  EXPECT_EQ(small.chipText(), QStringLiteral("\u25B2 0"));
  EXPECT_EQ(small.accessibleName(), QStringLiteral("Up 0"));
  QorDelta big(-1500);
  EXPECT_EQ(big.chipText(), QStringLiteral("\u25BC \u22121500"));
  EXPECT_EQ(big.accessibleName(), QStringLiteral("Down 1500"));
  QorDelta labelled(3, {.label = QStringLiteral("Sprint")});
  EXPECT_EQ(labelled.chipText(), QStringLiteral("\u25B2 +3 Sprint"));
  EXPECT_EQ(labelled.accessibleName(), QStringLiteral("Up 3 Sprint"));
  QorDelta formatted(-2.25, {.format = [](double v) { return QString::number(v, 'f', 2); }});
  EXPECT_EQ(formatted.chipText(), QStringLiteral("\u25BC \u22122.25"));
  // A change of zero asks for no room at all in a layout.
  QorDelta zero(0);
  EXPECT_EQ(zero.sizeHint(), QSize(0, 0));
}

TEST_F(NumberMotionTest, DeltaSettlesToItsArrowOnlyWhenAsked) {
  QorDelta settling(5, {.settles = true});
  QorDelta staying(5);
  settling.show();
  staying.show();
  const int chipWidth = settling.sizeHint().width();
  // The badge still holds its text at 1.9 s and is settled by 2.1 s. The width is compared only
  // 400 ms later, once the chip has had time to shrink.
  step(1900ms);
  EXPECT_FALSE(settling.isSettled());
  step(200ms);
  EXPECT_TRUE(settling.isSettled());
  step(400ms);
  EXPECT_LT(settling.sizeHint().width(), chipWidth) << "the arrow alone";
  EXPECT_FALSE(staying.isSettled());
}

TEST_F(NumberMotionTest, RollingNumberPadsWithBlankSlotsThatFadeIn) {
  QorRollingNumber number(7);
  number.show();
  // Short numbers are padded to three slots so that a longer one has digits to roll into. The
  // padding has no width or opacity until it is used, so a lone 7 is as wide as one slot.
  EXPECT_EQ(number.slotText(), QStringLiteral("  7"));
  EXPECT_EQ(number.slotCount(), 3);
  EXPECT_EQ(number.sizeHint().width(), int(std::ceil(number.slotWidth()))) << "blank slots take no width";
  EXPECT_EQ(number.slotOpacity(0), 0);
  number.setValue(123);
  EXPECT_EQ(number.slotPosition(0), 0) << "a blank slot's digit rolls from 0";
  step(200ms);
  EXPECT_GT(number.slotPosition(0), 0);
  EXPECT_LT(number.slotPosition(0), 1);
  EXPECT_GT(number.slotOpacity(0), 0);
  // Staying between 3 and 7 shows that the digit goes straight back through 6, 5 and 4, not on
  // through 9 and 0.
  EXPECT_LT(number.slotPosition(2), 7) << "the last digit rolls back from 7 to 3";
  EXPECT_GT(number.slotPosition(2), 3);
  step(200ms);
  EXPECT_EQ(number.slotPosition(2), 3);
  EXPECT_EQ(number.slotOpacity(0), 1);
  EXPECT_EQ(number.accessibleName(), QStringLiteral("123"));

  QorRollingNumber negative(-5);
  EXPECT_EQ(negative.accessibleName(), QStringLiteral("-5"));
  // The other number now shows three digits, so a third of its width is about one digit. Being
  // wider than that leaves room for the minus.
  EXPECT_GT(negative.sizeHint().width(), number.sizeHint().width() / 3) << "a minus before the digit";
}

TEST_F(NumberMotionTest, DrawnMoveWaitsForItsDelayThenDraws) {
  QorDrawnMove up(3, 200ms);
  up.show();
  EXPECT_EQ(up.accessibleName(), QStringLiteral("up 3"));
  EXPECT_EQ(up.color(), QorColors::success());
  step(192ms);
  EXPECT_EQ(up.progress(), 0) << "nothing drawn during the delay";
  EXPECT_EQ(up.numberOpacity(), 0);
  step(208ms);
  // 400 ms on the clock less the 200 ms delay is half of a 400 ms drawing time. The step after
  // this reaches 608 ms, past the end at 600.
  EXPECT_NEAR(up.progress(), CubicBezier::standard()(0.5), 1e-9);
  step(208ms);
  EXPECT_EQ(up.progress(), 1);
  EXPECT_EQ(up.numberOpacity(), 1);

  // No change has a name and a muted colour but no number. A fall gives its number without a sign,
  // as the direction is told by the mark and the name.
  QorDrawnMove flat(0);
  EXPECT_EQ(flat.accessibleName(), QStringLiteral("no change"));
  EXPECT_EQ(flat.numberText(), QString());
  EXPECT_EQ(flat.color(), QorColors::textMuted());
  QorDrawnMove down(-2);
  EXPECT_EQ(down.accessibleName(), QStringLiteral("down 2"));
  EXPECT_EQ(down.numberText(), QStringLiteral("2"));

  reduceMotion();
  QorDrawnMove still(4, 300ms);
  still.show();
  // No step is taken after show(), so reduced motion must skip the 300 ms delay as well as the
  // drawing.
  EXPECT_EQ(still.progress(), 1);
}

TEST_F(NumberMotionTest, NumberViewsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QWidget row;
    // A plain QWidget paints no background of its own accord, so the row is told to fill itself
    // with the palette's colour. The numbers are then seen against the background they are meant
    // for.
    row.setAutoFillBackground(true);
    QPalette bg = row.palette();
    bg.setColor(QPalette::Window, palette->background());
    row.setPalette(bg);
    auto* layout = new QHBoxLayout(&row);
    layout->addWidget(new QorCountUp(1280));
    layout->addWidget(new QorDelta(3, {.label = QStringLiteral("Sprint")}));
    layout->addWidget(new QorDelta(-12));
    layout->addWidget(new QorRollingNumber(42));
    layout->addWidget(new QorDrawnMove(2));
    layout->addWidget(new QorDrawnMove(-1));
    layout->addWidget(new QorDrawnMove(0));
    row.show();
    // Long enough for the drawn moves to finish, so the picture shows every view at rest.
    step(1000ms);
    test::grabToPng(&row, QStringLiteral("number-motion-%1").arg(palette->isDark() ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor
