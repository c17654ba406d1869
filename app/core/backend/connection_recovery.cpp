/*
 * Connects the connection status to the session and the feature registry, and bounds how long
 * start-up waits for its loads. The probe and the recovery pass both refresh an expired session
 * first, so the registry steps that follow can run with a renewed one. The status starts the probe
 * while offline, and its recoveries notifier starts the pass once an answer has come.
 */
#include "app/core/backend/connection_recovery.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"

#include <QObject>

namespace qor {

namespace {

// Owns the connections of the recovery wiring for the life of the process.
QObject& recoveryContext() {
  static QObject context;
  return context;
}

}  // namespace

QCoro::Task<> refreshExpiredSession() {
  if (!SupabaseService::isInitialized()) co_return;
  auto& auth = SupabaseService::client().auth();
  const auto session = auth.currentSession();
  // A missing or still valid session sends no request here.
  if (!session || !session->isExpired()) co_return;
  try {
    co_await auth.refreshSession();
  } catch (const std::exception& e) {
    log(u"Connection", u"session refresh failed (will retry): " + errorText(e));
  }
}

QCoro::Task<> connectionProbe() {
  co_await refreshExpiredSession();
  co_await FeatureRegistry::instance().runProbeSteps();
}

QCoro::Task<> runRecoveryPass() {
  co_await refreshExpiredSession();
  co_await FeatureRegistry::instance().runRecoverySteps();
}

void onServerReachableAgain() {
  // Started, not awaited: listeners run inside the HTTP stack's completion.
  startDetached(runRecoveryPass());
}

void installConnectionRecovery() {
  auto& status = ConnectionStatus::instance();
  status.setProbe([] { return connectionProbe(); });
  QObject::connect(&status.recoveries(), &Notifier::changed, &recoveryContext(), [] { onServerReachableAgain(); });
  static bool lifecycleInstalled = false;
  if (lifecycleInstalled) return;
  lifecycleInstalled = true;
  AppLifecycle::instance().observe(&recoveryContext(), [](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed && ConnectionStatus::instance().isOffline())
      ConnectionStatus::instance().retryNow();
  });
}

namespace {

// Shared by the waiting caller and its loads; shared ownership keeps it alive for loads that
// finish after the caller has gone on.
struct StartupWait {
  int remaining = 0;
  Completer<> done;
};

// Both parameters are taken by value so that they live in the coroutine's frame until the load
// ends.
QCoro::Task<> guardedLoad(StartupLoad load, std::shared_ptr<StartupWait> wait) {
  try {
    co_await load();
  } catch (const std::exception& e) {
    log(u"Startup", u"a background load failed: " + errorText(e));
  } catch (...) {
    log(u"Startup", u"a background load failed: unknown error");
  }
  // Reached after a failure too, so a load that throws does not hold up the others' completion.
  if (--wait->remaining == 0) wait->done.complete();
}

}  // namespace

QCoro::Task<> runStartupLoads(QList<StartupLoad> loads) {
  auto wait = std::make_shared<StartupWait>();
  wait->remaining = static_cast<int>(loads.size());
  // With no loads nothing would count down to complete the wait.
  if (wait->remaining == 0) co_return;
  // The loads run on after 800 ms and update their notifiers when they finish.
  for (auto& load : loads) guardedLoad(std::move(load), wait);
  TimerHandle cap;
  // A load runs at once up to its first suspension, so all may be done by now and need no timer.
  // With loads of 100 ms and 2 s, the timer ends the wait at 800 ms.
  if (!wait->done.isCompleted())
    cap = clock().singleShot(std::chrono::milliseconds(800), [wait] { wait->done.complete(); });
  co_await wait->done;
}

}  // namespace qor
