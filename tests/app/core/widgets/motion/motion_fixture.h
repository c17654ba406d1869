#pragma once

#include "app/core/theme/qor_colors.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QCoreApplication>

namespace qor::test {

// Virtual time, motion allowed (unless a test reduces it), the dark palette.
class MotionTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    resetTheme();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    resetTheme();
  }
  static void resetTheme() {
    QorColors::activate(QorPalette::dark());
    qorAccentNotifier().setValue(qorArcticAccent());
    qorThemeModeNotifier().setValue(QorThemeMode::dark);
    qorPlatformBrightness().setValue(QorBrightness::dark);
  }
  static void reduceMotion() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  // Advances virtual time frame by frame, delivering queued events between.
  void step(std::chrono::milliseconds d) {
    clock.advance(d);
    QCoreApplication::processEvents();
  }
};

}  // namespace qor::test
