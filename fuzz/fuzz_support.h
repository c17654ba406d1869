#pragma once

#include "lib/base/virtual_clock.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt core application that prints nothing,
// a fresh virtual clock for each input (no Qt timers; every input starts at
// the same "now", so a finding replays), and the input as Qt types.
namespace qor::fuzz {

// Once per process.
void setUp();

// Lives for one input: installs its own clock and, at the end, runs what the
// input left for later (deleteLater, queued calls), so that nothing one input
// made outlives it and reads as a leak.
class InputScope {
 public:
  InputScope();
  ~InputScope();
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;

  VirtualClock& clock() { return clock_; }

 private:
  VirtualClock clock_;
};

// Runs a task until it ends, moving virtual time when it waits on a timer;
// gives up after a few rounds (what it left is cleaned up with the scope).
void pumpOnce(VirtualClock& clock);
template <class T>
void drive(QCoro::Task<T> task, VirtualClock& clock) {
  for (int round = 0; round < 64 && !task.isReady(); ++round) pumpOnce(clock);
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString text(const std::uint8_t* data, std::size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace qor::fuzz
