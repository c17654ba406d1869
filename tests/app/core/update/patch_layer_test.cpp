/*
 * Follows a patch from its download to the restart that puts it to use. A scripted backend
 * supplies patch numbers, the service polls it on the virtual clock, and the start of the app
 * compares the result with the manifest's floor to choose between a blocking gate and a passing
 * note. The restart tests replace the platform's launch, quit and question with recorders to check
 * their order. The service, the update session and the restart hooks are reached through shared
 * objects, so a test must set up its script and manifest before it calls start().
 */
#include "app/core/update/patch_policy.h"
#include "app/core/update/views/update_controller.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/widgets/snack_bar.h"
#include "tests/app/core/update/update_fixture.h"

#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

class PatchLayerTest : public test::UpdateTest {
 protected:
  // A patch service answering from `backend` (owned by the test).
  void useScripted() {
    // The raw pointer stays with the test for scripting and for reading counters. Ownership goes
    // to the unique_ptr that the factory makes, so the factory may run only once per script: a
    // second call would create a second owner.
    scripted = new test::ScriptedPatchBackend;
    patches = std::make_unique<CodePushPatchService>([this] { return std::unique_ptr<PatchBackend>(scripted); });
    // The environment holds a plain pointer, and the assignment above destroys the previous
    // service, so the pointer has to be renewed on every call.
    updateEnvironment().patches = patches.get();
  }
  test::ScriptedPatchBackend* scripted = nullptr;
};

TEST_F(PatchLayerTest, WithoutAPatchServiceNothingIsDownloadedAndTheVersionIsTheRelease) {
  EXPECT_FALSE(defaultPatchService().isAvailable());
  EXPECT_FALSE(test::run(defaultPatchService().downloadUpdate()));
  // Even with a floor of 4 to reach, a service that is not available reports no patch.
  const PatchCheck check = test::run(checkPatches(defaultPatchService(), 4, {}));
  EXPECT_FALSE(check.available);
  manifest = release("0.6.1", QString("0.6.1"));
  start(true);
  EXPECT_EQ(snack(), QStringLiteral("You're on the latest version (0.6.1)."));
  EXPECT_EQ(activePatchNumber().value(), std::nullopt);
  EXPECT_EQ(appVersionLabel(activePatchNumber().value()), QStringLiteral("0.6.1"));
}

TEST_F(PatchLayerTest, ADownloadCountsOnlyAHigherPatchWithinFifteenReads) {
  // The current patch is 2 in every row, so a read of 3 ends the polling while 2 and 1 let it go
  // on. After the 15th read without a higher number the download counts as failed.
  const struct {
    const char* name;
    std::deque<std::optional<int>> reads;
    bool ok;
    int readCount;
  } cases[] = {
      {"at once", {3}, true, 1},
      {"on the 15th read", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}, true, 15},
      {"never", {2}, false, 15},
      {"a lower number", {1}, false, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useScripted();
    scripted->current = 2;
    scripted->nextReads = c.reads;
    const Micros started = clock.monotonic();
    EXPECT_EQ(test::run(patches->downloadUpdate(), &clock), c.ok);
    EXPECT_EQ(scripted->nextReadCount, c.readCount);
    // The first read comes at once and the pauses lie between reads: one read takes no time, 15
    // reads take 14 intervals.
    EXPECT_EQ(clock.monotonic() - started, CodePushPatchService::kPollInterval * (c.readCount - 1));
  }
}

TEST_F(PatchLayerTest, OneDownloadAtATimeIsSharedByLaterCallers) {
  useScripted();
  scripted->current = 2;
  scripted->nextReads = {3};
  // Holds the first update open, so that the second caller arrives while it is still running.
  scripted->updateGate = Completer<>();
  std::optional<bool> first, second;
  // The lambda takes its data as parameters because it is a coroutine: captures would live in the
  // temporary closure, which is gone after this statement, while parameters are kept in the
  // coroutine's own frame.
  startDetached([](CodePushPatchService& s, std::optional<bool>& out) -> QCoro::Task<> {
    out = co_await s.downloadUpdate();
  }(*patches, first));
  startDetached([](CodePushPatchService& s, std::optional<bool>& out) -> QCoro::Task<> {
    out = co_await s.downloadUpdate();
  }(*patches, second));
  settle();
  EXPECT_EQ(scripted->updates, 1);
  scripted->updateGate->complete();
  settle();
  // Each optional is empty until its caller resumes, so this also shows that both were woken.
  EXPECT_EQ(first, true);
  EXPECT_EQ(second, true);
  EXPECT_EQ(scripted->updates, 1);
}

