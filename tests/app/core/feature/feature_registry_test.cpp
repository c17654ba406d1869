/*
 * Checks that a feature registry runs what features add to it in a fixed order and keeps going
 * when one of them fails. Hooks and coroutines append to a local QStringList, so comparing that
 * list with the expected one proves both what ran and in which order. LogCapture is set up before
 * the run that must fail, because the failure shows only as a log line and not as an exception in
 * the caller. Screens go on to the process-wide ScreenRegistry, which is why the registry is
 * cleared after each test.
 */
#include "app/core/feature/feature_registry.h"

#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace qor {
namespace {

using backend::AuthEvent;

// Both arguments are copied into the coroutine frame, but out is only a pointer, so the list must
// outlive the task.
QCoro::Task<> record(QStringList* out, QString what) {
  *out << what;
  co_return;
}

// The co_return is never reached, yet it makes this function a coroutine: the exception is then
// kept in the task and thrown where it is awaited, not at the call.
QCoro::Task<> fail() {
  throw std::runtime_error("boom");
  co_return;
}

class FeatureRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { registry.clear(); }
  FeatureRegistry registry;
};

TEST_F(FeatureRegistryTest, SignOutRunsEveryResetBeforeTheReloadsAndAThrowingHookStopsNoOther) {
  QStringList seen;
  registry.addUserReset(QStringLiteral("a"), [&] { seen << QStringLiteral("reset a"); });
  registry.addUserReset(QStringLiteral("bad"), [] { throw std::runtime_error("broken"); });
  // Added after the throwing hook, so "reset b" in the list proves that the run went on past it.
  registry.addUserReset(QStringLiteral("b"), [&] { seen << QStringLiteral("reset b"); });
  registry.addUserReload(QStringLiteral("c"), [&](AuthEvent e) { seen << QStringLiteral("reload ") + backend::authEventName(e); });

  LogCapture logs;
  registry.runUserHooks(AuthEvent::SignedOut);
  EXPECT_EQ(seen, (QStringList{"reset a", "reset b", "reload signedOut"}));
  EXPECT_TRUE(logs.contains(u"[Feature] user reset of bad failed: broken"));

  seen.clear();
  registry.runUserHooks(AuthEvent::SignedIn);
  EXPECT_EQ(seen, (QStringList{"reload signedIn"})) << "no reset on sign-in";
}

TEST_F(FeatureRegistryTest, PlacedResetsRunInTheSignOutStepsOrderWhoeverAddedThemFirst) {
  QStringList seen;
  // The name is held as a bare pointer, which works because the callers pass string literals.
  const auto reset = [&](const char* name) { return [&seen, name] { seen << QString::fromLatin1(name); }; };
  // Added first but expected last: a reset without a step comes after the placed ones. Two resets
  // at the same step, "team" and "team 2", keep the order in which they were added.
  registry.addUserReset(QStringLiteral("unplaced"), reset("unplaced"));
  registry.addUserReset(SignOutStep::homeLayoutHints, QStringLiteral("home"), reset("home"));
  registry.addUserReset(SignOutStep::teamContext, QStringLiteral("team"), reset("team"));
  registry.addUserReset(SignOutStep::milestones, QStringLiteral("milestones"), reset("milestones"));
  registry.addUserReset(SignOutStep::teamContext, QStringLiteral("team 2"), reset("team 2"));
  EXPECT_EQ(registry.userResetOwners(), (QStringList{"milestones", "team", "team 2", "home", "unplaced"}));
  registry.runUserHooks(AuthEvent::SignedOut);
  EXPECT_EQ(seen, registry.userResetOwners());
}

TEST_F(FeatureRegistryTest, StartupContributionsRunAtTheirStepInOrderAndFailuresAreSwallowed) {
  QStringList ran;
  registry.addStartup(StartupStep::soundPlayers, QStringLiteral("one"), [&] { return record(&ran, QStringLiteral("one")); });
  registry.addStartup(StartupStep::homeLayoutHints, QStringLiteral("home"), [&] { return record(&ran, QStringLiteral("home")); });
  registry.addStartup(StartupStep::soundPlayers, QStringLiteral("bad"), [] { return fail(); });
  registry.addStartup(StartupStep::soundPlayers, QStringLiteral("two"), [&] { return record(&ran, QStringLiteral("two")); });

  LogCapture logs;
  test::run(registry.runStartup(StartupStep::soundPlayers));
  EXPECT_EQ(ran, (QStringList{"one", "two"}));
  EXPECT_TRUE(logs.contains(u"[Feature] start-up contribution of bad failed: boom"));
  // The count is of what was added, not of what succeeded: one, bad and two give 3, while home
  // belongs to another step.
  EXPECT_EQ(registry.startupCount(StartupStep::soundPlayers), 3);
  EXPECT_EQ(registry.startupCount(StartupStep::rootView), 0);
  test::run(registry.runStartup(StartupStep::rootView));  // nothing registered: nothing happens
  EXPECT_EQ(startupStepName(StartupStep::kitCatalogueAfterFirstFrame), "kit catalogue after first frame");
}

TEST_F(FeatureRegistryTest, ScreensReachTheScreenRegistryAndClearForgetsEverything) {
  registry.registerScreen(QStringLiteral("ProbeScreen"), [](const ScreenRequest&) { return new QWidget; });
  registry.addWarmUp(QStringLiteral("/probe"), [] { return fail(); });
  registry.markInstalled();
  EXPECT_TRUE(ScreenRegistry::instance().hasScreen(QStringLiteral("ProbeScreen")));
  EXPECT_TRUE(registry.warmUpFor(QStringLiteral("/probe")));
  // A warm-up is found by its exact path, so "/probe" does not answer for "/probe/7".
  EXPECT_FALSE(registry.warmUpFor(QStringLiteral("/probe/7")));
  registry.clear();
  EXPECT_FALSE(ScreenRegistry::instance().hasScreen(QStringLiteral("ProbeScreen")));
  EXPECT_FALSE(registry.warmUpFor(QStringLiteral("/probe")));
  EXPECT_FALSE(registry.isInstalled());
}

}  // namespace
}  // namespace qor
