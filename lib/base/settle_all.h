#pragma once

#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <vector>

namespace qor {

namespace detail {

struct SettleAllState {
  std::vector<std::exception_ptr> failures;
  size_t remaining = 0;
  Completer<> done;
};

inline QCoro::Task<> settleOne(std::shared_ptr<SettleAllState> state, size_t index, QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    state->failures[index] = std::current_exception();
  }
  if (--state->remaining == 0) state->done.complete();
}

}  // namespace detail

// Awaits every task together (each one already runs: the caller made them
// all before this waits on any) and ends when the last has ended, whatever
// they throw. Answers each task's failure in the order given, null for a
// task that succeeded. For work where one slow call must not hold back the
// others, such as the steps a sign-out runs while the session still holds.
inline QCoro::Task<std::vector<std::exception_ptr>> settleAll(std::vector<QCoro::Task<>> tasks) {
  auto state = std::make_shared<detail::SettleAllState>();
  state->failures.resize(tasks.size());
  state->remaining = tasks.size();
  if (tasks.empty()) co_return state->failures;
  for (size_t i = 0; i < tasks.size(); ++i) startDetached(detail::settleOne(state, i, std::move(tasks[i])));
  co_await state->done;
  co_return state->failures;
}

}  // namespace qor
