#include "lib/base/secret_store.h"

#include "lib/base/keychain_secret_store.h"

namespace qor {

namespace {
SecretStore* g_testStore = nullptr;
}

SecretStore& secretStore() {
  if (g_testStore) return *g_testStore;
  // Created on first use and kept to the end: operations may still be in
  // flight while the app shuts down.
  static SecretStore* const store = new KeychainSecretStore();
  return *store;
}

void setSecretStoreForTesting(SecretStore* store) {
  g_testStore = store;
}

}  // namespace qor
