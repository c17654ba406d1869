#pragma once

#include "lib/base/child_process.h"

#include <QList>

#include <deque>
#include <functional>

namespace qor {

// A ProcessRunner for tests: answers from a script and records every call.
// Replies are used in order, one per call; when none is left the handler
// answers, and without a handler the program counts as missing
// (failedToStart), so an unexpected call never looks like success.
class FakeProcessRunner final : public ProcessRunner {
 public:
  struct Call {
    QString program;
    QStringList args;
    Millis timeout{0};
  };

  // The next reply. With a `duration`, the run takes that long on
  // qor::clock(); a duration that reaches the caller's time-out ends as a
  // time-out instead (timedOut, no exit code, no output).
  void enqueue(ProcessResult result, Millis duration = Millis(0));
  void setHandler(std::function<ProcessResult(const Call&)> handler) { handler_ = std::move(handler); }

  const QList<Call>& calls() const { return calls_; }
  int pendingReplies() const { return static_cast<int>(replies_.size()); }

  QCoro::Task<ProcessResult> run(QString program, QStringList args, Millis timeout) override;

  // A successful run that printed `stdOut`.
  static ProcessResult success(QByteArray stdOut = {});

 private:
  struct Reply {
    ProcessResult result;
    Millis duration{0};
  };
  std::deque<Reply> replies_;
  std::function<ProcessResult(const Call&)> handler_;
  QList<Call> calls_;
};

}  // namespace qor