TEST_F(PatchLayerTest, TheFloorAppliesToTheRunningReleaseOnly) {
  auto floorOf = [](QJsonValue minPatch, QString release) {
    UpdateManifest m;
    PlatformEntry e;
    // Goes through the manifest's own number reader, which turns 0 into no floor at all.
    e.minPatch = PlatformEntry::_positiveIntOrNull(minPatch);
    e.patchRelease = release;
    m.platforms.insert(platformName(), e);
    return patchFloorFor(m, platformName());
  };
  EXPECT_EQ(floorOf(4, "0.6.1"), 4);
  // The build suffix is ignored, so 0.6.1+19 still names the running release 0.6.1, whereas 0.6.0
  // does not.
  EXPECT_EQ(floorOf(4, "0.6.1+19"), 4);
  EXPECT_EQ(floorOf(4, "0.6.0"), std::nullopt);
  EXPECT_EQ(floorOf(0, "0.6.1"), std::nullopt);
  EXPECT_EQ(patchFloorFor(std::nullopt, platformName()), std::nullopt);
}

TEST_F(PatchLayerTest, APatchAtTheFloorAsksForARestartAndANoteOtherwise) {
  const struct {
    int next;
    bool gate;
  } cases[] = {{4, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    // Clears what the first round left in the session, so the second starts as a new run would.
    UpdateSession::resetForTesting();
    useScripted();
    scripted->current = 2;
    scripted->status = PatchStatus::outdated;
    scripted->nextReads = {c.next};
    manifest = release("0.6.1", QString("0.6.1"));
    manifest->platforms[platformName()].minPatch = 4;
    manifest->platforms[platformName()].patchRelease = QStringLiteral("0.6.1");
    start();
    clock.advance(1s);
    settle();
    EXPECT_EQ(bool(test::findShown<RestartRequiredGate>(&window, "restart-required-gate")), c.gate);
    if (!c.gate) {
      EXPECT_EQ(snack(), QStringLiteral("Update ready \u2014 restart Qorvane Dizuro to use it."));
    }
    // The downloaded patch is not running yet: the number stays at 2 until a restart, whichever
    // prompt was shown.
    EXPECT_EQ(activePatchNumber().value(), 2);
    // A gate left over from the first round would be found again in the second, where none may
    // appear. The list is complete before the loop starts, so deleting its gates does not disturb
    // the walk.
    for (auto* gate : window.findChildren<BlockingPage*>()) delete gate;
    settle();
  }
}

// The note carries "Restart" on Windows only; everywhere it has a close icon
// and lasts 10 seconds.
TEST_F(PatchLayerTest, ThePatchNoteOffersRestartOnWindowsOnlyAndLastsTenSecondsWithACloseIcon) {
  int restarts = 0;
  const PatchRestartAction action = [&]() -> QCoro::Task<RestartOutcome> {
    ++restarts;
    co_return RestartOutcome::started;
  };
  for (const char* platform : {"linux", "macos", "windows"}) {
    SCOPED_TRACE(platform);
    // The platform is an argument, so all three variants can be checked on any one build.
    showPatchReadyPrompt(&window, action, QString::fromLatin1(platform), false);
    settle();
    EXPECT_EQ(snack(), QStringLiteral("Update ready \u2014 restart Qorvane Dizuro to use it."));
    auto* restart = test::findShown<QPushButton>(&window, "snack-bar-action");
    EXPECT_EQ(restart != nullptr, std::string(platform) == "windows");
    auto* close = test::findShown<QPushButton>(&window, "snack-bar-close");
    ASSERT_TRUE(close) << "a close icon on every note";
    EXPECT_TRUE(close->text().isEmpty());
    // The button shows an icon and no text, so assistive technology needs this name to announce
    // it.
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    clock.advance(9s);
    settle();
    EXPECT_FALSE(snack().isEmpty()) << "the note lasts 10 seconds";
    // 9 s and another 2 s bracket the 10 s limit. With a Restart button the note has to stay up,
    // because the button is clicked below.
    if (!restart) {
      clock.advance(2s);
      settle();
      EXPECT_TRUE(snack().isEmpty()) << "and goes after them";
    }
    if (restart) {
      EXPECT_EQ(restart->text(), QStringLiteral("Restart"));
      restart->click();
      settle();
      EXPECT_EQ(restarts, 1);
    }
    hideSnackBar(&window);
    clock.advance(1s);
    settle();
  }
}

TEST_F(PatchLayerTest, ARestartThatDoesNotStartTurnsTheGateIntoTheManualWay) {
  int restarts = 0;
  // Captured by reference, so changing it between the clicks steers the same gate from postponed
  // to failed.
  RestartOutcome answer = RestartOutcome::postponed;
  RestartRequiredGate gate(platformName(), [&]() -> QCoro::Task<RestartOutcome> {
    ++restarts;
    co_return answer;
  });
  gate.show();
  auto* button = test::find<QPushButton>(&gate, "restart-required-button");
  EXPECT_TRUE(button->isVisible());
  button->click();
  settle();
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(button->isVisible()) << "waiting for unsettled work changes nothing";
  answer = RestartOutcome::failed;
  button->click();
  settle();
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(test::find<QLabel>(&gate, "restart-required-text")->text(),
            QStringLiteral("An important update has been downloaded. Qorvane Dizuro couldn't restart itself. Close it "
                           "and open it again."));
}

TEST_F(PatchLayerTest, ARestartThatCameBackOnTheOldPatchIsNoticed) {
  useScripted();
  scripted->current = 2;
  scripted->status = PatchStatus::restartRequired;
  scripted->nextReads = {3};
  // The marker names the patch that the last restart was meant to bring. With patch 2 still
  // running and 3 still waiting, start() can tell that the restart did not switch; the marker has
  // to be there before it runs.
  RestartMarkerStore().record(3);
  manifest = release("0.6.1", QString("0.6.1"));
  start(true);
  EXPECT_TRUE(UpdateSession::instance().restartFailed);
  EXPECT_EQ(snack(), QStringLiteral("Qorvane Dizuro couldn't switch to the update by restarting. Close it and open "
                                    "it again to use it."));
  // The marker is used up by the report, so the next start does not announce the same failure
  // again.
  EXPECT_FALSE(store.contains("update_restart_patch"));
}

TEST_F(PatchLayerTest, TheRestartSettlesWorkFirstAndAsksWhenItCannot) {
  QStringList steps;
  restartPlatform().launch = [&] {
    steps << "launch";
    return true;
  };
  restartPlatform().quit = [&] { steps << "quit"; };
  std::optional<QStringList> asked;
  bool anyway = false;
  restartPlatform().askRestartAnyway = [&](QWidget*, QStringList unsettled) -> QCoro::Task<bool> {
    asked = unsettled;
    co_return anyway;
  };
  bool draftSettles = true;
  // Settlers run in the order they were added, and the name given here is what the question lists
  // when the settler returns false.
  RestartSettlers::instance().add("writes", [&]() -> QCoro::Task<bool> {
    steps << "writes";
    co_return true;
  });
  RestartSettlers::instance().add("drafts", [&]() -> QCoro::Task<bool> {
    steps << "drafts";
    co_return draftSettles;
  });
  EXPECT_EQ(test::run(restartApp(&window), &clock), RestartOutcome::started);
  // The launch comes before the quit, so its outcome is known while the old process is still
  // running.
  EXPECT_EQ(steps, (QStringList{"writes", "drafts", "launch", "quit"}));
  EXPECT_FALSE(asked);

  steps.clear();
  draftSettles = false;
  // The answer is no, so the restart stops after the question: the steps below hold neither launch
  // nor quit.
  EXPECT_EQ(test::run(restartApp(&window), &clock), RestartOutcome::postponed);
  EXPECT_EQ(asked, QStringList{"drafts"});
  EXPECT_EQ(steps, (QStringList{"writes", "drafts"}));

  // Now the answer is yes, and drafts remain unsettled. Getting failed rather than postponed shows
  // that the launch was tried despite them.
  anyway = true;
  restartPlatform().launch = [] { return false; };
  EXPECT_EQ(test::run(restartApp(&window), &clock), RestartOutcome::failed);
}

}  // namespace
}  // namespace qor
