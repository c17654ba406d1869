#pragma once

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "tests/app/features/view_window_fixture.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::test {

// A ZRL sheet opened over the demo league by its manager; whatever sheet is
// still open when the case ends is dismissed and its task run out.
template <class Result>
class ZrlSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 1000});
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    if (sheet) run(std::move(*sheet));
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  std::optional<QCoro::Task<Result>> sheet;
};

}  // namespace qor::test
