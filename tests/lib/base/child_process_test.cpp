#include "lib/base/child_process.h"
#include "lib/base/child_process_fake.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace qor {
namespace {

// Real processes on the real clock.
TEST(QProcessRunnerTest, ArgumentsArePassedAsTheyAreWithoutAShell) {
  QProcessRunner runner;
  const QStringList args = {"two  spaces", "$HOME", "a;b", "`id`", "'quoted'", "*"};
  const ProcessResult r = test::run(runner.run("/bin/echo", args, 10s));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stdOut, "two  spaces $HOME a;b `id` 'quoted' *\n");
  EXPECT_TRUE(r.stdErr.isEmpty());
}

TEST(QProcessRunnerTest, ExitCodesAndBothStreamsAreReported) {
  QProcessRunner runner;
  const ProcessResult r = test::run(runner.run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, 10s));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.stdOut, "out\n");
  EXPECT_EQ(r.stdErr, "err\n");
  EXPECT_FALSE(r.timedOut);
  EXPECT_FALSE(r.crashed);
}

TEST(QProcessRunnerTest, StandardInputIsClosed) {
  QProcessRunner runner;
  const ProcessResult r = test::run(runner.run("/bin/cat", {}, 10s));
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.stdOut.isEmpty());
}

TEST(QProcessRunnerTest, AMissingProgramFailsToStart) {
  QProcessRunner runner;
  LogCapture logs;
  const ProcessResult r = test::run(runner.run("/nonexistent/program-xyz", {"--secret-arg"}, 10s));
  EXPECT_TRUE(r.failedToStart);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_TRUE(logs.contains(u"[Process] could not start /nonexistent/program-xyz"));
  EXPECT_FALSE(logs.contains(u"--secret-arg"));  // arguments are not logged
}

TEST(QProcessRunnerTest, ACrashIsReportedAsSuch) {
  QProcessRunner runner;
  const ProcessResult r = test::run(runner.run("/bin/sh", {"-c", "kill -SEGV $$"}, 10s));
  EXPECT_TRUE(r.crashed);
  EXPECT_FALSE(r.timedOut);
  EXPECT_FALSE(r.ok());
}

TEST(QProcessRunnerTest, ARunPastItsTimeOutIsKilled) {
  QProcessRunner runner;
  QElapsedTimer real;
  real.start();
  const ProcessResult r = test::run(runner.run("/bin/sleep", {"30"}, 200ms));
  EXPECT_LT(real.elapsed(), 20000) << "killed, not waited for (with room for a loaded machine)";
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.crashed);
  EXPECT_FALSE(r.ok());
}

// The time-out runs on qor::clock(): a 60 s limit passes in virtual time.
class QProcessRunnerVirtualTimeTest : public test::VirtualTimeTest {};

TEST_F(QProcessRunnerVirtualTimeTest, TheTimeOutRunsOnTheClockInUse) {
  QProcessRunner runner;
  QElapsedTimer real;
  real.start();
  LogCapture logs;
  const ProcessResult r = test::run(runner.run("/bin/sleep", {"30"}, 60s), &clock);
  EXPECT_LT(real.elapsed(), 20000) << "the time-out passed in virtual time, well before the sleep ends";
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(clock.monotonic(), Micros(60s));
  EXPECT_TRUE(logs.contains(u"[Process] /bin/sleep ran past its time-out of 60000 ms and was killed"));
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ProcessRunnerGlobalTest, TestsCanInstallAFake) {
  FakeProcessRunner fake;
  setProcessRunnerForTesting(&fake);
  EXPECT_EQ(&processRunner(), &fake);
  setProcessRunnerForTesting(nullptr);
  EXPECT_NE(dynamic_cast<QProcessRunner*>(&processRunner()), nullptr);
}

class FakeProcessRunnerTest : public test::VirtualTimeTest {
 protected:
  ProcessResult run(QString program, QStringList args, Millis timeout) {
    return test::run(fake.run(std::move(program), std::move(args), timeout), &clock);
  }
  FakeProcessRunner fake;
};

TEST_F(FakeProcessRunnerTest, AnswersInOrderThenFromTheHandlerAndRecordsCalls) {
  fake.enqueue(FakeProcessRunner::success("first"));
  ProcessResult failing;
  failing.exitCode = 2;
  failing.stdErr = "bad";
  fake.enqueue(failing);
  EXPECT_EQ(run("git", {"status"}, 5s).stdOut, "first");
  EXPECT_EQ(run("git", {"log"}, 5s).exitCode, 2);
  // Nothing scripted: the program counts as missing.
  EXPECT_TRUE(run("git", {}, 5s).failedToStart);
  fake.setHandler(
      [](const FakeProcessRunner::Call& call) { return FakeProcessRunner::success(call.args.join(',').toUtf8()); });
  EXPECT_EQ(run("tool", {"a", "b"}, 1s).stdOut, "a,b");

  ASSERT_EQ(fake.calls().size(), 4);
  EXPECT_EQ(fake.calls()[1].program, QStringLiteral("git"));
  EXPECT_EQ(fake.calls()[1].args, QStringList{"log"});
  EXPECT_EQ(fake.calls()[3].timeout, 1s);
}

TEST_F(FakeProcessRunnerTest, ScriptedDurationsRunOnVirtualTimeAndCanTimeOut) {
  fake.enqueue(FakeProcessRunner::success("slow"), 3s);
  fake.enqueue(FakeProcessRunner::success("too slow"), 10s);
  const Micros start = clock.monotonic();
  EXPECT_EQ(run("a", {}, 5s).stdOut, "slow");
  EXPECT_EQ(clock.monotonic() - start, Micros(3s));
  const ProcessResult r = run("b", {}, 5s);
  EXPECT_TRUE(r.timedOut);
  EXPECT_TRUE(r.stdOut.isEmpty());
  EXPECT_EQ(clock.monotonic() - start, Micros(8s));
}

}  // namespace
}  // namespace qor
