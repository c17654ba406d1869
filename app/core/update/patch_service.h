#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

enum class PatchStatus { upToDate, outdated, restartRequired, unavailable };

// The code-push patch service as the client sees it. No such service exists
// for this app: the default factory makes none, so the layer reports itself
// unavailable and no downloaded code is ever loaded.
class PatchBackend {
 public:
  virtual ~PatchBackend();
  virtual bool isAvailable() = 0;
  virtual QCoro::Task<std::optional<int>> currentPatchNumber() = 0;
  virtual QCoro::Task<std::optional<int>> nextPatchNumber() = 0;
  virtual QCoro::Task<PatchStatus> checkForUpdate() = 0;
  virtual QCoro::Task<> update() = 0;
};

class CodePushPatchService {
 public:
  static constexpr int kPollCount = 15;
  static constexpr Micros kPollInterval = std::chrono::seconds(2);
  using Factory = std::function<std::unique_ptr<PatchBackend>()>;

  // The default factory: no patch service.
  CodePushPatchService();
  explicit CodePushPatchService(Factory factory);

  bool isAvailable();
  QCoro::Task<std::optional<int>> currentPatchNumber();
  QCoro::Task<std::optional<int>> nextPatchNumber();
  QCoro::Task<PatchStatus> checkForUpdate();
  // True when a newer patch (a higher number than the running one) was
  // installed for the next start. One download at a time: a caller that
  // comes while one runs shares its outcome.
  QCoro::Task<bool> downloadUpdate();

 private:
  PatchBackend* handle();
  QCoro::Task<bool> runDownload();

  Factory factory_;
  bool tried_ = false;
  std::unique_ptr<PatchBackend> backend_;
  std::optional<Completer<bool>> download_;
};

// The process's one patch service.
CodePushPatchService& defaultPatchService();
void setDefaultPatchServiceForTesting(CodePushPatchService* service);

// The patch number in use as last seen by a patch check; none until one answered.
ValueNotifier<std::optional<int>>& activePatchNumber();

}  // namespace qor
