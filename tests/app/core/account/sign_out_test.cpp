// The sign-out the user asks for, against the local backend on virtual time:
// the features' steps before it start together and share one time limit, so
// a step the backend holds keeps none of the others from reaching it with
// the user's session; one sign-out runs at a time, and its controls show it.
#include "app/core/account/sign_out.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/account/views/sign_out_control.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> callStep(QString procedure) {
  co_await SupabaseService::client().rpc(procedure);
}

class SignOutTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
  }
  void TearDown() override {
    backend.releaseStalled();
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  void addStep(const QString& procedure) {
    backend.setRpcResult(procedure, QJsonObject{{"ok", true}});
    FeatureRegistry::instance().addBeforeSignOut(procedure, [procedure] { return callStep(procedure); });
  }
  // Who the backend saw call `procedure`: one entry a call, the caller's id.
  QStringList callersOf(const QString& procedure) const {
    QStringList callers;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + procedure)) callers << r.userId;
    return callers;
  }
};

TEST_F(SignOutTest, AHeldStepKeepsNoOtherFromTheSessionAndTheySharedOneLimit) {
  const QString me = signIn();
  // The first step's answer never comes; the others come after it.
  addStep(QStringLiteral("step_held"));
  addStep(QStringLiteral("step_second"));
  addStep(QStringLiteral("step_third"));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/step_held"));
  const Micros started = clock.monotonic();

  // A sign-out control's "Sign out"; a second one stands for every other
  // sign-out control.
  QPushButton page(QStringLiteral("Sign out"));
  QPushButton other(QStringLiteral("Sign out"));
  followSignOut(&page);
  followSignOut(&other);
  QObject::connect(&page, &QPushButton::clicked, &page, [] { startDetached(signOutUser()); });
  QPushButton* button = &page;
  ASSERT_EQ(button->text(), QStringLiteral("Sign out"));
  button->click();
  EXPECT_TRUE(signOutRunning().value());
  ASSERT_TRUE(waitUntil([&] { return callersOf(QStringLiteral("step_third")).size() == 1; }))
      << "every step starts at once";
  for (QPushButton* b : {button, &other}) {
    EXPECT_EQ(b->text(), QStringLiteral("Signing out…"));
    EXPECT_FALSE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);  // takes no second click
  }
  // A second ask while it runs starts nothing of its own and ends with the first.
  run(signOutUser(), &clock);

  EXPECT_EQ(clock.monotonic() - started, Micros(kBeforeSignOutLimit)) << "one limit for all the steps";
  EXPECT_FALSE(SupabaseService::currentUser().has_value());
  EXPECT_FALSE(signOutRunning().value());
  for (const char* step : {"step_held", "step_second", "step_third"})
    EXPECT_EQ(callersOf(QString::fromLatin1(step)), QStringList{me}) << step << ": sent once, with the user's session";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/logout")).size(), 1) << "one sign-out";
  pumpEvents();
  EXPECT_EQ(button->text(), QStringLiteral("Sign out"));
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(SignOutTest, StepsThatEndInTimeEndTheSessionAtOnceAndAFailingOneStopsNothing) {
  signIn();
  addStep(QStringLiteral("step_fine"));
  backend.rpcError(QStringLiteral("step_refused"), 400, QStringLiteral("P0001"), QStringLiteral("no"));
  FeatureRegistry::instance().addBeforeSignOut(QStringLiteral("step_refused"),
                                               [] { return callStep(QStringLiteral("step_refused")); });
  const Micros started = clock.monotonic();
  run(signOutUser(), &clock);
  EXPECT_LT(clock.monotonic() - started, Micros(kBeforeSignOutLimit)) << "no wait for the limit";
  EXPECT_FALSE(SupabaseService::currentUser().has_value());
  EXPECT_EQ(callersOf(QStringLiteral("step_fine")).size(), 1);

  // Signed in again, the next sign-out runs as the first did.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"),
                                                          QStringLiteral("secret-pw")));
  run(signOutUser(), &clock);
  EXPECT_FALSE(SupabaseService::currentUser().has_value());
  EXPECT_EQ(callersOf(QStringLiteral("step_fine")).size(), 2);
}

// While the sign-out waits on a held step, the session it was asked to end
// ends another way and another account signs in: at the limit the old
// sign-out ends nothing of the new one.
TEST_F(SignOutTest, ASignOutEndsOnlyTheSessionItWasAskedToEnd) {
  signIn();
  const QString second = backend.addUser(QStringLiteral("second@example.com"), QStringLiteral("other-pw"));
  addStep(QStringLiteral("step_held"));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/step_held"));
  const Micros started = clock.monotonic();
  QCoro::Task<> signingOut = signOutUser();
  ASSERT_TRUE(waitUntil([&] { return callersOf(QStringLiteral("step_held")).size() == 1; }));

  auto& auth = SupabaseService::client().auth();
  run(auth.signOut());
  run(auth.signInWithPassword(QStringLiteral("second@example.com"), QStringLiteral("other-pw")));
  ASSERT_EQ(SupabaseService::currentUserId(), second);

  run(std::move(signingOut), &clock);
  EXPECT_EQ(clock.monotonic() - started, Micros(kBeforeSignOutLimit)) << "it ran to its limit";
  EXPECT_FALSE(signOutRunning().value());
  EXPECT_EQ(SupabaseService::currentUserId(), second) << "the newer sign-in stands";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/logout")).size(), 1) << "only the first session's own";
}

}  // namespace
}  // namespace qor::test
