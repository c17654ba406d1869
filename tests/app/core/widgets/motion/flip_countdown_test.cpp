/*
 * Checks a countdown built from flipping digit cards: how a remaining time splits into groups,
 * what is shown as time passes, and how digits and labels look. The static helpers are tested with
 * plain numbers. The widget tests set a start relative to the virtual clock, show the countdown
 * and step that same clock, so each expected text is the first remaining time less the time
 * stepped.
 */
#include "app/core/widgets/motion/qor_flip_countdown.h"
#include "app/core/widgets/motion/qor_flip_digit.h"
#include "app/core/widgets/qor_text_line.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

namespace qor {
namespace {

using namespace std::chrono_literals;

class FlipCountdownTest : public test::MotionTest {
 protected:
  // Reads the clock that step() advances. A start taken from the real time would have no fixed
  // distance to what the countdown sees.
  QDateTime now() const { return clock.nowDateTime(); }
};

TEST_F(FlipCountdownTest, GroupsAndLabelForARemainingTime) {
  // 1 day, 2 hours, 3 minutes and 4 seconds make 93,784 s. The days are written without padding,
  // the other groups with two digits, and the spoken label leaves the seconds out.
  const qint64 ms = ((((1 * 24 + 2) * 60 + 3) * 60) + 4) * 1000;
  QStringList texts, labels;
  for (const auto& g : QorFlipCountdown::groupsFor(ms, true)) {
    texts << g.text;
    labels << g.label;
  }
  EXPECT_EQ(texts, (QStringList{"1", "02", "03", "04"}));
  EXPECT_EQ(labels, (QStringList{"DAYS", "HRS", "MIN", "SEC"}));
  EXPECT_EQ(QorFlipCountdown::labelFor(ms), QStringLiteral("1 days 2 hours 3 minutes to the start"));
  EXPECT_EQ(QorFlipCountdown::groupsFor(ms, false).size(), 3);
}

TEST_F(FlipCountdownTest, AfterTheStartItStaysOnZerosAndKeepsTicking) {
  QorFlipCountdown countdown(now().addSecs(2), 24, true);
  countdown.show();
  // Three seconds past the start the difference would be negative, so this checks that it is held
  // at zero instead of counting on below it.
  step(5s);
  EXPECT_EQ(countdown.shownGroups(), (QStringList{"0", "00", "00", "00"}));
  EXPECT_EQ(countdown.accessibleName(), QStringLiteral("0 days 0 hours 0 minutes to the start"));
  EXPECT_GT(clock.pendingTimers(), 0) << "the timer keeps ticking";
}

TEST_F(FlipCountdownTest, CardsFlipInFromBlankOneAfterAnother) {
  QorFlipCountdown countdown(now().addSecs(((1 * 24 + 2) * 60 + 3) * 60 + 4), 28, true);
  countdown.show();
  const QList<QorFlipDigit*> cards = countdown.cards();
  // One card for the single day digit and two each for hours, minutes and seconds. With six gaps
  // between seven cards, the last delay of 360 ms means 60 ms from card to card.
  ASSERT_EQ(cards.size(), 7);
  EXPECT_EQ(cards[6]->delay(), 360ms) << "the seventh card starts 360 ms after the first";
  EXPECT_EQ(cards[0]->oldDigit(), QLatin1Char(' '));
  EXPECT_TRUE(cards[6]->isFlipping());
  step(800ms);
  EXPECT_FALSE(cards[6]->isFlipping());
  EXPECT_EQ(cards[6]->progress(), 1);
  // 1.8 s have now passed since the countdown was shown: the seconds have gone from 04 to 03 and
  // not yet to 02.
  step(1s);
  EXPECT_EQ(countdown.shownGroups().last(), QStringLiteral("03")) << "a second later";
  test::grabToPng(&countdown, QStringLiteral("flip-countdown"));
}

TEST_F(FlipCountdownTest, ADaysGroupThatLosesADigitDropsItsLastCard) {
  // 10 days and 30 s, less the 60 s stepped below, leaves 9 days 23:59:30. The days text shrinks
  // from two digits to one while the countdown is on screen.
  QorFlipCountdown countdown(now().addSecs(10 * 86400 + 30), 24, false);
  countdown.show();
  EXPECT_EQ(countdown.shownGroups().first(), QStringLiteral("10"));
  step(60s);
  EXPECT_EQ(countdown.shownGroups().first(), QStringLiteral("9"));
  EXPECT_EQ(countdown.shownGroups().at(1), QStringLiteral("23"));
}

TEST_F(FlipCountdownTest, ReducedMotionShowsEveryChangeAtOnce) {
  reduceMotion();
  QorFlipCountdown countdown(now().addSecs(65), 24, true);
  countdown.show();
  for (QorFlipDigit* card : countdown.cards()) EXPECT_FALSE(card->isFlipping());
  // 65 s is 1 minute 5 seconds, so one second later the last group reads 04, with its card already
  // at the end of its flip.
  step(1s);
  EXPECT_EQ(countdown.shownGroups().last(), QStringLiteral("04"));
  for (QorFlipDigit* card : countdown.cards()) EXPECT_EQ(card->progress(), 1);
}

TEST_F(FlipCountdownTest, GroupLabelsReadOnEitherPalette) {
  QorFlipCountdown countdown(now().addSecs(65), 24, true);
  const auto labels = countdown.findChildren<QorTextLine*>(QStringLiteral("qor-flip-countdown-label"));
  ASSERT_EQ(labels.size(), 4);
  EXPECT_EQ(labels.first()->text(), QStringLiteral("DAYS"));
  EXPECT_EQ(labels.first()->color(), test::argb(0xFFB4BCC6)) << "the soft grey on the dark palette";
  // The labels exist already and no events are run after this call, so they must take the new
  // palette at once. The expected colour is worked out after the switch, because legible() is
  // asked under the active palette.
  QorColors::activate(QorPalette::light());
  for (const QorTextLine* label : labels) {
    EXPECT_EQ(label->color(), QorColors::legible(test::argb(0xFFB4BCC6)));
    EXPECT_GE(QorColors::contrastRatio(label->color(), QorPalette::light().background()), 4.5);
  }
}

// Every digit stands inside its card with room on each side, at every size
// the countdowns use, and is still the card's main mark, not a speck.
TEST_F(FlipCountdownTest, DigitsFitTheirCards) {
  for (int size : {24, 28, 32}) {
    const QRectF card(QPointF(0, 0), QorFlipDigit::cardSize(size));
    for (char16_t d = u'0'; d <= u'9'; ++d) {
      SCOPED_TRACE(testing::Message() << "size " << size << ", digit " << char(d));
      const QRectF ink = QorFlipDigit::glyphRect(QChar(d), size);
      // Shrinking the card by 2 px on each side turns the containment test into a margin test.
      // Containment alone would also pass for a tiny digit, hence the lower bound on the height
      // that follows.
      EXPECT_TRUE(card.adjusted(2, 2, -2, -2).contains(ink)) << "ink " << ink.width() << " x " << ink.height()
                                                             << " on a card " << card.width() << " wide";
      EXPECT_GT(ink.height(), 0.4 * card.height());
    }
  }
}

}  // namespace
}  // namespace qor
