#pragma once

// Runs a task to its end on the event loop and gives its value, for
// benchmarks that load the app's assets before they time anything.
#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace qor::bench {

template <class T>
QCoro::Task<> finishInto(QCoro::Task<T> task, std::optional<T>* out) {
  out->emplace(co_await std::move(task));
}

template <class T>
T runToEnd(QCoro::Task<T> task) {
  std::optional<T> out;
  auto wrapper = finishInto(std::move(task), &out);
  for (int i = 0; i < 100000 && !out; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return std::move(*out);
}

}  // namespace qor::bench
