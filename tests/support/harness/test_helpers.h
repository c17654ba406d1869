#pragma once

#include "lib/base/virtual_clock.h"
#include "tests/support/harness/qt_printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor::test {

namespace detail {
template <class T>
struct Outcome {
  bool done = false;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
};

template <class T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      out->value = co_await std::move(task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Pumps events until `done`, for at most `realTimeoutMs` of the test thread's
// running time (see RunningTime). With a clock, virtual time moves to the next
// timer whenever nothing else is left to do and no reply is on its way.
void pumpUntil(const std::function<bool()>& done, VirtualClock* clock, int realTimeoutMs);
}  // namespace detail

// How long the calling thread has been running since the start: its CPU
// time. A busy machine stretches real time without the test doing anything
// (the thread waits for a core, for its pages to come back from disk, or the
// process is stopped); none of that counts here. The pump spins while it
// waits, so a test that waits on something that never comes still uses this
// up at the pace of real time on a quiet machine.
class RunningTime {
 public:
  RunningTime() { restart(); }
  void restart() { startNs_ = nowNs(); }
  qint64 elapsedMs() const { return (nowNs() - startNs_) / 1000000; }

 private:
  static qint64 nowNs();
  qint64 startNs_ = 0;
};

// Runs a task to completion while pumping the event loop; with a virtual
// clock, virtual time is moved to the next timer whenever nothing else is
// left to do and no reply is on its way (a stalled one aside). Rethrows the
// task's exception. Fails the test after `realTimeoutMs` of the test thread's
// running time: a loaded machine makes a run take longer, never fail.
template <class T>
T run(QCoro::Task<T> task, VirtualClock* clock = nullptr, int realTimeoutMs = 10000) {
  auto out = std::make_shared<detail::Outcome<T>>();
  auto wrapper = detail::capture<T>(std::move(task), out);
  detail::pumpUntil([&] { return out->done; }, clock, realTimeoutMs);
  if (!out->done) throw std::runtime_error("task did not finish in time");
  if (out->error) std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<T>) return std::move(*out->value);
}

// Whether an HTTP request of the process waits for its reply, other than
// those a fake backend stalls on purpose: its answer comes in real time, so a
// test that needs it waits for it rather than count turns of the event loop.
// QOR_TEST_REPLY_DELAY_MS=<ms> (unset in CI) makes the fake backend answer
// every request that much later, to find the tests that count instead.
bool replyOnItsWay();

// Pumps the event loop (real time, no clock) until `done` or `realTimeoutMs`
// of running time; true when done.
bool waitUntil(const std::function<bool()>& done, int realTimeoutMs = 5000);

// Processes pending events a few times (queued signals, deferred deletes).
void pumpEvents();

// Finds a descendant widget by objectName; nullptr when absent.
template <class W = QWidget>
W* find(QWidget* root, const QString& name) {
  return root ? root->findChild<W*>(name) : nullptr;
}

// The first visible descendant of type W named `name`; nullptr when none
// shows (or there is no root).
template <class W = QWidget>
W* findShown(const QWidget* root, const QString& name) {
  if (!root) return nullptr;
  for (W* w : root->findChildren<W*>(name))
    if (w->isVisible()) return w;
  return nullptr;
}

// Renders a widget into a PNG under the build tree's test output folder; returns the path.
QString grabToPng(QWidget* widget, const QString& name);

// The bytes of a PNG file holding the image, or a w x h image of one colour,
// as a server or a picked file would give them.
QByteArray pngBytes(const QImage& image);
QByteArray pngBytes(int w, int h, QColor colour = QColor(0, 128, 255));

// A test fixture that installs a virtual clock for each test.
class VirtualTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { clock.install(); }
  VirtualClock clock;
};

}  // namespace qor::test
