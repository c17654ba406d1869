/*
 * Checks the salary cap rule as a plain function first, then the meter widget that shows its
 * result. A table fixes the band and the ratio for pairs of cap and committed salary, and the
 * widget tests read the same bands back as badge text. The bar moves on the fixture's virtual
 * clock, so a test steps through the movement with advance(), while the zero and negative cases
 * turn on reduced motion and read the final fill straight after show().
 */
#include "app/core/economy/cap_pressure.h"
#include "app/features/economy/views/cap_meter.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The ratio is committed over cap, but 0 when there is no cap or the cap is not positive, so the
// band cannot be read from the ratio alone: 100 against a cap of 0 is over with ratio 0. Both
// edges belong to tight: 8000 and 10000 of 10000 are tight, 10001 is over.
TEST(CapPressure, BandsAndRatios) {
  const std::optional<qint64> none;
  const struct {
    std::optional<qint64> cap;
    qint64 committed;
    CapPressureBand band;
    double ratio;
  } cases[] = {
      {none, 5000, CapPressureBand::safe, 0},
      {10000, 7999, CapPressureBand::safe, 0.7999},
      {10000, 8000, CapPressureBand::tight, 0.8},
      {10000, 10000, CapPressureBand::tight, 1.0},
      {10000, 10001, CapPressureBand::over, 1.0001},
      {10000, -500, CapPressureBand::safe, -0.05},
      // A cap of 0 or below cannot hold any salary: whatever is committed is over it.
      {0, 100, CapPressureBand::over, 0},
      {-10, 100, CapPressureBand::over, 0},
      {0, 0, CapPressureBand::safe, 0},
      {0, -5, CapPressureBand::safe, 0},
  };
  for (const auto& c : cases) {
    const CapStatus s = capPressure(c.cap, c.committed);
    // In a failure message -999 means no cap; no row uses it as a real one.
    EXPECT_EQ(s.band, c.band) << c.cap.value_or(-999) << " " << c.committed;
    EXPECT_NEAR(s.ratio, c.ratio, 1e-9) << c.cap.value_or(-999) << " " << c.committed;
    // The finances card's "OVER" and the meter's band are one rule.
    EXPECT_EQ(capExceeded(c.cap, c.committed), c.band == CapPressureBand::over);
  }
  EXPECT_EQ(capBandText(CapPressureBand::over), QStringLiteral("Over cap"));
}

class SalaryCapMeterTest : public VirtualTimeTest {
 protected:
  void TearDown() override {
    // The override outlives the meter, so it is cleared here or it would reach the test that times
    // the bar.
    setPlatformReduceMotionForTesting(std::nullopt);
    VirtualTimeTest::TearDown();
  }
  void advance(int ms) {
    clock.advance(std::chrono::milliseconds(ms));
    pumpEvents();
  }
};

TEST_F(SalaryCapMeterTest, NoCapShowsTheUnboundedLineAndNoBar) {
  SalaryCapMeter meter(5000, std::nullopt);
  meter.show();
  EXPECT_EQ(meter.badgeText(), QStringLiteral("Safe"));
  EXPECT_EQ(meter.unboundedText(), QStringLiteral("Unbounded — no salary cap on your division."));
  EXPECT_FALSE(meter.hasBar());
  EXPECT_TRUE(meter.amountText().isEmpty());
}

TEST_F(SalaryCapMeterTest, TheBarFillsOverSevenHundredMilliseconds) {
  SalaryCapMeter meter(12500, 15000);
  EXPECT_EQ(meter.amountText(), QStringLiteral("12,500 / 15,000 LC"));
  EXPECT_EQ(meter.badgeText(), QStringLiteral("Tight"));
  meter.show();
  EXPECT_EQ(meter.barFill(), 0);
  advance(350);
  // Eased out: well past half way at half time.
  EXPECT_GT(meter.barFill(), 0.55);
  EXPECT_LT(meter.barFill(), 12500.0 / 15000.0);
  // 350 + 400 = 750 ms, just past the end of the movement.
  advance(400);
  EXPECT_NEAR(meter.barFill(), 12500.0 / 15000.0, 1e-9);

  // A new target moves from the value shown.
  meter.setInputs(16000, 15000);
  EXPECT_EQ(meter.badgeText(), QStringLiteral("Over cap"));
  EXPECT_NEAR(meter.barFill(), 12500.0 / 15000.0, 1e-6);
  advance(400);
  // The fill stops at 1.0 while the target keeps the true ratio, 1.0667.
  EXPECT_EQ(meter.barFill(), 1.0);  // over the cap reaches the end before the movement does
  EXPECT_NEAR(meter.barTarget(), 16000.0 / 15000.0, 1e-9);
}

TEST_F(SalaryCapMeterTest, CapOfZero) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  SalaryCapMeter over(100, 0);
  over.show();
  EXPECT_EQ(over.badgeText(), QStringLiteral("Over cap"));
  EXPECT_EQ(over.amountText(), QStringLiteral("100 / 0 LC"));
  // The ratio is 0 for this cap, yet the bar is full because something is committed.
  EXPECT_EQ(over.barFill(), 1.0);

  SalaryCapMeter empty(0, 0);
  empty.show();
  EXPECT_EQ(empty.badgeText(), QStringLiteral("Safe"));
  EXPECT_EQ(empty.barFill(), 0);
}

TEST_F(SalaryCapMeterTest, ANegativeSalaryLeavesTheBarEmpty) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  SalaryCapMeter meter(-500, 10000);
  meter.show();
  EXPECT_EQ(meter.badgeText(), QStringLiteral("Safe"));
  EXPECT_EQ(meter.amountText(), QStringLiteral("-500 / 10,000 LC"));
  EXPECT_EQ(meter.barFill(), 0);
}

}  // namespace
}  // namespace qor::test
