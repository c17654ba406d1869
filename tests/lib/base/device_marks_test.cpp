#include "lib/base/device_marks.h"

#include "lib/base/local_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace qor {
namespace {

// The test program's device folder is its own (the test main gives it a data
// folder of its own), so the marks here reach nothing of the user's.
TEST(DeviceMarksTest, AMarkIsSeenAtOnceByWhoeverLooksAndAnUnsafeNameIsRefused) {
  const QString name = QStringLiteral("test-mark");
  clearDeviceMark(name);
  EXPECT_FALSE(deviceMarkIsSet(name));
  setDeviceMark(name);
  EXPECT_TRUE(deviceMarkIsSet(name));
  setDeviceMark(name);  // a second time changes nothing
  EXPECT_TRUE(deviceMarkIsSet(name));
  clearDeviceMark(name);
  EXPECT_FALSE(deviceMarkIsSet(name));

  // Another instance marks the device (its own process, the same folder):
  // nothing read before stands in the way of seeing it.
  ASSERT_TRUE(QDir().mkpath(deviceFolder()));
  QFile other(QDir(deviceFolder()).filePath(name));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  EXPECT_TRUE(deviceMarkIsSet(name));
  clearDeviceMark(name);

  // A name that could leave the folder is no mark.
  for (const QString& unsafe : {QStringLiteral("../outside"), QString(), QStringLiteral("a/b")}) {
    setDeviceMark(unsafe);
    EXPECT_FALSE(deviceMarkIsSet(unsafe)) << unsafe.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(QDir(deviceFolder()).filePath(QStringLiteral("../outside"))));
}

// Windows that start together each claim the mark at the same moment (here
// threads released by one barrier, round after round): the exclusive create
// gives it to exactly one of them, and every later claim finds it taken. A
// look followed by a create lets two through whenever both look first.
TEST(DeviceMarksTest, OfClaimsMadeTogetherExactlyOneGetsTheMark) {
  const QString name = QStringLiteral("test-claim");
  constexpr int kClaimers = 4;
  for (int round = 0; round < 50; ++round) {
    clearDeviceMark(name);
    std::atomic<int> claimed{0};
    std::atomic<int> taken{0};
    std::barrier start(kClaimers);
    std::vector<std::thread> claimers;
    for (int i = 0; i < kClaimers; ++i) {
      claimers.emplace_back([&] {
        start.arrive_and_wait();
        const DeviceMarkClaim claim = claimDeviceMark(name);
        if (claim == DeviceMarkClaim::claimed) ++claimed;
        if (claim == DeviceMarkClaim::taken) ++taken;
      });
    }
    for (std::thread& t : claimers) t.join();
    ASSERT_EQ(claimed.load(), 1) << "round " << round;
    ASSERT_EQ(taken.load(), kClaimers - 1) << "round " << round;
  }
  EXPECT_EQ(claimDeviceMark(name), DeviceMarkClaim::taken) << "a later window";
  EXPECT_TRUE(deviceMarkIsSet(name));
  clearDeviceMark(name);
  EXPECT_EQ(claimDeviceMark(QStringLiteral("../outside")), DeviceMarkClaim::unavailable);
}

}  // namespace
}  // namespace qor
