/*
 * Holds the single update session and the single recheck object, and repeats a stored check on a
 * timer and on resume. watch() stores the widget and operation and sets up both triggers once;
 * either trigger ends in _recheck(), which starts the operation detached.
 */
#include "app/core/update/views/update_rechecks.h"

#include "app/core/update/update_session.h"
#include "lib/base/unhandled.h"

#include <memory>

namespace qor {

namespace {
std::unique_ptr<UpdateSession>& sessionSlot() {
  static std::unique_ptr<UpdateSession> session;
  return session;
}
std::unique_ptr<UpdateRechecks>& recheckSlot() {
  static std::unique_ptr<UpdateRechecks> rechecks;
  return rechecks;
}

// A failed check ends quietly here; the next trigger simply tries again.
QCoro::Task<> ignoringFailure(QCoro::Task<> run) {
  try {
    co_await std::move(run);
  } catch (...) {
  }
}
}  // namespace

UpdateSession& UpdateSession::instance() {
  if (!sessionSlot()) sessionSlot() = std::make_unique<UpdateSession>();
  return *sessionSlot();
}

void UpdateSession::resetForTesting() {
  // In place: runs still under way keep their reference to the session.
  instance() = UpdateSession{};
}

UpdateRechecks& UpdateRechecks::instance() {
  if (!recheckSlot()) recheckSlot() = std::make_unique<UpdateRechecks>();
  return *recheckSlot();
}

void UpdateRechecks::resetForTesting() {
  UpdateRechecks& rechecks = instance();
  QObject::disconnect(rechecks.lifecycle_);
  rechecks.timer_.cancel();
  rechecks.context_ = nullptr;
  rechecks.recheck_ = {};
  rechecks.lastCheck_.reset();
  rechecks.started_ = false;
}

void UpdateRechecks::watch(QWidget* context, Operation recheck) {
  context_ = context;
  recheck_ = std::move(recheck);
  lastCheck_ = clock().monotonic();
  // Later calls replace the widget and operation and restart the resume gap, but must not add a
  // second timer or connection.
  if (started_) return;
  started_ = true;
  lifecycle_ = QObject::connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, &AppLifecycle::instance(),
                                [](AppLifecycleState state) { instance().didChangeAppLifecycleState(state); });
  timer_ = clock().periodic(kInterval, [] { instance()._recheck(false); });
}

void UpdateRechecks::didChangeAppLifecycleState(AppLifecycleState state) {
  if (state == AppLifecycleState::resumed) _recheck(true);
}

void UpdateRechecks::_recheck(bool onResume) {
  if (!context_ || !recheck_) return;
  const Micros nowMono = clock().monotonic();
  // After a check at 10:00, a resume at 10:10 is skipped and one at 10:15 runs. Timer ticks pass
  // false and skip this test.
  if (onResume && lastCheck_ && nowMono - *lastCheck_ < kResumeGap) return;
  lastCheck_ = nowMono;
  startDetached(ignoringFailure(recheck_(context_)));
}

}  // namespace qor
