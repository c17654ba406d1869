// The small live painters drawn offscreen at a fixed size, and when the
// speaking bars, the attack pulse and an alert card's entry move.
#include "app/features/ds_live/views/live_painters.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/views/live_motion.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QPainter>
#include <QSet>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// A new QImage holds undefined pixels, so it is cleared first; the alpha channel then tells
// painted pixels from untouched ones.
QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

TEST(LiveEnergyPainter, AnEmptyBarIsOnlyTheGroundAndTheTenCells) {
  QImage img = canvas(200, 8);
  {
    // The painter lives in its own block so that it has ended before the pixels are read.
    QPainter p(&img);
    paintEnergyBar(p, img.size(), 0.0, QorColors::success());
  }
  QSet<QRgb> seen;
  for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, 4));
  const QRgb ground = QorColors::surfaceLight().rgba();
  EXPECT_EQ(seen.size(), 2) << "the ground and the separators' colour, nothing of the bar";
  EXPECT_TRUE(seen.contains(ground));
  // Ten cells on 200 px are 20 px each, so x 20 lies on the first boundary.
  EXPECT_NE(img.pixel(20, 4), ground);
  // Nine separators, two pixels each at this width.
  int cells = 0;
  for (int x = 0; x < img.width(); ++x) cells += img.pixel(x, 4) != ground;
  EXPECT_EQ(cells, 18);
}

TEST(LiveEnergyPainter, TheBarFillsItsFractionAndBrightensToTheRight) {
  QImage img = canvas(200, 8);
  const QColor green = QorColors::success();
  {
    QPainter p(&img);
    paintEnergyBar(p, img.size(), 0.45, green);
  }
  // The bar ends at 0.45 × 200 = 90, which makes x 89 its last pixel. The probes at 150 and 5 lie
  // inside cells, away from the boundaries at multiples of 20, so no separator is mistaken for the
  // bar.
  EXPECT_EQ(img.pixel(150, 4), QorColors::surfaceLight().rgba()) << "beyond the fraction";
  EXPECT_NE(img.pixel(5, 4), QorColors::surfaceLight().rgba());
  // Sums the differences of the three channels, which leaves a small tolerance for the rounding of
  // the gradient.
  const auto distance = [&](QRgb c) {
    return std::abs(qRed(c) - green.red()) + std::abs(qGreen(c) - green.green()) + std::abs(qBlue(c) - green.blue());
  };
  EXPECT_LE(distance(img.pixel(89, 4)), 6) << "full colour at the bar's end";
  EXPECT_GT(distance(img.pixel(0, 4)), distance(img.pixel(89, 4)) + 10) << "75 % at its start";
}

TEST(LiveSparkPainter, OneValueDrawsNothing) {
  QImage img = canvas(120, 63);
  // The copy shares its pixels until img is painted on, and painting detaches img, so blank stays
  // as it was.
  const QImage blank = img;
  {
    QPainter p(&img);
    paintSparkline(p, img.size(), {4.2}, QorColors::accent());
    paintSparkline(p, img.size(), {}, QorColors::accent());
  }
  EXPECT_EQ(img, blank);
}

TEST(LiveSparkPainter, ValuesBelowSixAreScaledToSixPointThree) {
  QImage img = canvas(120, 63);
  {
    QPainter p(&img);
    // At 63 px high one unit of value takes exactly 10 px, which puts the dashes and the line on
    // whole rows. If the scale followed the largest value, here 3, the line would lie at the top
    // edge instead.
    paintSparkline(p, img.size(), {3, 3}, QorColors::accent());
  }
  // y(5.5) = 63 − 5.5 / 6.3 × 63 = 8: the dashes' row; y(3) = 33: the line.
  EXPECT_GT(qAlpha(img.pixel(1, 8)), 0) << "a dash";
  EXPECT_EQ(qAlpha(img.pixel(4, 8)), 0) << "a gap between dashes";
  EXPECT_EQ(qAlpha(img.pixel(1, 7)), 0);
  EXPECT_EQ(qAlpha(img.pixel(1, 20)), 0) << "above the line";
  EXPECT_GT(qAlpha(img.pixel(60, 33)), 200) << "the line";
  EXPECT_GT(qAlpha(img.pixel(60, 50)), 0) << "the fill under it";
}

class LiveMotionTest : public VirtualTimeTest {
 protected:
  // The override is global and would otherwise carry over into whichever test runs next.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
  // Paints the widget anew on a cleared canvas, so two shots differ only when what the widget
  // draws has changed.
  static QImage shot(QWidget& w) {
    QImage img = canvas(w.width(), w.height());
    w.render(&img);
    return img;
  }
};

