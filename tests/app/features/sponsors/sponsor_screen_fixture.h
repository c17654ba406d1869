#pragma once

#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <QJsonArray>
#include <QPushButton>

namespace qor::test {

// The sponsor page's views in an offscreen window over the demo league (the
// seed tools/run serves), through the app's services and HTTP stack.
class SponsorScreenTest : public ViewWindowTest {
 protected:
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 800});
  }
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  // The manager is also given a league role: league staff looking at a team.
  void makeManagerLeagueStaff() {
    QJsonArray roles = backend.table(QStringLiteral("rider_roles"));
    roles.append(QJsonObject{{"rider_id", kManager}, {"role", "executive_staff"}, {"scope_type", "league"},
                             {"scope_id", QJsonValue::Null}});
    backend.setTable(QStringLiteral("rider_roles"), roles);
  }
};

}  // namespace qor::test
