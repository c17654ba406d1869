#include "lib/base/device_marks.h"

#include "lib/base/local_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qor
