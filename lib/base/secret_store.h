#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Where secrets (sessions, PKCE verifiers) live: the OS credential store, or
// memory for the run when none answers. A secret is never written in the
// clear and never logged.
class SecretStore {
 public:
  virtual ~SecretStore();
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString value) = 0;
  virtual QCoro::Task<> remove(QString key) = 0;
  // A read of `key` is coming: a store whose reads take a while may begin it
  // now, and the next read of that key takes its answer unless the key was
  // written or removed in between. Nothing is observable but the time.
  virtual void prefetch(QString key);
};

// Keeps secrets in memory only (tests, and the fallback without a credential store).
class MemorySecretStore : public SecretStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;
  const QHash<QString, QString>& contents() const { return values_; }

 private:
  QHash<QString, QString> values_;
};

// The store in use: the OS credential store unless a test installed another.
SecretStore& secretStore();
void setSecretStoreForTesting(SecretStore* store);

}  // namespace qor
