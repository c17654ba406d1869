#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// `work`'s outcome, or a TimeoutError with `what` as its message when it has
// not ended within `limit` on the app's clock. The work runs on after the
// limit (a request already sent is not called back); its late outcome is
// dropped. Errors it throws before the limit pass through unchanged.
template <class T>
QCoro::Task<T> withTimeLimit(QCoro::Task<T> work, Micros limit, QString what) {
  Completer<T> done;
  startDetached(Completer<T>::completeFrom(done, std::move(work)));
  TimerHandle timer = clock().singleShot(limit, [done, what]() mutable {
    done.fail(std::make_exception_ptr(TimeoutError(what)));
  });
  QCoro::Task<T> outcome = done.future();
  if constexpr (std::is_void_v<T>) {
    co_await std::move(outcome);
  } else {
    co_return co_await std::move(outcome);
  }
}

}  // namespace qor
