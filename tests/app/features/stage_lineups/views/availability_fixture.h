#pragma once

#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_availability.h"
#include "tests/support/fake_backend/fake_procedures.h"

namespace qor::test {

// Views of the availability, planner and race objective areas in an
// offscreen window over the demo league with the fake's procedures, through
// the app's services and HTTP stack.
class AvailabilityViewTest : public ViewWindowTest {
 protected:
  static constexpr const char* kTeam = "30000000-0000-4000-8000-000000000001";
  static constexpr const char* kOtherTeam = "30000000-0000-4000-8000-000000000002";
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";
  static constexpr const char* kRider = "60000000-0000-4000-8000-000000000002";
  static constexpr const char* kStage4 = "40000000-0000-4000-8000-000000000004";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    installFakeAvailability(backend);
    openWindow({900, 900});
  }
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  void signInManager() { signInAs("manager@demo.qorvane.test"); }
  void signInRider() { signInAs("rider@demo.qorvane.test"); }

  // Presses Escape on the topmost layer, as a user dismissing it would.
  void pressEscape() {
    if (QorModal* layer = topLayer()) layer->dismiss(QorModal::DismissBy::escape);
    settle();
  }
  QList<QJsonObject> rpcCalls(const char* name) const {
    QList<QJsonObject> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name)))
      out << r.json().toObject();
    return out;
  }
};

}  // namespace qor::test
