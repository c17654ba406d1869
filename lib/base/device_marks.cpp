#include "lib/base/device_marks.h"

#include "lib/base/local_profile.h"
#include "lib/base/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor {

namespace {

// The mark's file, or empty when the name or the device folder is unusable.
QString markPath(const QString& name) {
  if (!isValidLocalProfileName(name)) {
    log(u"DeviceMarks", QStringLiteral("refused a mark name"));
    return {};
  }
  const QString folder = deviceFolder();
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath(name);
}

}  // namespace

bool deviceMarkIsSet(const QString& name) {
  const QString path = markPath(name);
  return !path.isEmpty() && QFileInfo::exists(path);
}

void setDeviceMark(const QString& name) {
  // Made here or already made by another window: either way it is set.
  claimDeviceMark(name);
}

DeviceMarkClaim claimDeviceMark(const QString& name) {
  const QString path = markPath(name);
  if (path.isEmpty()) return DeviceMarkClaim::unavailable;
  if (QFileInfo::exists(path)) return DeviceMarkClaim::taken;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    log(u"DeviceMarks", QStringLiteral("could not make the device folder for ") + name);
    return DeviceMarkClaim::unavailable;
  }
  // The exclusive create is the claim: the file system lets one window make it.
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return DeviceMarkClaim::claimed;
  if (QFileInfo::exists(path)) return DeviceMarkClaim::taken;
  log(u"DeviceMarks", QStringLiteral("could not set ") + name + QStringLiteral(": ") + file.errorString());
  return DeviceMarkClaim::unavailable;
}

void clearDeviceMark(const QString& name) {
  const QString path = markPath(name);
  if (!path.isEmpty()) QFile::remove(path);
}

}  // namespace qor
