/*
 * Tests the startup loads, which run side by side under a cap of 800 ms, and the recovery pass,
 * which reloads what a lost connection may have left missing. Time is virtual in the startup tests
 * and HTTP is scripted in the recovery test, so a test moves the clock or counts requests by path.
 */
#include "app/core/services/connection_recovery.h"

#include "app/core/services/connection_status.h"
#include "app/core/services/league_settings_service.h"
#include "lib/base/log.h"
#include "tests/app/core/services/scripted_backend_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::ScriptedReply;

QCoro::Task<> waitFor(Millis d, bool* finished) {
  co_await delay(d);
  *finished = true;
}

// The co_return is not reached, but it makes this a coroutine: the exception is kept in the task
// and comes out when that is awaited, not at the call.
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
  auto watcher = [](QCoro::Task<> t, bool* r) -> QCoro::Task<> {
    co_await std::move(t);
    *r = true;
  }(std::move(task), &returned);
  EXPECT_FALSE(returned);
  clock.advance(1ms);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(slowDone);
  // Lets the slow load finish while slowDone still exists, as the load writes to it through a
  // pointer.
  clock.advance(5s);
  EXPECT_TRUE(slowDone);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StartupLoadsTest, ReturnsAsSoonAsEveryLoadFinishedAndLogsFailures) {
  bool done = false;
  LogCapture logs;
  // Covers two ways to fail. throwAtOnce() gives a task that holds the exception, while the last
  // lambda has no co_ keyword, so it is a plain function that throws before there is a task.
  auto task = runStartupLoads({[] { return throwAtOnce(); }, [&] { return waitFor(30ms, &done); },
                               []() -> QCoro::Task<> { throw std::runtime_error("before any await"); }});
  clock.advance(30ms);
  test::run(std::move(task));
  EXPECT_TRUE(done);
  EXPECT_EQ(logs.lines().count(QStringLiteral("[Startup] a background load failed: boom")), 1);
  EXPECT_TRUE(logs.contains(u"[Startup] a background load failed: before any await"));
  EXPECT_EQ(clock.pendingTimers(), 0) << "the 800 ms cap is cancelled";
}

class RecoveryPassTest : public test::ScriptedBackendTest {};

TEST_F(RecoveryPassTest, SignedOutThePassSkipsTheTeamAndReloadsSettingsStatusAndFlags) {
  int teamSteps = 0;
  setTeamContextRecovery([&]() -> QCoro::Task<> {
    ++teamSteps;
    return []() -> QCoro::Task<> { co_return; }();
  });
  http->setHandler([](const net::HttpRequest&) { return ScriptedReply::json(200, QJsonArray{}); });
  // Settings not yet loaded make the pass fetch them.
  LeagueSettingsService::instance().settings().setValue({});
  test::run(runRecoveryPass());
  EXPECT_EQ(teamSteps, 0);
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/league_settings")).size(), 1);
  EXPECT_EQ(requestsTo(QStringLiteral("/rpc/fn_app_flags")).size(), 1);

  LeagueSettings loaded;
  loaded.loaded = true;
  LeagueSettingsService::instance().settings().setValue(loaded);
  test::run(runRecoveryPass());
  // The counts add up over both passes: still 1 means the second pass sent no settings request,
  // while the flags go from 1 to 2.
  EXPECT_EQ(requestsTo(QStringLiteral("/rest/v1/league_settings")).size(), 1) << "loaded settings are kept";
  EXPECT_EQ(requestsTo(QStringLiteral("/rpc/fn_app_flags")).size(), 2);
  // The hook refers to the local teamSteps, so it must be removed before the test returns.
  setTeamContextRecovery({});
  LeagueSettingsService::instance().settings().setValue({});
}

}  // namespace
}  // namespace qor
