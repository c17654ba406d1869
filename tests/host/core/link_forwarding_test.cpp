#include "host/core/link_forwarding.h"

#include "host/core/host_constants.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

using namespace std::chrono_literals;
using test::Calls;
using test::FakeHostPlatform;

class LinkForwardingTest : public ::testing::Test {
 protected:
  // An instance runs and its window is there at once.
  void SetUp() override {
    platform.lock = LockState::AlreadyExisted;
    withArguments({u"qor://open?route=%2Fmail"});
  }
  void withArguments(std::vector<std::u16string> args) {
    args.insert(args.begin(), u"C:\\Program Files\\Qorvane\\qor_app.exe");
    platform.arguments = std::move(args);
  }

  Calls calls;
  FakeHostPlatform platform{calls};
};

TEST_F(LinkForwardingTest, HandsTheLinkAsUtf8WithNulUnderTheDeepLinkIdAndWaitsAtMostTwoSeconds) {
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.lockName, u"Local\\QorvaneVideziVazave.qor_app.instance");
  EXPECT_EQ(platform.lookedForClass, kWindowClassName);
  EXPECT_EQ(platform.lookedForTitle, u"Qorvane Dizuro");
  EXPECT_EQ(platform.sends, 1);
  EXPECT_EQ(platform.sentId, 0x402u);
  EXPECT_EQ(platform.sentText(), std::string("qor://open?route=%2Fmail") + '\0');
  EXPECT_EQ(platform.sentData.size(), std::string("qor://open?route=%2Fmail").size() + 1);
  EXPECT_EQ(platform.sentTimeout, 2000ms);
  EXPECT_TRUE(platform.sleeps.empty());
}

TEST_F(LinkForwardingTest, CapitalSchemeIsForwardedAsGiven) {
  withArguments({u"QOR://open?route=%2Fmail"});
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.sentText(), std::string("QOR://open?route=%2Fmail") + '\0');
}

TEST_F(LinkForwardingTest, NothingIsForwardedWithoutARunningInstanceOrASingleLink) {
  struct Case {
    const char* name;
    LockState lock;
    std::vector<std::u16string> args;
  };
  const Case cases[] = {
      {"no instance runs", LockState::Created, {u"qor://open?route=%2Fmail"}},
      {"lock could not be made", LockState::Failed, {u"qor://open?route=%2Fmail"}},
      {"scheme alone", LockState::AlreadyExisted, {u"qor:"}},
      {"link first of two", LockState::AlreadyExisted, {u"qor://open?route=%2Fmail", u"--x"}},
      {"link second of two", LockState::AlreadyExisted, {u"--x", u"qor://open"}},
      {"no arguments", LockState::AlreadyExisted, {}},
      {"not our scheme", LockState::AlreadyExisted, {u"https://example.org"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    platform.lock = c.lock;
    withArguments(c.args);
    EXPECT_FALSE(forwardLinkToRunningInstance(platform));
    EXPECT_EQ(calls, (Calls{"lock"}));  // the lock is always taken, nothing else happens
  }
}

TEST_F(LinkForwardingTest, LooksThirtyTimesAHundredMillisecondsApartThenGivesUp) {
  platform.windowFoundOnLook = 0;
  EXPECT_FALSE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.looks, 30);
  EXPECT_EQ(platform.sleeps, std::vector<std::chrono::milliseconds>(29, 100ms));
  EXPECT_EQ(platform.sends, 0);
}

TEST_F(LinkForwardingTest, AHungInstanceIsGivenUpWithinThirtyIntervalsAndOneSend) {
  struct Case {
    const char* name;
    int foundOnLook;  // 0: never answers
    std::chrono::milliseconds lookTakes;
    std::chrono::milliseconds sendTakes;
    std::chrono::milliseconds atMost;
  };
  const Case cases[] = {
      {"every look waits out its reply", 0, 100ms, 0ms, 3000ms},
      {"looks answer slowly", 0, 60ms, 0ms, 2960ms},
      {"found at the last look, the send hangs", 30, 100ms, 10000ms, 5000ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHostPlatform hung{calls};
    hung.lock = LockState::AlreadyExisted;
    hung.arguments = platform.arguments;
    hung.windowFoundOnLook = c.foundOnLook;
    hung.lookTakes = c.lookTakes;
    hung.sendTakes = c.sendTakes;
    hung.sendStatus = c.sendTakes > 2000ms ? SendStatus::TimedOut : SendStatus::Delivered;
    const auto start = hung.now;
    EXPECT_FALSE(forwardLinkToRunningInstance(hung));
    EXPECT_EQ(hung.looks, 30);
    EXPECT_LE(hung.now - start, c.atMost);
  }
}

TEST_F(LinkForwardingTest, AWindowThatAppearsLateStillGetsTheLink) {
  platform.windowFoundOnLook = 30;
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.looks, 30);
  EXPECT_EQ(platform.sleeps.size(), 29u);
  EXPECT_EQ(platform.sends, 1);
}

TEST_F(LinkForwardingTest, AHungOrFailingReceiverMeansStartingNormally) {
  for (SendStatus status : {SendStatus::TimedOut, SendStatus::Failed}) {
    calls.clear();
    platform.sendStatus = status;
    EXPECT_FALSE(forwardLinkToRunningInstance(platform));
    EXPECT_FALSE(test::contains(calls, "foreground"));
    EXPECT_TRUE(platform.showCommands.empty());
  }
}

TEST_F(LinkForwardingTest, InvalidUtf16IsReplacedNotRefused) {
  withArguments({std::u16string(u"qor://open?n=") + char16_t(0xD800)});
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.sentText(), std::string("qor://open?n=\xef\xbf\xbd") + '\0');
}

