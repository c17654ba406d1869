#include "host/core/host_profile.h"

#include "host/core/command_line.h"
#include "host/core/engine_project.h"
#include "host/core/host_startup.h"
#include "host/core/link_forwarding.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeEngine;
using test::FakeHostPlatform;
using test::FakeWindowSystem;

std::vector<std::u16string> commandLine(std::vector<std::u16string> args) {
  args.insert(args.begin(), u"qor_app.exe");
  return args;
}

TEST(HostProfileTest, TheOptionIsReadOrRefused) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    std::u16string profile;
    bool refused;
    std::vector<std::u16string> others;
  };
  const std::u16string longest(32, u'a');
  const Case cases[] = {
      {"none", {}, u"", false, {}},
      {"link only", {u"qor://open"}, u"", false, {u"qor://open"}},
      {"separate name", {u"--profile", u"rider"}, u"rider", false, {}},
      {"joined name", {u"--profile=Team_2-b"}, u"Team_2-b", false, {}},
      {"around a link", {u"qor://open", u"--profile", u"m"}, u"m", false, {u"qor://open"}},
      {"32 characters", {u"--profile", longest}, longest, false, {}},
      {"33 characters", {u"--profile", longest + u"a"}, u"", true, {}},
      {"no name", {u"--profile"}, u"", true, {}},
      {"empty joined name", {u"--profile="}, u"", true, {}},
      {"path", {u"--profile", u"../x"}, u"", true, {}},
      {"space", {u"--profile", u"a b"}, u"", true, {}},
      {"not ASCII", {u"--profile", u"r\u00e9"}, u"", true, {}},
      {"a link as name", {u"--profile", u"qor://open"}, u"", true, {}},
      {"twice", {u"--profile", u"a", u"--profile=b"}, u"", true, {}},
      {"other option", {u"--profiles"}, u"", false, {u"--profiles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostProfile profile = hostProfileOf(commandLine(c.args));
    EXPECT_EQ(profile.name, c.profile);
    EXPECT_EQ(!profile.error.empty(), c.refused);
    if (!c.refused) {
      EXPECT_EQ(profile.others, c.others);
    }
  }
}

class HostProfileRunTest : public ::testing::Test {
 protected:
  HostProfileRunTest() {
    windows.duringLoop = [this] {
      ASSERT_FALSE(windows.owners.empty());
      windows.send(windows.owners.begin()->first, test::message(MessageKind::Close));
    };
  }
  int run(std::vector<std::u16string> args) {
    platform.arguments = commandLine(std::move(args));
    return runHost(platform, windows, engine, layout);
  }

  Calls calls;
  FakeHostPlatform platform{calls};
  FakeWindowSystem windows{calls};
  FakeEngine engine{calls};
  ProjectLayout layout{u'\\', u"app.dll"};
};

TEST_F(HostProfileRunTest, AProfileHasItsOwnLockAndTitleAndPassesTheOptionOn) {
  EXPECT_EQ(run({u"--profile", u"rider"}), 0);
  EXPECT_EQ(platform.lockName, u"Local\\QorvaneVideziVazave.qor_app.instance-rider");
  ASSERT_EQ(windows.created.size(), 1u);
  EXPECT_EQ(windows.created[0].title, u"Qorvane Dizuro (rider)");
  // The module reads the same option for its folders and credential entries.
  EXPECT_EQ(commandLineArgumentsUtf8(platform), (std::vector<std::string>{"--profile", "rider"}));
}

TEST_F(HostProfileRunTest, WithoutAProfileTheLockAndTitleAreTheUsualOnes) {
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(platform.lockName, u"Local\\QorvaneVideziVazave.qor_app.instance");
  ASSERT_EQ(windows.created.size(), 1u);
  EXPECT_EQ(windows.created[0].title, u"Qorvane Dizuro");
}

TEST_F(HostProfileRunTest, ARefusedProfileEndsWithTwoBeforeTheLockOrTheWindow) {
  EXPECT_EQ(run({u"--profile", u"../manager"}), kRefusedProfileExitCode);
  EXPECT_FALSE(test::contains(calls, "lock"));
  EXPECT_TRUE(windows.created.empty());
  EXPECT_EQ(engine.liveControllers, 0);
}

TEST_F(HostProfileRunTest, ALinkGoesToTheRunningWindowOfItsOwnProfile) {
  platform.lock = LockState::AlreadyExisted;
  platform.arguments = commandLine({u"--profile", u"rider", u"qor://open?route=%2Fmail"});
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.lockName, u"Local\\QorvaneVideziVazave.qor_app.instance-rider");
  EXPECT_EQ(platform.lookedForTitle, u"Qorvane Dizuro (rider)");
  EXPECT_EQ(platform.sentText(), std::string("qor://open?route=%2Fmail") + '\0');
}

}  // namespace
}  // namespace qor::host
