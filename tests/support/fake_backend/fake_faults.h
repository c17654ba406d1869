#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qor::test {

// A failure the fake backend plays instead of (or around) a normal answer.
struct FakeFault {
  enum class Kind {
    DropBeforeHeaders,  // close the connection without answering
    DropAfterHeaders,   // send the head and part of the body, then close
    Delay,              // answer after `delayMs` of real time
    Stall,              // answer only when released
    Error,              // answer `status` with `body` instead
  };

  Kind kind = Kind::Error;
  QString pathPrefix;  // empty: every path
  int times = -1;      // how many matching requests it hits; -1: until cleared
  int delayMs = 0;
  int status = 500;
  QByteArray body;
  QByteArray contentType = "application/json; charset=utf-8";
};

// The programmed faults, first match wins; a counted fault retires when used up.
class FakeFaults {
 public:
  void add(FakeFault fault) {
    if (fault.times != 0) faults_.append(std::move(fault));
  }
  void clear() { faults_.clear(); }
  bool isEmpty() const { return faults_.isEmpty(); }
  // Takes one use of the first fault whose prefix matches `path`.
  std::optional<FakeFault> take(const QString& path);

 private:
  QList<FakeFault> faults_;
};

}  // namespace qor::test
