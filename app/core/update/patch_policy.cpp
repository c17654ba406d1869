#include "app/core/update/patch_policy.h"

#include "app/core/update/version.h"
#include "lib/base/prefs.h"

namespace qor {

QCoro::Task<PatchCheck> checkPatches(CodePushPatchService& service, std::optional<int> floor,
                                     std::function<void()> onDownloadStart) {
  if (!service.isAvailable()) co_return PatchCheck::notAvailable();
  try {
    PatchCheck check;
    check.currentPatch = co_await service.currentPatchNumber();
    PatchStatus status = co_await service.checkForUpdate();
    if (status == PatchStatus::unavailable) co_return PatchCheck::notAvailable();
    if (status == PatchStatus::outdated) {
      if (onDownloadStart) onDownloadStart();
      if (co_await service.downloadUpdate())
        status = PatchStatus::restartRequired;
      else
        check.downloadFailed = true;
    }
    check.restartNeeded = status == PatchStatus::restartRequired;
    check.nextPatch = check.restartNeeded ? co_await service.nextPatchNumber() : check.currentPatch;
    check.belowFloor = check.restartNeeded && floor && check.currentPatch.value_or(0) < *floor &&
                       check.nextPatch.value_or(0) >= *floor;
    check.available = true;
    co_return check;
  } catch (...) {
    co_return PatchCheck::notAvailable();
  }
}

std::optional<int> patchFloorFor(const std::optional<UpdateManifest>& manifest, const QString& platform) {
  if (!manifest) return std::nullopt;
  const auto entry = manifest->forPlatform(platform);
  if (!entry || !entry->minPatch || *entry->minPatch < 1 || !entry->patchRelease) return std::nullopt;
  if (!sameRelease(*entry->patchRelease, runningRelease())) return std::nullopt;
  return entry->minPatch;
}

namespace {
const QString kRelease = QStringLiteral("update_restart_release");
const QString kPatch = QStringLiteral("update_restart_patch");
}  // namespace

std::optional<RestartMarkerStore::Marker> RestartMarkerStore::take() {
  try {
    Prefs& store = prefs();
    const auto release = store.getString(kRelease);
    const auto patch = store.getInt(kPatch);
    store.remove(kRelease);
    store.remove(kPatch);
    if (!release || !patch) return std::nullopt;
    return Marker{int(*patch), *release};
  } catch (...) {
    return std::nullopt;
  }
}

void RestartMarkerStore::record(int patch) {
  try {
    prefs().setString(kRelease, runningRelease());
    prefs().setInt(kPatch, patch);
  } catch (...) {
  }
}

}  // namespace qor
