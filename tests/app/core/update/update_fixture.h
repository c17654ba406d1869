/*
 * Sets up a window, in-memory preferences and replaced update hooks, so that an update run can be
 * driven without a network, an installer or real waiting. SetUp clears the state that lives for
 * the whole process and then points the fetch and apply hooks at the fixture's members: a test
 * sets the manifest, starts a run and reads back the counts and versions. TearDown withdraws those
 * hooks before the members they point to are destroyed. A separate scripted patch backend serves
 * tests that need patch numbers.
 */
#pragma once

#include "app/core/update/app_restarter.h"
#include "app/core/update/patch_service.h"
#include "app/core/update/views/update_controller.h"
#include "app/core/update/views/update_rechecks.h"
#include "app/core/update/update_session.h"
#include "app/core/update/version.h"
#include "lib/base/unhandled.h"
#include "lib/base/prefs.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <deque>

namespace qor::test {

// A patch service whose answers a test scripts.
class ScriptedPatchBackend : public PatchBackend {
 public:
  bool available = true;
  // Also the answer for the next patch while nextReads is empty, which reads as no patch waiting.
  std::optional<int> current;
  std::deque<std::optional<int>> nextReads;  // the last one repeats
  PatchStatus status = PatchStatus::upToDate;
  int updates = 0;
  // Counts every read, including those answered from current.
  int nextReadCount = 0;
  std::optional<Completer<>> updateGate;  // holds update() until completed

  bool isAvailable() override { return available; }
  QCoro::Task<std::optional<int>> currentPatchNumber() override { co_return current; }
  QCoro::Task<std::optional<int>> nextPatchNumber() override {
    ++nextReadCount;
    if (nextReads.empty()) co_return current;
    const std::optional<int> value = nextReads.front();
    // The last entry is kept. With 1 and 2 scripted, the reads give 1, 2, 2 and so on.
    if (nextReads.size() > 1) nextReads.pop_front();
    co_return value;
  }
  QCoro::Task<PatchStatus> checkForUpdate() override { co_return status; }
  QCoro::Task<> update() override {
    // Counted before the wait, so a test can see that an update has begun while updateGate holds
    // it.
    ++updates;
    if (updateGate) co_await updateGate->future();
  }
};

// A window on virtual time over in-memory preferences, with every outside
// piece of the update run replaced.
class UpdateTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&store);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // These singletons outlive each test, so whatever an earlier test left behind is cleared
    // before the hooks go in.
    UpdateSession::resetForTesting();
    UpdateRechecks::resetForTesting();
    resetUpdateEnvironmentForTesting();
    resetRestartPlatformForTesting();
    RestartSettlers::instance().clearForTesting();
    activePatchNumber().setValue(std::nullopt);
    // Reads the manifest at call time, so a test can change it between runs without setting the
    // hook again.
    updateEnvironment().fetch = [this]() -> QCoro::Task<std::optional<UpdateManifest>> {
      ++fetches;
      std::optional<UpdateManifest> copy = manifest;  // never the member itself
      co_return copy;
    };
    updateEnvironment().apply = [this](QWidget*, UpdateManifest m) -> QCoro::Task<bool> {
      applied.append(m.version);
      co_return applyResult;
    };
    // The environment gets a bare pointer and the fixture stays the owner, so TearDown resets the
    // environment first.
    updateEnvironment().patches = patches.get();
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    // Key presses need a window with the focus. A failure here skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    UpdateRechecks::resetForTesting();
    UpdateSession::resetForTesting();
    resetUpdateEnvironmentForTesting();
    resetRestartPlatformForTesting();
    RestartSettlers::instance().clearForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    // Drops the pointer to store, which is destroyed with the fixture.
    setPrefsForTesting(nullptr);
  }

  static UpdateManifest release(QString version, std::optional<QString> minimum, bool installer = true) {
    UpdateManifest m;
    m.version = std::move(version);
    m.minSupportedVersion = std::move(minimum);
    m.notes = QStringLiteral("Faster standings.");
    // Without an installer the entry is still listed, but its bundle address stays empty.
    PlatformEntry entry;
    if (installer) {
      entry.bundleUrl = QUrl(QStringLiteral("https://updates.example/qor-setup.exe"));
    }
    m.platforms.insert(platformName(), entry);
    return m;
  }

  // The text of the message bar shown now, empty without one.
  // The newest one: an older bar may still be on its way out.
  QString snack() {
    pumpEvents();
    QString text;
    // Each match overwrites the one before, so the label latest in child order, the newest bar,
    // wins.
    for (QLabel* label : window.findChildren<QLabel*>())
      if ((label->objectName() == QLatin1String("snack-bar") || label->objectName() == QLatin1String("snack-bar-text")) &&
          !label->text().isEmpty() && label->isVisibleTo(&window))
        text = label->text();
    return text;
  }

  // Starts a run and lets it go as far as it can without the user.
  std::shared_ptr<bool> start(bool showUpToDate = false) {
    // Shared, because the run may still be suspended after the caller has dropped its copy.
    auto done = std::make_shared<bool>(false);
    // Everything is passed as a parameter and nothing captured: parameters are copied into the
    // coroutine frame, while captures would die with this temporary lambda at the first
    // suspension.
    startDetached([](QWidget* w, bool hand, std::shared_ptr<bool> d) -> QCoro::Task<> {
      co_await runUpdateCheck(w, hand);
      *d = true;
    }(&window, showUpToDate, done));
    settle();
    return done;
  }
  void settle() {
    // One round of events can queue work for the next, so several are run. Steps that wait on time
    // also need the clock advanced.
    for (int i = 0; i < 20; ++i) pumpEvents();
  }

  MemoryPrefs store;
  QWidget window;
  // Empty means the fetch brought no usable manifest.
  std::optional<UpdateManifest> manifest;
  int fetches = 0;
  QStringList applied;
  bool applyResult = true;
  std::unique_ptr<CodePushPatchService> patches = std::make_unique<CodePushPatchService>();  // none: no patch service
};

}  // namespace qor::test
