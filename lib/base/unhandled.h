#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <type_traits>

namespace qor {

// Errors that nothing else caught, including those of work nobody awaits, end
// here: the installed hook logs them and the app keeps running.
using UnhandledErrorHook = std::function<void(std::exception_ptr)>;
void setUnhandledErrorHook(UnhandledErrorHook hook);
void reportUnhandledError(std::exception_ptr error);

namespace detail {
void startDetachedTask(QCoro::Task<> task);

template <class T>
QCoro::Task<> withoutResult(QCoro::Task<T> task) {
  co_await std::move(task);
}
}  // namespace detail

// Lets a task of any result type run on without an owner; its result is
// dropped and whatever it throws, std::exception or not, reaches the hook.
template <class T>
void startDetached(QCoro::Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    detail::startDetachedTask(std::move(task));
  } else {
    detail::startDetachedTask(detail::withoutResult(std::move(task)));
  }
}

}  // namespace qor
