#include "lib/base/keychain_library.h"

#include "lib/base/keychain_secret_store.h"
#include "lib/base/log.h"
#include "lib/base/module_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>
#include <thread>
#include <vector>

#if !defined(Q_OS_WIN)
#include <dlfcn.h>
#endif

namespace qor::keychain_library {

namespace {

struct Loaded {
  std::mutex mutex;
  bool started = false;
  bool done = false;
  const Calls* calls = nullptr;
  QString path;
  std::vector<std::function<void(const Calls*)>> waiting;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

QString defaultPath() { return besideAppModule(QStringLiteral("qor_keychain")); }

const Calls* load(const QString& path, QString* error) {
  // Stays loaded: operations may still be running when the store goes.
  const Calls* calls = loadCallTable<Calls>(path, kEntryPoint, kVersion, error);
  if (!calls) return nullptr;
#if defined(Q_OS_LINUX)
  // QtKeychain opens libsecret (and with it GIO) at its first operation, on
  // the thread that starts it: loaded here, that open finds it in place.
  dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_GLOBAL);
#endif
  return calls;
}

// Loads the library once, on the thread that started the load, and hands it
// to the callers that asked meanwhile.
void loadNow() {
  Loaded& s = loaded();
  QString path;
  {
    const std::lock_guard lock(s.mutex);
    path = s.path.isEmpty() ? defaultPath() : s.path;
  }
  QString error;
  const Calls* calls = load(path, &error);
  if (!calls) log(u"SecretStore", u"the credential-store library did not load: " + error);
  std::vector<std::function<void(const Calls*)>> waiting;
  {
    const std::lock_guard lock(s.mutex);
    s.calls = calls;
    s.done = true;
    waiting.swap(s.waiting);
  }
  for (auto& fn : waiting) fn(calls);
}

}  // namespace

void whenLoaded(std::function<void(const Calls*)> fn) {
  Loaded& s = loaded();
  std::unique_lock lock(s.mutex);
  if (s.done) {
    const Calls* calls = s.calls;
    lock.unlock();
    fn(calls);
    return;
  }
  if (s.started) {
    s.waiting.push_back(std::move(fn));
    return;
  }
  s.started = true;
  lock.unlock();
  loadNow();
  fn(s.calls);
}

bool preloadInBackground(std::function<void()> then) {
  if (!credentialStoreReachable()) return false;
  Loaded& s = loaded();
  {
    const std::lock_guard lock(s.mutex);
    if (s.started) return false;
    s.started = true;
  }
  std::thread([then = std::move(then)] {
    loadNow();
    if (then) then();
  }).detach();
  return true;
}

void setLibraryForTesting(const QString& path) {
  Loaded& s = loaded();
  const std::lock_guard lock(s.mutex);
  s.path = path;
}

}  // namespace qor::keychain_library
