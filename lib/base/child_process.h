#pragma once

#include "lib/base/clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qor {

// How a child process ended.
struct ProcessResult {
  int exitCode = -1;  // the program's exit code; -1 when it did not exit by itself
  QByteArray stdOut;  // everything it wrote, also when it was killed
  QByteArray stdErr;
  bool timedOut = false;       // killed because it ran past the time-out
  bool crashed = false;        // ended by a signal or crash that was not our time-out kill
  bool failedToStart = false;  // could not be started (missing, not executable)

  // Started, exited by itself with code 0.
  bool ok() const { return !failedToStart && !timedOut && !crashed && exitCode == 0; }
};

// Runs programs as child processes: the program and each argument are passed
// as they are, never through a shell, so no argument can change what runs.
// Standard input is closed. Replaceable in tests (FakeProcessRunner).
class ProcessRunner {
 public:
  virtual ~ProcessRunner();
  // Runs `program` with `args` and waits for it to end. A run that lasts
  // longer than `timeout` (on qor::clock()) is killed and reported with
  // timedOut; a zero or negative timeout means no limit.
  virtual QCoro::Task<ProcessResult> run(QString program, QStringList args, Millis timeout) = 0;
};

// The runner in use: real child processes unless a test installed another.
ProcessRunner& processRunner();
// Installs `runner` (not owned); nullptr restores the real one.
void setProcessRunnerForTesting(ProcessRunner* runner);

// Real child processes through QProcess.
class QProcessRunner final : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList args, Millis timeout) override;
};

}  // namespace qor
