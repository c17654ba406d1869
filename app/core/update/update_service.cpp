/*
 * Fetches the manifest and sorts the running release into blocked, behind or current; actionFor
 * maps that status to a gate, a sheet or nothing. check() does the fetching and passes the result
 * to decide(), which holds the whole rule and changes no state.
 */
#include "app/core/update/update_service.h"

#include "app/core/update/version.h"
#include "lib/base/log.h"

namespace qor {

UpdateAction actionFor(const UpdateStatus& status) {
  if (std::holds_alternative<UpdateBlocked>(status)) return UpdateAction::gate;
  if (std::holds_alternative<UpdateAvailable>(status)) return UpdateAction::sheet;
  return UpdateAction::none;
}

std::optional<UpdateManifest> manifestOf(const UpdateStatus& status) {
  return std::visit([](const auto& s) -> std::optional<UpdateManifest> { return s.manifest; }, status);
}

UpdateService::UpdateService(Fetch fetch, QString currentVersion, QString platform)
    : fetch_(std::move(fetch)), current_(std::move(currentVersion)), platform_(std::move(platform)) {}

UpdateStatus UpdateService::decide(std::optional<UpdateManifest> manifest) const {
  if (!manifest) return UpToDate{};
  const QString newest = manifest->version;
  // Tested before the minimum, so a platform without an installer is not blocked. The manifest
  // goes along to tell this case from a failed read.
  if (!canInstallFrom(manifest->forPlatform(platform_), platform_, newest)) return UpToDate{std::move(manifest)};
  // Without a minimum nothing is blocked; a minimum above the newest release
  // is a publishing slip and blocks nothing either.
  if (manifest->minSupportedVersion && !semverLessThan(newest, *manifest->minSupportedVersion) &&
      semverLessThan(current_, *manifest->minSupportedVersion))
    return UpdateBlocked{std::move(*manifest)};
  // With 0.6.1 running and 0.7.0 newest, a minimum of 0.6.2 blocks above, while a minimum of 0.8.0
  // is ignored and the update is merely available.
  if (semverLessThan(current_, newest)) return UpdateAvailable{std::move(*manifest)};
  return UpToDate{std::move(manifest)};
}

QCoro::Task<UpdateStatus> UpdateService::check() {
  std::optional<UpdateManifest> manifest;
  try {
    if (fetch_) manifest = co_await fetch_();
  } catch (...) {
    log("Update", QStringLiteral("manifest fetch failed"));
  }
  co_return decide(std::move(manifest));
}

}  // namespace qor
