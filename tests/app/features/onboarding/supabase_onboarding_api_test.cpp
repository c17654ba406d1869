// The onboarding calls against the fake backend, through the app's HTTP stack.
#include "app/features/onboarding/services/supabase_onboarding_api.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_onboarding.h"
#include "tests/support/harness/qt_printers.h"

namespace qor {
namespace {

// Runs the onboarding API against the fake backend and checks the requests, table rows and service
// state that result, both when calls succeed and when the rider is signed out, has no row or is
// refused. A test that needs a user calls signIn first and keys its riders row by the id that
// returns. The status and milestone services are singletons that outlive a test, so both are
// cleared before and after each one.
class SupabaseOnboardingApiTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    test::FakeBackendServiceTest::SetUp();
    test::installFakeOnboarding(backend);
    backend.setTable(QStringLiteral("rider_attribute_recompute_queue"), {});
    backend.setTable(QStringLiteral("rider_milestones"), {});
    OnboardingStatusService::instance().clear();
    // A milestone load another test left running (for a user of the same id,
    // on its closed client) must not stand in for this test's reload.
    MilestoneService::instance().clear();
  }
  void TearDown() override {
    OnboardingStatusService::instance().clear();
    MilestoneService::instance().clear();
    test::FakeBackendServiceTest::TearDown();
  }
  SupabaseOnboardingApi api;
};

TEST_F(SupabaseOnboardingApiTest, SignedOutThereIsNoNameAndNothingIsWritten) {
  EXPECT_EQ(await(api.currentName()), std::nullopt);
  await(api.saveSpecialty(QStringLiteral("climber")));
  // No request at all, not even a read: without a user both calls have to end before they reach
  // the network.
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SupabaseOnboardingApiTest, TheNameIsTheRowsOwnAndNoRowGivesNone) {
  const QString id = signIn();
  backend.setTable(QStringLiteral("riders"), {});
  EXPECT_EQ(await(api.currentName()), std::nullopt);
  backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", id}, {"display_name", "Ann Climb"}}});
  EXPECT_EQ(await(api.currentName()), QStringLiteral("Ann Climb"));
}

TEST_F(SupabaseOnboardingApiTest, AFailedSpecialtyIsSwallowedAndAsksForNoRecompute) {
  const QString id = signIn();
  backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", id}}});
  // Only the first request to riders fails. That saveSpecialty returns without throwing is part of
  // the check, and the recompute may be queued only after the row was written.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, {}, 1);
  await(api.saveSpecialty(QStringLiteral("climber")));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rider_attribute_recompute_queue")).isEmpty());

  // A second pick replaces the queued request rather than adding one.
  await(api.saveSpecialty(QStringLiteral("puncher")));
  await(api.saveSpecialty(QStringLiteral("sprinter")));
  EXPECT_EQ(backend.table(QStringLiteral("riders"))[0].toObject().value("specialty").toString(), "sprinter");
  EXPECT_EQ(backend.table(QStringLiteral("rider_attribute_recompute_queue")).size(), 1);
}

TEST_F(SupabaseOnboardingApiTest, ARefusedFinishLeavesOnboardingAsItWas) {
  signIn();
  backend.rpcError(QStringLiteral("fn_complete_onboarding"), 400, QStringLiteral("P0001"),
                   QStringLiteral("That rider name is already taken"));
  EXPECT_THROW(await(api.complete(QStringLiteral("Ann"), std::nullopt)), std::exception);
  // Unknown is what the clear in SetUp left, so the refused call must not have touched the status.
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::unknown);

  // The scripted refusal is taken out first, then the working procedure is installed again for the
  // second try.
  backend.rpc().remove(QStringLiteral("fn_complete_onboarding"));
  test::installFakeOnboarding(backend);
  await(api.complete(QStringLiteral("Ann"), 42));
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::done);
  await(MilestoneService::instance().ensureLoaded());  // the reload it started, shared
  EXPECT_FALSE(tableRequests(QStringLiteral("rider_milestones")).isEmpty());
}

}  // namespace
}  // namespace qor
