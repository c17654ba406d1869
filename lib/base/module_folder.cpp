#include "lib/base/module_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#if !defined(Q_OS_WIN)
#include <dlfcn.h>
#endif

namespace qor {

namespace {

QString moduleFolder() {
  QString dir;
#if !defined(Q_OS_WIN)
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&besideAppModule), &info) && info.dli_fname)
    dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  return dir;
}

}  // namespace

QString besideAppModule(const QString& name) {
  // Worked out once: a module loaded by a relative path names its folder
  // against the working folder, which may change later in the run, and the
  // libraries beside it must not follow that.
  // Only a found folder is kept, so a call made before the application object
  // exists does not fix an empty one for the rest of the run.
  static QMutex mutex;
  static QString dir;
  QMutexLocker lock(&mutex);
  if (dir.isEmpty()) dir = moduleFolder();
  return dir + QLatin1Char('/') + name;
}

}  // namespace qor
