#include "lib/base/child_process_fake.h"

namespace qor {

void FakeProcessRunner::enqueue(ProcessResult result, Millis duration) {
  replies_.push_back(Reply{std::move(result), duration});
}

ProcessResult FakeProcessRunner::success(QByteArray stdOut) {
  ProcessResult r;
  r.exitCode = 0;
  r.stdOut = std::move(stdOut);
  return r;
}

QCoro::Task<ProcessResult> FakeProcessRunner::run(QString program, QStringList args, Millis timeout) {
  calls_.append(Call{program, args, timeout});
  Reply reply;
  if (!replies_.empty()) {
    reply = std::move(replies_.front());
    replies_.pop_front();
  } else if (handler_) {
    reply.result = handler_(calls_.last());
  } else {
    reply.result.failedToStart = true;
  }
  // Nothing of this object is touched after the wait: the runner may be gone.
  if (timeout.count() > 0 && reply.duration >= timeout) {
    co_await delay(timeout);
    ProcessResult killed;
    killed.timedOut = true;
    co_return killed;
  }
  if (reply.duration.count() > 0) co_await delay(reply.duration);
  co_return reply.result;
}

}  // namespace qor
