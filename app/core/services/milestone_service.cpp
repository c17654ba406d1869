/*
 * Holds two answers about the signed-in rider: the milestone keys reached and whether onboarding
 * is finished. Milestone loads share one run, which the first caller starts and later callers
 * await through the same completer. Onboarding refreshes each make their own read under a new
 * revision number, and an answer counts only while its number is the latest.
 */
#include "app/core/services/milestone_service.h"

#include "app/core/services/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>

namespace qor {

MilestoneService& MilestoneService::instance() {
  static MilestoneService service;
  return service;
}

QCoro::Task<> MilestoneService::ensureLoaded(bool refresh) {
  if (loaded_ && !refresh) co_return;
  if (inFlight_) {
    // Awaits a copy, because runLoad resets inFlight_ before it completes the waiters.
    auto running = *inFlight_;
    co_await running;
    co_return;
  }
  Completer<> done;
  // Stored before the load starts: signed out, runLoad reaches its end without suspending, and its
  // reset must come after this line.
  inFlight_ = done;
  startDetached(runLoad(done));
  co_await done;
}

QCoro::Task<> MilestoneService::runLoad(Completer<> done) {
  try {
    const auto user = SupabaseService::currentUser();
    if (!user) {
      // Signed out counts as loaded, with no keys.
      keys_.clear();
      loaded_ = true;
      notify();
    } else {
      const auto result = co_await SupabaseService::client()
                              .from(QStringLiteral("rider_milestones"))
                              .select(QStringLiteral("key"))
                              .eq(QStringLiteral("rider_id"), user->id)
                              .execute();
      // Gathered apart, so that keys_ is replaced in one step and a failed read leaves the old
      // keys in place.
      QSet<QString> keys;
      for (const auto& row : result.rows()) keys.insert(row.toObject().value(QStringLiteral("key")).toString());
      keys_ = std::move(keys);
      loaded_ = true;
      notify();
    }
  } catch (...) {
    log(u"MilestoneService", u"load failed: " + errorText(std::current_exception()));
    loaded_ = true;  // the next plain ensureLoaded does not try again
  }
  // Reset first, so that a waiter resumed by complete() can start a new load instead of joining
  // this finished one.
  inFlight_.reset();
  done.complete();
}

void MilestoneService::clear() {
  keys_.clear();
  loaded_ = false;
  notify();
}

OnboardingStatusService& OnboardingStatusService::instance() {
  static OnboardingStatusService service;
  return service;
}

QCoro::Task<std::optional<bool>> OnboardingStatusService::loadFromSupabase() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("onboarding_completed"))
                          .eq(QStringLiteral("id"), user->id)
                          .maybeSingle();
  const QJsonValue v = result.data.toObject().value(QStringLiteral("onboarding_completed"));
  // A missing row, a null or any other non-boolean gives no answer rather than "not completed".
  if (!v.isBool()) co_return std::nullopt;
  co_return v.toBool();
}

QCoro::Task<> OnboardingStatusService::refresh() {
  // If one refresh takes 5 and the next takes 6, the first finds 6 after its read and leaves
  // everything, loading_ included, to the second.
  const quint64 mine = ++revision_;
  bool setLoading = false;
  // Only a first answer shows as loading; a refresh over a known status runs quietly.
  if (status_ == OnboardingStatus::unknown) {
    loading_ = true;
    setLoading = true;
  }
  OnboardingStatus answer = OnboardingStatus::unknown;
  try {
    const std::optional<bool> completed = co_await loader_();
    if (completed) answer = *completed ? OnboardingStatus::done : OnboardingStatus::needed;
  } catch (const std::exception& e) {
    log(u"OnboardingStatusService", u"load failed: " + errorText(e));
  }
  if (revision_ != mine) co_return;  // overtaken by a newer refresh, markDone or clear
  loading_ = false;
  if (answer != status_) {
    status_ = answer;
    notify();
  } else if (setLoading) {
    notify();  // waiting views see the end of loading
  }
}

void OnboardingStatusService::settle(OnboardingStatus status) {
  // Raised even when the status stays the same, so that a refresh still reading cannot overwrite
  // it. That refresh then returns early, which is why loading_ is cleared here.
  ++revision_;
  loading_ = false;
  if (status == status_) return;
  status_ = status;
  notify();
}

void OnboardingStatusService::markDone() {
  settle(OnboardingStatus::done);
}
void OnboardingStatusService::clear() {
  settle(OnboardingStatus::unknown);
}

}  // namespace qor
