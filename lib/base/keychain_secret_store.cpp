#include "lib/base/keychain_secret_store.h"

#include "lib/base/async.h"
#include "lib/base/keychain_library.h"
#include "lib/base/local_profile.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QCoreApplication>
#include <QFile>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>
#endif

namespace qor {

KeychainBackend::~KeychainBackend() = default;

namespace {

// Over the credential-store library, loaded with the first operation.
class QtKeychainBackend final : public KeychainBackend {
 public:
  explicit QtKeychainBackend(QString service) : service_(std::move(service)) {}

  QCoro::Task<KeychainReply> read(QString key) override {
    return start([service = service_, key](const keychain_library::Calls& calls, keychain_library::Done done) {
      calls.read(service, key, std::move(done));
    });
  }

  QCoro::Task<KeychainReply> write(QString key, QString value) override {
    return start([service = service_, key, value](const keychain_library::Calls& calls, keychain_library::Done done) {
      calls.write(service, key, value, std::move(done));
    });
  }

  QCoro::Task<KeychainReply> remove(QString key) override {
    return start([service = service_, key](const keychain_library::Calls& calls, keychain_library::Done done) {
      calls.remove(service, key, std::move(done));
    });
  }

 private:
  using Operation = std::function<void(const keychain_library::Calls&, keychain_library::Done)>;

  // Runs `operation` once the library is loaded, maybe on the thread that
  // loads it: the answer comes on the main thread either way. A library that
  // does not load is a store that cannot keep anything.
  static QCoro::Task<KeychainReply> start(Operation operation) {
    Completer<KeychainReply> done;
    keychain_library::whenLoaded([operation = std::move(operation), done](const keychain_library::Calls* calls) mutable {
      auto complete = [done](const KeychainReply& reply) mutable { done.complete(reply); };
      if (calls) {
        operation(*calls, std::move(complete));
      } else {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [complete]() mutable { complete(KeychainReply{KeychainReply::Status::unavailable, {}}); },
            Qt::QueuedConnection);
      }
    });
    co_return co_await done;
  }

  QString service_;
};

// Awaits `operation` and hands its reply on; runs on by itself when the
// store stopped waiting.
QCoro::Task<> forward(QCoro::Task<KeychainReply> operation, Completer<KeychainReply> done) {
  try {
    done.complete(co_await std::move(operation));
  } catch (...) {
    done.complete(KeychainReply{KeychainReply::Status::unavailable, {}});
  }
}

}  // namespace

std::unique_ptr<KeychainBackend> makeQtKeychainBackend(QString service) {
  return std::make_unique<QtKeychainBackend>(std::move(service));
}

bool credentialStoreReachable() {
#if defined(Q_OS_LINUX)
  // Where libdbus looks for the session bus, in its order, short of starting one.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) return false;
  struct stat info {};
  return ::stat(QFile::encodeName(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus")).constData(), &info) == 0 &&
         S_ISSOCK(info.st_mode);
#else
  return true;
#endif
}

QString KeychainSecretStore::serviceName() {
  return profileScopedName(kServiceName, localProfile());
}

KeychainSecretStore::KeychainSecretStore()
    : KeychainSecretStore(credentialStoreReachable() ? makeQtKeychainBackend(serviceName()) : nullptr) {}

KeychainSecretStore::KeychainSecretStore(std::unique_ptr<KeychainBackend> backend, Millis timeout)
    : backend_(std::move(backend)), timeout_(timeout) {}

KeychainSecretStore::~KeychainSecretStore() = default;

QCoro::Task<KeychainReply> KeychainSecretStore::bounded(QCoro::Task<KeychainReply> operation) {
  Completer<KeychainReply> done;
  // A store that blocks (a D-Bus call nobody answers) must not hold the app.
  TimerHandle timeout = clock().singleShot(timeout_, [done]() mutable {
    done.complete(KeychainReply{KeychainReply::Status::unavailable, {}});
  });
  startDetached(forward(std::move(operation), done));
  co_return co_await done;
}

void KeychainSecretStore::prefetch(QString key) {
  if (!backend_ || inMemory_ || prefetched_.contains(key)) return;
  Completer<KeychainReply> done;
  prefetched_.insert(key, done);
  startDetached(forward(bounded(backend_->read(key)), done));
}

QCoro::Task<KeychainReply> KeychainSecretStore::ask(QString key) {
  if (const auto it = prefetched_.constFind(key); it != prefetched_.constEnd()) {
    const Completer<KeychainReply> answer = *it;
    prefetched_.erase(it);
    co_return co_await answer;
  }
  co_return co_await bounded(backend_->read(key));
}

void KeychainSecretStore::fallBack() {
  if (inMemory_) return;
  inMemory_ = true;
  log(u"SecretStore", u"no credential store, keeping secrets in memory for this run");
}

// While the OS store answers it is the source of truth; memory mirrors what
// it confirmed, so a store that stops answering mid-run still serves the
// secrets this run already saw.
QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
  if (!backend_) fallBack();
  if (!inMemory_) {
    const KeychainReply reply = co_await ask(key);
    if (reply.status == KeychainReply::Status::ok) {
      co_await memory_.write(key, reply.text);
      co_return reply.text;
    }
    if (reply.status == KeychainReply::Status::notFound) {
      co_await memory_.remove(key);
      co_return std::nullopt;
    }
    fallBack();
  }
  co_return co_await memory_.read(key);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
  prefetched_.remove(key);  // read before this write
  if (!backend_) fallBack();
  if (!inMemory_) {
    const KeychainReply reply = co_await bounded(backend_->write(key, value));
    if (reply.status != KeychainReply::Status::ok) fallBack();
  }
  co_await memory_.write(key, value);
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
  prefetched_.remove(key);
  if (!backend_) fallBack();
  if (!inMemory_) {
    const KeychainReply reply = co_await bounded(backend_->remove(key));
    if (reply.status == KeychainReply::Status::unavailable) fallBack();
  }
  co_await memory_.remove(key);
}

}  // namespace qor
