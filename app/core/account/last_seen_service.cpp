/*
 * Tells the backend that the user is active, at start, on each resume of the app and on direct
 * calls of touch(), all held to one bump a minute by lastBump_.
 */
#include "app/core/account/last_seen_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/unhandled.h"

namespace qor {

LastSeenService& LastSeenService::instance() {
  static LastSeenService service;
  return service;
}

void LastSeenService::start() {
  if (started_) return;
  started_ = true;
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) { didChangeAppLifecycleState(state); });
  startDetached(touch());
}

void LastSeenService::didChangeAppLifecycleState(AppLifecycleState state) {
  if (state == AppLifecycleState::resumed) startDetached(touch());
}

QCoro::Task<bool> LastSeenService::touch() {
  const Micros now = clock().monotonic();
  if (lastBump_ && now - *lastBump_ < std::chrono::seconds(60)) co_return false;
  // Checked before the time is recorded, so a touch while signed out does not use up the minute.
  if (!SupabaseService::isAuthenticated()) co_return false;
  // Recorded before the call, so two touches in quick succession send one call.
  lastBump_ = now;
  try {
    co_await SupabaseService::client().rpc(QStringLiteral("bump_last_seen"));
    co_return true;
  } catch (...) {
    // A failed call gives the minute back: the next touch may send at once.
    lastBump_.reset();
    co_return false;
  }
}

void LastSeenService::resetForTesting() {
  lastBump_.reset();
}

}  // namespace qor
