#pragma once

#include "app/core/update/update_status.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// Decides from the release manifest whether the running release is blocked,
// behind or current.
class UpdateService {
 public:
  using Fetch = std::function<QCoro::Task<std::optional<UpdateManifest>>()>;

  UpdateService(Fetch fetch, QString currentVersion, QString platform);

  // Never fails: a failed fetch gives UpToDate without a manifest.
  QCoro::Task<UpdateStatus> check();
  // The same decision over a manifest already read.
  UpdateStatus decide(std::optional<UpdateManifest> manifest) const;

 private:
  Fetch fetch_;
  QString current_;
  QString platform_;
};

}  // namespace qor
