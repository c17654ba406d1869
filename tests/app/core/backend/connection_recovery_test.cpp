/*
 * Checks the loads made at startup, which run side by side under an 800 ms cap, and the recovery
 * pass, which runs the steps registered with the feature registry in order. In both, a failure is
 * logged and does not stop the others. The startup tests move a virtual clock by hand; the
 * recovery tests use scripted replies and the process-wide registry, which is emptied before and
 * after each test.
 */
#include "app/core/backend/connection_recovery.h"

#include "app/core/config/config_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_install.h"
#include "app/core/backend/connection_status.h"
#include "app/core/account/account_install.h"
#include "app/core/team/team_install.h"
#include "app/core/league/league_settings_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::ScriptedReply;

// The flag is set only once the delay is over, even if runStartupLoads() has returned long before,
// so the bool has to live until then.
QCoro::Task<> waitFor(Millis d, bool* finished) {
  co_await delay(d);
  *finished = true;
}

// The co_return makes this a coroutine: the exception is kept in the task and comes out when it is
// awaited, not at the call.
QCoro::Task<> throwAtOnce() {
  throw std::runtime_error("boom");
  co_return;
}

class StartupLoadsTest : public test::VirtualTimeTest {};

TEST_F(StartupLoadsTest, ReturnsAfter800msWhileSlowLoadsRunOn) {
  bool slowDone = false;
  bool fastDone = false;
  auto task = runStartupLoads({[&] { return waitFor(5s, &slowDone); }, [&] { return waitFor(10ms, &fastDone); }});
  clock.advance(799ms);
  EXPECT_TRUE(fastDone);
  bool returned = false;
  // The task and the flag are passed as parameters because captures would die with the temporary
  // lambda while its coroutine is still suspended.
  auto watcher = [](QCoro::Task<> t, bool* r) -> QCoro::Task<> {
    co_await std::move(t);
    *r = true;
  }(std::move(task), &returned);
  EXPECT_FALSE(returned);
  clock.advance(1ms);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(slowDone);
  // The clock goes from 800 to 5800 ms, past the slow load's 5000: the cap ends the wait, not the
  // load.
  clock.advance(5s);
  EXPECT_TRUE(slowDone);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StartupLoadsTest, ReturnsAsSoonAsEveryLoadFinishedAndLogsFailures) {
  bool done = false;
  LogCapture logs;
  // The last lambda has no co_await or co_return, so it is a plain function that throws at the
  // call itself, before there is a task. Both ways of failing have to end as a log line.
  auto task = runStartupLoads({[] { return throwAtOnce(); }, [&] { return waitFor(30ms, &done); },
                               []() -> QCoro::Task<> { throw std::runtime_error("before any await"); }});
  clock.advance(30ms);
  test::run(std::move(task));
  EXPECT_TRUE(done);
  EXPECT_EQ(logs.lines().count(QStringLiteral("[Startup] a background load failed: boom")), 1);
  EXPECT_TRUE(logs.contains(u"[Startup] a background load failed: before any await"));
  EXPECT_EQ(clock.pendingTimers(), 0) << "the 800 ms cap is cancelled";
}

class RecoveryPassTest : public test::ScriptedBackendTest {
 protected:
  void SetUp() override {
    test::ScriptedBackendTest::SetUp();
    FeatureRegistry::instance().clear();
  }
  void TearDown() override {
    FeatureRegistry::instance().clear();
    // The settings live in a singleton, and loaded ones would keep a later recovery pass from
    // fetching them.
    LeagueSettingsService::instance().settings().setValue({});
    test::ScriptedBackendTest::TearDown();
  }
};

TEST_F(RecoveryPassTest, RunsTheRegisteredStepsInOrderAndAFailingStepStopsNoOther) {
  QStringList ran;
  auto& registry = FeatureRegistry::instance();
  registry.addRecoveryStep(QStringLiteral("first"), [&]() -> QCoro::Task<> {
    ran << QStringLiteral("first");
    return throwAtOnce();
  });
  registry.addRecoveryStep(QStringLiteral("second"), [&]() -> QCoro::Task<> {
    ran << QStringLiteral("second");
    return []() -> QCoro::Task<> { co_return; }();
  });
  LogCapture logs;
  test::run(runRecoveryPass());
  EXPECT_EQ(ran, (QStringList{"first", "second"}));
  EXPECT_TRUE(logs.contains(u"[Feature] recovery step of first failed: boom"));
}

TEST_F(RecoveryPassTest, SignedOutTheCoreStepsReloadSettingsStatusAndFlags) {
  auto& registry = FeatureRegistry::instance();
  installTeam(registry);
  installLeague(registry);
  installAccount(registry);
  installConfig(registry);
  http->setHandler([](const net::HttpRequest&) { return ScriptedReply::json(200, QJsonArray{}); });
  LeagueSettingsService::instance().settings().setValue({});
  test::run(runRecoveryPass());
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/league_settings")).size(), 1);
  EXPECT_EQ(requestsTo(QStringLiteral("/rpc/fn_app_flags")).size(), 1);
  EXPECT_EQ(http->requests().size(), 2) << "settings and flags; nothing for the team or the user while signed out";

  LeagueSettings loaded;
  // The flag alone decides: the second pass leaves the settings requests at 1, while the app flags
  // go from 1 to 2.
  loaded.loaded = true;
  LeagueSettingsService::instance().settings().setValue(loaded);
  test::run(runRecoveryPass());
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/league_settings")).size(), 1) << "loaded settings are kept";
  EXPECT_EQ(requestsTo(QStringLiteral("/rpc/fn_app_flags")).size(), 2);
}

}  // namespace
}  // namespace qor