TEST_F(LiveMotionTest, SpeakingBarsStandStillAtHalfThreeQuartersAndHalfWithMotionOff) {
  // Set before the bars exist, so they never get the chance to start beating.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  LiveSpeakingBars bars(34);  // a 40 px square: R 20, centre (20, 20)
  bars.show();
  EXPECT_FALSE(bars.isBeating());
  const QImage first = shot(bars);
  clock.advance(milliseconds(250));
  EXPECT_EQ(shot(bars), first) << "nothing moves";

  const QColor green = QorColors::success();
  // Middle bar (x 20): ±0.62 × 15 = rows 10.7…29.3; outer bars (x 20 ± 8.84): ±6.2 = 13.8…26.2.
  EXPECT_EQ(QColor::fromRgba(first.pixel(20, 11)), green);
  EXPECT_NE(QColor::fromRgba(first.pixel(20, 9)), green);
  // The outer bars stand around columns 11 and 29. The left one is probed at its upper end and the
  // right one at its lower end, so together they show that the bars are centred on row 20.
  EXPECT_EQ(QColor::fromRgba(first.pixel(11, 15)), green);
  EXPECT_NE(QColor::fromRgba(first.pixel(11, 12)), green);
  EXPECT_EQ(QColor::fromRgba(first.pixel(29, 25)), green);
  EXPECT_NE(QColor::fromRgba(first.pixel(29, 28)), green);
}

TEST_F(LiveMotionTest, SpeakingBarsBeatEverySixHundredMillisecondsWithMotion) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  LiveSpeakingBars bars(34);
  bars.show();
  ASSERT_TRUE(bars.isBeating());
  const QImage first = shot(bars);
  clock.advance(milliseconds(208));
  EXPECT_NEAR(bars.phase(), 208.0 / 600, 0.03);
  EXPECT_NE(shot(bars), first);
  // 808 ms in all is one full beat of 600 and 208 more, so the phase must be back near 0.35
  // instead of resting at the end.
  clock.advance(milliseconds(600));
  EXPECT_TRUE(bars.isBeating()) << "it repeats";
  EXPECT_NEAR(bars.phase(), 208.0 / 600, 0.06);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // The setting changes while the bars are on show, and this call makes them take it up without
  // being rebuilt.
  bars.syncMotion();
  EXPECT_FALSE(bars.isBeating());
  EXPECT_TRUE(bars.isStill());
}

TEST_F(LiveMotionTest, AnAttackPulseReplaysOnlyWhenTheFlagTurnsOn) {
  // Declared first and so destroyed last: it outlives both pulses, which are given its address.
  QWidget owner;
  LiveAttackPulse pulse(&owner);
  pulse.setActive(true);
  ASSERT_TRUE(pulse.isRunning());
  clock.advance(milliseconds(600));
  const double mid = pulse.value();
  EXPECT_NEAR(mid, 0.5, 0.03);
  pulse.setActive(true);  // rebuilt, still attacking
  // The clock has not moved since mid was read, so the values can be compared exactly; a restart
  // would show 0.
  EXPECT_EQ(pulse.value(), mid) << "no replay while the flag stays on";
  // Half the pulse took 600 ms, so 1300 ms in all is past its end at 1200.
  clock.advance(milliseconds(700));
  EXPECT_FALSE(pulse.isRunning());
  // The flag has been on throughout, so the finished pulse stays finished. It has to go off and on
  // again to replay, as the next steps do.
  pulse.setActive(true);
  EXPECT_FALSE(pulse.isRunning());
  pulse.setActive(false);
  EXPECT_FALSE(pulse.isRunning()) << "nothing on the way back";
  pulse.setActive(true);
  EXPECT_TRUE(pulse.isRunning());
  EXPECT_EQ(pulse.value(), 0.0);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  LiveAttackPulse still(&owner);
  still.setActive(true);
  EXPECT_FALSE(still.isRunning());
}

TEST_F(LiveMotionTest, AnAlertCardEntersOnceWhenFreshAndShowsAtOnceOtherwise) {
  QWidget owner;
  // The entry plays for a fresh card with motion allowed; each of the other three combinations
  // goes straight to the end value of 1.
  const struct {
    bool fresh;
    bool reduce;
    bool plays;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
  for (const auto& c : cases) {
    setPlatformReduceMotionForTesting(std::optional<bool>(c.reduce));
    LiveEntryAnimation entry(&owner);
    entry.sync(c.fresh);
    // Counts as started even when nothing plays, so that a later sync can't begin the entry after
    // the card is already on show.
    EXPECT_TRUE(entry.hasStarted());
    EXPECT_EQ(entry.isRunning(), c.plays) << c.fresh << c.reduce;
    EXPECT_EQ(entry.value(), c.plays ? 0.0 : 1.0);
    clock.advance(milliseconds(300));
    entry.sync(c.fresh);
    // A quarter of the way after 300 ms; a second start would have put the value back to 0.
    EXPECT_NEAR(entry.value(), c.plays ? 0.25 : 1.0, 0.02) << "the entry does not start over";
    clock.advance(milliseconds(1000));
    EXPECT_FALSE(entry.isRunning());
  }
}

}  // namespace
}  // namespace qor::test
