#pragma once

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "lib/base/notifier.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <optional>

namespace qor::test {

// A page test over the local backend: motion reduced, folding sections with
// no remembered state; afterwards no fault or stalled answer, the dark
// palette and the demo league left for the next test.
class DemoPageTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    DisclosureMemory::instance().resetForTesting();
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    DisclosureMemory::instance().resetForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

}  // namespace qor::test
