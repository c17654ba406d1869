#include "lib/base/secret_store.h"

namespace qor {

namespace {
SecretStore* g_testStore = nullptr;
}

SecretStore& secretStore() {
  if (g_testStore) return *g_testStore;
  static MemorySecretStore memory;
  return memory;
}

void setSecretStoreForTesting(SecretStore* store) { g_testStore = store; }

}  // namespace qor
