#include "lib/base/unhandled.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

namespace {

UnhandledErrorHook& hook() {
  static UnhandledErrorHook h;
  return h;
}

QCoro::Task<> runGuarded(QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportUnhandledError(std::current_exception());
  }
}

}  // namespace

void setUnhandledErrorHook(UnhandledErrorHook h) {
  hook() = std::move(h);
}

void reportUnhandledError(std::exception_ptr error) {
  try {
    if (hook()) {
      hook()(error);
    } else {
      log(u"QOR", u"Unhandled error: " + errorText(error));
    }
  } catch (...) {
    // The report is the last stop: a hook that throws has nobody left to tell.
  }
}

namespace detail {

void startDetachedTask(QCoro::Task<> task) {
  runGuarded(std::move(task));
}

}  // namespace detail

}  // namespace qor
