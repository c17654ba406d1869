#include "host/core/host_startup.h"

#include "host/core/engine_project.h"
#include "host/core/host_console.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeEngine;
using test::FakeHostPlatform;
using test::FakeWindowSystem;

class HostStartupTest : public ::testing::Test {
 protected:
  HostStartupTest() {
    // Closing the window during the loop: the system's close handling destroys it.
    windows.duringLoop = [this] {
      ASSERT_FALSE(windows.owners.empty());
      windows.send(windows.owners.begin()->first, test::message(MessageKind::Close));
    };
  }
  int run() { return runHost(platform, windows, engine, layout); }

  Calls calls;
  FakeHostPlatform platform{calls};
  FakeWindowSystem windows{calls};
  FakeEngine engine{calls};
  ProjectLayout layout{u'\\', u"app.dll"};
};

TEST_F(HostStartupTest, AForwardedLinkEndsTheProcessWithZeroBeforeAnythingIsCreated) {
  platform.lock = LockState::AlreadyExisted;
  platform.arguments = std::vector<std::u16string>{u"qor_app.exe", u"qor://open?route=%2Fmail"};
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(test::contains(calls, "attach console"));
  EXPECT_FALSE(test::contains(calls, "com init"));
  EXPECT_TRUE(windows.created.empty());
  EXPECT_EQ(engine.liveControllers, 0);
}

TEST_F(HostStartupTest, AFullStartRunsInOrderUntilTheWindowCloses) {
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(test::inOrder(calls, {"lock", "attach console", "com init", "register class", "create window",
                                    "create controller", "message loop", "post quit", "com uninit"}));
  ASSERT_EQ(windows.created.size(), 1u);
  EXPECT_EQ(windows.created[0].title, u"Qorvane Dizuro");
  EXPECT_EQ(windows.created[0].origin, (Point{10, 10}));
  EXPECT_EQ(windows.created[0].size, (Size{1280, 720}));
  EXPECT_EQ(windows.quits, std::vector<int>{0});
  // The window object is gone, and the class with it.
  EXPECT_EQ(Win32Window::liveWindowCount(), 0);
  EXPECT_EQ(windows.classUnregistrations, 1);
  EXPECT_EQ(engine.liveControllers, 0);
}

TEST_F(HostStartupTest, TheLinkStaysOnTheCommandLineOfAFullInstance) {
  // No instance runs: the link is the module's first entry-point argument.
  platform.arguments = std::vector<std::u16string>{u"C:\\qor\\qor_app.exe", u"qor://open?route=%2Fmail"};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(engine.createdProject.entrypointArguments, std::vector<std::string>{"qor://open?route=%2Fmail"});

  // An instance runs but its window never shows up: the same.
  calls.clear();
  platform.lock = LockState::AlreadyExisted;
  platform.windowFoundOnLook = 0;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(engine.createdProject.entrypointArguments, std::vector<std::string>{"qor://open?route=%2Fmail"});
  EXPECT_EQ(windows.created.size(), 2u);
}

TEST_F(HostStartupTest, TheProjectPointsIntoTheDataFolder) {
  const std::u16string invalid = std::u16string(u"x") + char16_t(0xDC00);
  platform.arguments = std::vector<std::u16string>{u"qor_app.exe", u"--a", invalid, u"b"};
  EXPECT_EQ(run(), 0);
  const EngineProject& p = engine.createdProject;
  EXPECT_EQ(p.assetsPath, u"data\\assets");
  EXPECT_EQ(p.icuDataPath, u"data\\icudtl.dat");
  EXPECT_EQ(p.appModulePath, u"app.dll");
  EXPECT_EQ(p.entrypoint, "");
  EXPECT_EQ(p.entrypointArguments, (std::vector<std::string>{"--a", "", "b"}));
  EXPECT_EQ(p.gpuPreference, 0);
  EXPECT_EQ(p.threadPolicy, 0);
}

TEST_F(HostStartupTest, AWindowThatCannotBeCreatedEndsWithOneAndLeavesComAlone) {
  engine.failure = FakeEngine::Failure::NoView;
  EXPECT_EQ(run(), 1);
  EXPECT_FALSE(test::contains(calls, "message loop"));
  EXPECT_FALSE(test::contains(calls, "com uninit"));
  EXPECT_EQ(Win32Window::liveWindowCount(), 0);
  EXPECT_EQ(windows.destroyed.size(), 1u);  // the half-made window does not stay behind
  EXPECT_TRUE(windows.quits.empty());

  calls.clear();
  windows.createFails = true;
  EXPECT_EQ(run(), 1);
}

TEST_F(HostStartupTest, ConsoleComesFromTheParentOrOnlyUnderADebugger) {
  struct Case {
    const char* name;
    bool parent;
    bool debugger;
    bool allocates;
  };
  for (const Case c : {Case{"parent console", true, true, true}, Case{"no debugger", false, false, true},
                       Case{"debugger", false, true, true}, Case{"allocation fails", false, true, false}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    platform.parentConsole = c.parent;
    platform.debugger = c.debugger;
    platform.consoleAllocates = c.allocates;
    prepareConsole(platform, engine);
    const bool allocates = !c.parent && c.debugger;
    EXPECT_EQ(test::contains(calls, "allocate console"), allocates);
    EXPECT_EQ(test::contains(calls, "resync engine streams"), allocates && c.allocates);
  }
}

TEST_F(HostStartupTest, ANewConsoleTakesBothStreamsFallingBackToStandardOutput) {
  platform.reopenOutWorks = true;
  platform.reopenErrWorks = false;
  createAndAttachConsole(platform, engine);
  EXPECT_EQ(calls, (Calls{"allocate console", "reopen out", "reopen err", "dup onto 2", "resync std streams",
                          "resync engine streams"}));

  calls.clear();
  platform.reopenOutWorks = false;
  platform.reopenErrWorks = true;
  createAndAttachConsole(platform, engine);
  EXPECT_EQ(platform.duplicatedOnto, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace qor::host
