/*
 * Drives the restart wait through scripted callbacks, so no real time passes, and checks that a
 * start not marked as a restart skips it.
 */
#include "host/platform_linux/restart_wait.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

TEST(RestartWait, WaitsForTheOldInstanceToLetGoAndNoLonger) {
  const struct {
    const char* name;
    int servesFor;  // looks that still find the old instance
    bool gone;
    int pauses;
  } cases[] = {
      {"already gone", 0, true, 0},
      {"gone after three looks", 3, true, 3},
      {"never lets go", 1000, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int looks = 0;
    int pauses = 0;
    RestartWait wait;
    // Post-increment: with servesFor 3, looks 0 to 2 answer true and the fourth false, hence three
    // pauses; with 1000 the wait gives up after 100 pauses of 100 ms, ten seconds.
    wait.oldStillServes = [&] { return looks++ < c.servesFor; };
    wait.pause = [&](std::chrono::milliseconds d) {
      EXPECT_EQ(d, std::chrono::milliseconds(100));
      ++pauses;
    };
    EXPECT_EQ(waitForReplacedInstance(wait), c.gone);
    EXPECT_EQ(pauses, c.pauses);
  }
}

TEST(RestartWait, AStartThatIsNoRestartDoesNotWait) {
  ::unsetenv(kRestartedFromEnv);
  waitForReplacedInstanceAt(QStringLiteral("/nonexistent/socket"));  // returns at once
  ::setenv(kRestartedFromEnv, "not-a-pid", 1);
  waitForReplacedInstanceAt(QStringLiteral("/nonexistent/socket"));
  EXPECT_EQ(std::getenv(kRestartedFromEnv), nullptr) << "never passed on to a later start";
}

}  // namespace
}  // namespace qor::host
