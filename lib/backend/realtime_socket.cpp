#include "lib/backend/realtime_socket.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#if !defined(Q_OS_WIN)
#include <dlfcn.h>
#endif

namespace qor::backend::realtime_socket {

namespace {

struct Loaded {
  bool tried = false;
  const Calls* calls = nullptr;
  QString error;
  QString path;
  const Calls* testCalls = nullptr;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

QString defaultPath() {
  QString dir;
#if !defined(Q_OS_WIN)
  // The app module's own folder, which is not the host program's in every layout.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&defaultPath), &info) && info.dli_fname)
    dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  return dir + QStringLiteral("/qor_realtime_socket");
}

const Calls* load(const QString& path, QString* error) {
  // The library stays loaded when this object goes (QLibrary unloads only
  // when told to): sockets closing on their own may outlive the client.
  QLibrary library(path);
  library.setLoadHints(QLibrary::PreventUnloadHint);
  auto entry = reinterpret_cast<EntryPoint>(library.resolve(kEntryPoint));
  if (!entry) {
    *error = library.errorString();
    return nullptr;
  }
  const Calls* calls = entry();
  if (!calls || calls->version != kVersion) {
    *error = QStringLiteral("%1 is of another version").arg(QFileInfo(path).fileName());
    return nullptr;
  }
  return calls;
}

}  // namespace

const Calls* calls(QString* error) {
  Loaded& s = loaded();
  if (s.testCalls) return s.testCalls;
  if (!s.tried) {
    s.tried = true;
    s.calls = load(s.path.isEmpty() ? defaultPath() : s.path, &s.error);
  }
  if (!s.calls && error) *error = s.error;
  return s.calls;
}

void setLibraryForTesting(const QString& path) {
  Loaded& s = loaded();
  if (s.path == path) return;
  s.path = path;
  s.tried = false;
  s.calls = nullptr;
  s.error.clear();
}

void setCallsForTesting(const Calls* calls) {
  loaded().testCalls = calls;
}

}  // namespace qor::backend::realtime_socket
