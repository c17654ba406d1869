#include "lib/backend/realtime_socket.h"

#include "lib/base/module_folder.h"

#include <QFileInfo>
#include <QLibrary>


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

QString defaultPath() { return besideAppModule(QStringLiteral("qor_realtime_socket")); }

const Calls* load(const QString& path, QString* error) {
  // The library stays loaded when this object goes (QLibrary unloads only
  // when told to): sockets closing on their own may outlive the client.
  return loadCallTable<Calls>(path, kEntryPoint, kVersion, error);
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
