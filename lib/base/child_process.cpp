#include "lib/base/child_process.h"

#include "lib/base/async.h"
#include "lib/base/log.h"

#include <QCoreApplication>
#include <QProcess>

namespace qor {

ProcessRunner::~ProcessRunner() = default;

QCoro::Task<ProcessResult> QProcessRunner::run(QString program, QStringList args, Millis timeout) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  process.setStandardInputFile(QProcess::nullDevice());  // a child that reads input gets EOF, not a hang
  process.setProcessChannelMode(QProcess::SeparateChannels);

  Completer<> ended;
  bool startFailed = false;
  bool timedOut = false;
  // The process lives in this frame: resume from a call posted to the
  // application, never from inside the process's own signals or events, so
  // the frame can end (and destroy the process) safely.
  const auto endSoon = [ended] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ended]() mutable { ended.complete(); }, Qt::QueuedConnection);
  };
  QObject::connect(&process, &QProcess::finished, &process, [endSoon](int, QProcess::ExitStatus) { endSoon(); });
  QObject::connect(&process, &QProcess::errorOccurred, &process, [endSoon, &startFailed](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;  // other errors are followed by finished()
    startFailed = true;
    endSoon();
  });

  TimerHandle limit;
  if (timeout.count() > 0) {
    limit = clock().singleShot(timeout, [&process, &timedOut] {
      if (process.state() == QProcess::NotRunning) return;
      timedOut = true;
      process.kill();
    });
  }
  process.start(QIODevice::ReadOnly);
  co_await ended;
  limit.cancel();

  ProcessResult result;
  if (startFailed) {
    result.failedToStart = true;
    log(u"Process", QStringLiteral("could not start %1: %2").arg(program, process.errorString()));
    co_return result;
  }
  result.stdOut = process.readAllStandardOutput();
  result.stdErr = process.readAllStandardError();
  result.timedOut = timedOut;
  if (process.exitStatus() == QProcess::NormalExit) {
    result.exitCode = process.exitCode();
  } else {
    result.crashed = !timedOut;
  }
  if (timedOut)
    log(u"Process", QStringLiteral("%1 ran past its time-out of %2 ms and was killed")
                        .arg(program, QString::number(timeout.count())));
  co_return result;
}

namespace {
ProcessRunner* g_testRunner = nullptr;
}

ProcessRunner& processRunner() {
  if (g_testRunner) return *g_testRunner;
  static QProcessRunner real;
  return real;
}

void setProcessRunnerForTesting(ProcessRunner* runner) {
  g_testRunner = runner;
}

}  // namespace qor
