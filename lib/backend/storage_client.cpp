/*
 * Takes the storage URL from the config and refuses a null transport before any bucket can copy
 * it.
 */
#include "lib/backend/storage_client.h"

#include <stdexcept>

namespace qor::backend {

StorageClient::StorageClient(const BackendConfig& config, net::HttpClient* transport)
    : http_(transport), storageUrl_(config.storageUrl()) {
  if (!http_) throw std::invalid_argument("StorageClient needs a transport");
}

}  // namespace qor::backend
