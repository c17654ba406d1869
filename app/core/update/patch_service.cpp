#include "app/core/update/patch_service.h"

#include "lib/base/log.h"

namespace qor {

PatchBackend::~PatchBackend() = default;

CodePushPatchService::CodePushPatchService() : factory_([] { return std::unique_ptr<PatchBackend>(); }) {}

CodePushPatchService::CodePushPatchService(Factory factory) : factory_(std::move(factory)) {}

PatchBackend* CodePushPatchService::handle() {
  if (!tried_) {
    tried_ = true;
    try {
      if (factory_) backend_ = factory_();
    } catch (...) {
      backend_.reset();
    }
  }
  if (!backend_) return nullptr;
  try {
    return backend_->isAvailable() ? backend_.get() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

bool CodePushPatchService::isAvailable() {
  return handle() != nullptr;
}

QCoro::Task<std::optional<int>> CodePushPatchService::currentPatchNumber() {
  PatchBackend* backend = handle();
  if (!backend) co_return std::nullopt;
  try {
    co_return co_await backend->currentPatchNumber();
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<int>> CodePushPatchService::nextPatchNumber() {
  PatchBackend* backend = handle();
  if (!backend) co_return std::nullopt;
  try {
    co_return co_await backend->nextPatchNumber();
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<PatchStatus> CodePushPatchService::checkForUpdate() {
  PatchBackend* backend = handle();
  if (!backend) co_return PatchStatus::unavailable;
  try {
    co_return co_await backend->checkForUpdate();
  } catch (...) {
    co_return PatchStatus::unavailable;
  }
}

QCoro::Task<bool> CodePushPatchService::downloadUpdate() {
  if (download_) co_return co_await download_->future();
  Completer<bool> done;
  download_ = done;
  const bool ok = co_await runDownload();
  download_.reset();
  done.complete(ok);
  co_return ok;
}

QCoro::Task<bool> CodePushPatchService::runDownload() {
  PatchBackend* backend = handle();
  if (!backend) co_return false;
  try {
    const std::optional<int> current = co_await backend->currentPatchNumber();
    co_await backend->update();
    for (int read = 1; read <= kPollCount; ++read) {
      const std::optional<int> next = co_await backend->nextPatchNumber();
      // Only a higher number is a new patch: a lower one is a roll-back the
      // service did on its own, not the download asked for.
      if (next && *next > current.value_or(0)) co_return true;
      if (read < kPollCount) co_await delay(kPollInterval);
    }
  } catch (...) {
    log("Update", QStringLiteral("patch download failed"));
  }
  co_return false;
}

namespace {
CodePushPatchService* testService = nullptr;
}

CodePushPatchService& defaultPatchService() {
  if (testService) return *testService;
  static CodePushPatchService service;
  return service;
}

void setDefaultPatchServiceForTesting(CodePushPatchService* service) {
  testService = service;
}

ValueNotifier<std::optional<int>>& activePatchNumber() {
  static ValueNotifier<std::optional<int>> value;
  return value;
}

}  // namespace qor
