#include "lib/base/secret_store.h"

namespace qor {

SecretStore::~SecretStore() = default;

void SecretStore::prefetch(QString) {}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
  auto it = values_.constFind(key);
  if (it == values_.constEnd()) co_return std::nullopt;
  co_return *it;
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value) {
  values_.insert(key, value);
  co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key) {
  values_.remove(key);
  co_return;
}

}  // namespace qor
