// A session the backend refuses, through the app's HTTP stack and real
// sockets against the fake backend: reads refused together share one
// refresh and go again with its token, a token a refresh just gave is not
// refreshed again; a refused refresh ends the session
// and says so; a refresh that finds nobody answering keeps it (and holds
// the next one back).
#include "app/core/backend/auth_revision.h"
#include "lib/backend/auth_refresh_policy.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor::test {
namespace {

class RefusedSessionFlowTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    listener = std::make_unique<AuthRevisionListener>();
    backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", "r1"}}});
    signIn();
    backend.clearRequests();
  }
  void TearDown() override {
    listener.reset();
    FakeBackendServiceTest::TearDown();
  }

  static QCoro::Task<backend::RestResult> riders() {
    return SupabaseService::client().from(QStringLiteral("riders")).select().execute();
  }
  Settled<backend::RestResult> settledRead() { return run(qor::settle(riders()), &clock); }
  int refreshes() const {
    int n = 0;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/auth/v1/token")))
      n += r.queryValue(u"grant_type") == u"refresh_token";
    return n;
  }

  std::unique_ptr<AuthRevisionListener> listener;
};

TEST_F(RefusedSessionFlowTest, ReadsRefusedTogetherShareOneRefreshAndGoAgain) {
  backend.rotateSigningKey();  // the old tokens are refused, the session is still known
  auto a = riders();
  auto b = riders();
  auto c = riders();
  for (auto* read : {&a, &b, &c}) EXPECT_EQ(await(std::move(*read)).rows().size(), 1);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(tableRequests(QStringLiteral("riders")).size(), 6) << "each read once refused, once answered";
  EXPECT_TRUE(SupabaseService::isAuthenticated());
  EXPECT_FALSE(sessionExpiredNotice().value());

  // A read refused with the token that refresh gave moments ago is the
  // caller's refusal: no second refresh, and the read is not sent again.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 401,
                   R"({"code":"PGRST301","message":"JWSError JWSInvalidSignature","details":null,"hint":null})", 1);
  backend.clearRequests();
  const Settled<backend::RestResult> again = settledRead();
  ASSERT_TRUE(again.failure);
  EXPECT_EQ(withException<Error>(
                again.failure, [](const Error& e) { return e.code(); }, QString()),
            "PGRST301");
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(tableRequests(QStringLiteral("riders")).size(), 1);
  EXPECT_TRUE(SupabaseService::isAuthenticated());
}

TEST_F(RefusedSessionFlowTest, ARefusedRefreshEndsTheSessionAndARetryableOneKeepsIt) {
  struct Case {
    const char* name;
    bool backendDown;  // the refresh finds nobody answering (503)
  };
  for (const Case& c : {Case{"refresh answered 503", true}, Case{"refresh token unknown", false}}) {
    SCOPED_TRACE(c.name);
    backend.restartAuth();
    if (c.backendDown) backend.failWith(QStringLiteral("/auth/v1/token"), 503);
    backend.clearRequests();
    const Settled<backend::RestResult> read = settledRead();
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(withException<Error>(
                  read.failure, [](const Error& e) { return e.code(); }, QString()),
              "PGRST301");
    EXPECT_EQ(SupabaseService::isAuthenticated(), c.backendDown);
    EXPECT_EQ(sessionExpiredNotice().value(), !c.backendDown);
    if (c.backendDown) {
      EXPECT_GE(refreshes(), 1);
    } else {
      EXPECT_EQ(refreshes(), 1);
      EXPECT_EQ(tableRequests(QStringLiteral("riders")).size(), 1) << "nothing to send the read again with";
    }
    backend.clearFaults();
    // A refresh that failed holds the next one back for a while.
    clock.advance(backend::auth_policy::kFailedRefreshWait);
  }
  // Signing in again starts without the notice.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"),
                                                          QStringLiteral("secret-pw")));
  EXPECT_FALSE(sessionExpiredNotice().value());
}

}  // namespace
}  // namespace qor::test
