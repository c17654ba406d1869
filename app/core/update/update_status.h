#pragma once

#include "app/core/update/update_manifest.h"

#include <optional>
#include <variant>

namespace qor {

// The outcome of one check, each with the manifest it came from. UpToDate
// without a manifest means the manifest could not be read at all.
struct UpToDate {
  std::optional<UpdateManifest> manifest;
};
struct UpdateAvailable {
  UpdateManifest manifest;
};
struct UpdateBlocked {
  UpdateManifest manifest;
};
using UpdateStatus = std::variant<UpToDate, UpdateAvailable, UpdateBlocked>;

enum class UpdateAction { none, sheet, gate };

UpdateAction actionFor(const UpdateStatus& status);
std::optional<UpdateManifest> manifestOf(const UpdateStatus& status);

}  // namespace qor