TEST_F(LinkForwardingTest, ALongLinkGoesWholeToTheRunningInstance) {
  // 100 KB: far longer than any route, still a link the running window must get.
  const std::size_t length = 100 * 1024;
  withArguments({u"qor://open?route=%2Fmail&x=" + std::u16string(length, u'a')});
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.sends, 1);
  EXPECT_EQ(platform.sentText(), "qor://open?route=%2Fmail&x=" + std::string(length, 'a') + '\0');
}

TEST_F(LinkForwardingTest, OnlyARecordBeyondTheBoundStaysWithThisStart) {
  EXPECT_GE(kMaxLinkMessageBytes, std::size_t{1024 * 1024});
  withArguments({u"qor://open?x=" + std::u16string(kMaxLinkMessageBytes, u'a')});
  EXPECT_FALSE(forwardLinkToRunningInstance(platform));
  EXPECT_EQ(platform.sends, 0);

  // Exactly at the bound, NUL included, still goes.
  withArguments({u"qor:" + std::u16string(kMaxLinkMessageBytes - 5, u'a')});
  EXPECT_TRUE(forwardLinkToRunningInstance(platform));
}

TEST_F(LinkForwardingTest, BringsTheRunningWindowForwardByItsPlacement) {
  struct Case {
    ShowState state;
    std::vector<ShowCommand> shows;
  };
  const Case cases[] = {
      {ShowState::Minimized, {ShowCommand::Restore}},
      {ShowState::Maximized, {}},  // stays maximised
      {ShowState::Normal, {ShowCommand::Show}},
  };
  for (const Case& c : cases) {
    calls.clear();
    platform.showCommands.clear();
    platform.foregrounded.clear();
    platform.runningShowState = c.state;
    EXPECT_TRUE(forwardLinkToRunningInstance(platform));
    EXPECT_EQ(platform.showCommands, c.shows);
    EXPECT_EQ(platform.foregrounded, std::vector<WindowHandle>{platform.runningWindow});
    EXPECT_TRUE(test::inOrder(calls, {"send", "foreground"}));
  }
}

}  // namespace
}  // namespace qor::host
