#pragma once

#include "app/core/update/patch_service.h"
#include "app/core/update/update_manifest.h"

#include <functional>
#include <optional>

namespace qor {

struct PatchCheck {
  bool available = false;
  std::optional<int> currentPatch;
  std::optional<int> nextPatch;
  bool restartNeeded = false;
  bool belowFloor = false;
  bool downloadFailed = false;

  static PatchCheck notAvailable() { return {}; }
};

// Checks for a patch, downloads a newer one, and says whether the running
// patch is below the manifest's floor. Never fails.
QCoro::Task<PatchCheck> checkPatches(CodePushPatchService& service, std::optional<int> floor,
                                     std::function<void()> onDownloadStart);

// The manifest's "min_patch" for this platform when it names the running release.
std::optional<int> patchFloorFor(const std::optional<UpdateManifest>& manifest, const QString& platform);

// The mark a restart leaves, to tell at the next start whether it brought the patch.
class RestartMarkerStore {
 public:
  struct Marker {
    int patch = 0;
    QString release;
  };
  std::optional<Marker> take();
  void record(int patch);
};

}  // namespace qor
