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
  const QString path = markPath(name);
  if (path.isEmpty() || QFileInfo::exists(path)) return;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    log(u"DeviceMarks", QStringLiteral("could not make the device folder for ") + name);
    return;
  }
  // Made at once or already made by another window: either way it is set.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(path))
    log(u"DeviceMarks", QStringLiteral("could not set ") + name + QStringLiteral(": ") + file.errorString());
}

void clearDeviceMark(const QString& name) {
  const QString path = markPath(name);
  if (!path.isEmpty()) QFile::remove(path);
}

}  // namespace qor
