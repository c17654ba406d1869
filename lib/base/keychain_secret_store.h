#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/secret_store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qor {

// The answer of one operation on the OS credential store.
struct KeychainReply {
  enum class Status {
    ok,           // done; `text` holds the secret for a read
    notFound,     // no entry under that key (a normal answer)
    unavailable,  // no store answered, or it refused: nothing was stored
  };
  Status status = Status::ok;
  QString text;
};

// The credential-store operations KeychainSecretStore needs. The default
// talks to QtKeychain; tests put a fake in its place. Implementations must
// not touch their own members after their first suspension: the store may
// stop waiting for an operation (time-out) and be destroyed before it ends.
class KeychainBackend {
 public:
  virtual ~KeychainBackend();
  virtual QCoro::Task<KeychainReply> read(QString key) = 0;
  virtual QCoro::Task<KeychainReply> write(QString key, QString value) = 0;
  virtual QCoro::Task<KeychainReply> remove(QString key) = 0;
};

// QtKeychain under `service` (the entries' service name in the OS store).
// Never uses QtKeychain's plain-text fallback.
std::unique_ptr<KeychainBackend> makeQtKeychainBackend(QString service);

// Whether a credential store can answer at all. On Linux the stores live on
// the D-Bus session bus: without one (DBUS_SESSION_BUS_ADDRESS unset and no
// socket at $XDG_RUNTIME_DIR/bus) there is none, and asking would only make
// D-Bus start a bus of its own (dbus-launch) on the calling thread.
bool credentialStoreReachable();

// Secrets in the OS credential store. Without a session bus the store is not
// asked at all (no backend: memory from the first operation). When the store
// does not answer (no secret service, typical on a headless machine), refuses,
// or does not answer within the time-out, the store keeps every secret in
// memory for the rest of the run and says so in one log line:
// "[SecretStore] no credential store, keeping secrets in memory for this run".
// Secrets are never written anywhere else and never logged.
class KeychainSecretStore final : public SecretStore {
 public:
  static inline const QString kServiceName = QStringLiteral("Qorvane Dizuro");
  // The entries' service name for this run's local profile: kServiceName for
  // the default one, so that a profile never reads another's session.
  static QString serviceName();
  // Generous: a desktop keyring may ask the user to unlock it first.
  static constexpr Millis kDefaultTimeout{10000};

  // QtKeychain under serviceName(), or memory when no credential store is reachable.
  KeychainSecretStore();
  // A null backend keeps secrets in memory from the first operation.
  explicit KeychainSecretStore(std::unique_ptr<KeychainBackend> backend, Millis timeout = kDefaultTimeout);
  ~KeychainSecretStore() override;

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;
  // Asks the OS store now; the next read of `key` waits for that answer.
  void prefetch(QString key) override;

  // True once the store has fallen back to memory for this run.
  bool inMemory() const { return inMemory_; }

 private:
  QCoro::Task<KeychainReply> bounded(QCoro::Task<KeychainReply> operation);
  // The OS store's answer for `key`: the prefetched one, or a read now.
  QCoro::Task<KeychainReply> ask(QString key);
  void fallBack();

  std::unique_ptr<KeychainBackend> backend_;
  Millis timeout_;
  bool inMemory_ = false;
  MemorySecretStore memory_;
  QHash<QString, Completer<KeychainReply>> prefetched_;
};

}  // namespace qor
