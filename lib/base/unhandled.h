#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace qor {

// Errors that nothing else caught, including those of work nobody awaits, end
// here: the installed hook logs them and the app keeps running.
using UnhandledErrorHook = std::function<void(std::exception_ptr)>;
void setUnhandledErrorHook(UnhandledErrorHook hook);
void reportUnhandledError(std::exception_ptr error);

// Lets a task run on without an owner; whatever it throws reaches the hook.
void startDetached(QCoro::Task<> task);

}  // namespace qor
