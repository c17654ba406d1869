#pragma once

#include "lib/backend/backend_config.h"
#include "lib/backend/storage_bucket.h"

#include <QString>
#include <QUrl>

namespace qor::backend {

// The backend's object storage: storage.from("team-gallery").upload(...).
// A small value: copy it freely. `transport` (not owned) is the header layer.
class StorageClient {
 public:
  StorageClient(const BackendConfig& config, net::HttpClient* transport);

  StorageBucket from(QString bucket) const { return StorageBucket(http_, storageUrl_, std::move(bucket)); }

  const QUrl& url() const { return storageUrl_; }

 private:
  net::HttpClient* http_;
  QUrl storageUrl_;
};

}  // namespace qor::backend
