/*
 * Checks when the milestone and onboarding services notify, and which status wins when something
 * changes during a load. Both are singletons, so the fixtures clear them before each test. The
 * onboarding loader waits on a gate, which lets a test act while a refresh is still under way.
 */
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"

#include "lib/base/async.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

namespace qor {
namespace {

using test::ScriptedReply;

class MilestoneTest : public test::ScriptedBackendTest {
 protected:
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    MilestoneService::instance().clear();
  }
};

TEST_F(MilestoneTest, SignedOutALoadGivesAnEmptySetAndNotifiesOnce) {
  int changes = 0;
  QObject context;  // ends the connection with the test
  QObject::connect(&MilestoneService::instance(), &Notifier::changed, &context, [&] { ++changes; });
  // The second load must find the set already loaded: the count stays at 1, and no request is sent
  // while signed out.
  test::run(MilestoneService::instance().ensureLoaded());
  test::run(MilestoneService::instance().ensureLoaded());
  EXPECT_TRUE(MilestoneService::instance().isLoaded());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(http->requests().isEmpty());
}

class OnboardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.clear();
    // The fixture is passed as an argument because a coroutine keeps its parameters in its frame,
    // but not the captures of the lambda that started it.
    service.setLoader([this]() -> QCoro::Task<std::optional<bool>> { return answerWhenReleased(this); });
  }
  void TearDown() override {
    // Puts the real loader back, since the singleton would otherwise keep one that points to a
    // destroyed fixture.
    service.setLoader([] { return OnboardingStatusService::loadFromSupabase(); });
    service.clear();
  }
  static QCoro::Task<std::optional<bool>> answerWhenReleased(OnboardingTest* self) {
    Completer<> gate = self->gate;
    co_await gate;
    // Read after the gate opens, so the answer that counts is the one set at that moment.
    co_return self->answer;
  }
  OnboardingStatusService& service = OnboardingStatusService::instance();
  Completer<> gate;
  std::optional<bool> answer;
};

TEST_F(OnboardingTest, ARefreshFromUnknownNotifiesAtItsEndEvenWhenStillUnknown) {
  int changes = 0;
  QObject context;
  QObject::connect(&service, &Notifier::changed, &context, [&] { ++changes; });
  auto task = service.refresh();
  // The refresh has already run up to the gate, before any event loop turns.
  EXPECT_TRUE(service.isLoading());
  EXPECT_EQ(changes, 0);
  gate.complete();
  test::run(std::move(task));
  EXPECT_FALSE(service.isLoading());
  EXPECT_EQ(service.status(), OnboardingStatus::unknown);
  EXPECT_EQ(changes, 1);
}

TEST_F(OnboardingTest, MarkDoneOrClearDuringARefreshWins) {
  // On its own this answer would give needed; markDone() comes during the load and must not be
  // overwritten.
  answer = false;
  auto task = service.refresh();
  service.markDone();
  gate.complete();
  test::run(std::move(task));
  EXPECT_EQ(service.status(), OnboardingStatus::done);

  // The old gate is already complete and would let the second refresh through before clear() is
  // called.
  gate = Completer<>();
  auto second = service.refresh();
  service.clear();
  gate.complete();
  test::run(std::move(second));
  EXPECT_EQ(service.status(), OnboardingStatus::unknown);
}

TEST_F(OnboardingTest, AnswersMapToStatuses) {
  // Opened in advance, so both refreshes below pass without waiting.
  gate.complete();
  answer = false;
  test::run(service.refresh());
  EXPECT_EQ(service.status(), OnboardingStatus::needed);
  answer = true;
  test::run(service.refresh());
  EXPECT_EQ(service.status(), OnboardingStatus::done);
}

}  // namespace
}  // namespace qor
