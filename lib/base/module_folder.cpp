#include "lib/base/module_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

#if !defined(Q_OS_WIN)
#include <dlfcn.h>
#endif

namespace qor {

QString besideAppModule(const QString& name) {
  QString dir;
#if !defined(Q_OS_WIN)
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&besideAppModule), &info) && info.dli_fname)
    dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  return dir + QLatin1Char('/') + name;
}

}  // namespace qor
