/*
 * Tracks whether the signed-in user has finished onboarding. refresh() runs the loader through
 * ask(), which turns its outcome into a status, and apply() stores that. markDone() and clear()
 * set the status directly through settle(). Both ways go through refreshes_, so an overtaken read
 * cannot overwrite a newer state.
 */
#include "app/core/account/onboarding_status_service.h"

#include <QJsonArray>
#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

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
  // An absent or null column is no answer, not "false", so it does not send the user back to
  // onboarding.
  if (!v.isBool()) co_return std::nullopt;
  co_return v.toBool();
}

QCoro::Task<> OnboardingStatusService::refresh() {
  bool setLoading = false;
  // Loading shows only while nothing is known; a refresh over a known status runs behind it.
  if (status_ == OnboardingStatus::unknown) {
    loading_ = true;
    setLoading = true;
  }
  // Overtaken by a newer refresh, markDone or clear, the answer is dropped.
  const Completer<OnboardingStatus> mine =
      refreshes_.restart([loader = loader_] { return ask(loader); },
                         [this, setLoading](OnboardingStatus answer) { apply(answer, setLoading); });
  co_await mine;
}

// The loader is taken by value, so the coroutine keeps its own copy even if setLoader() replaces
// the member meanwhile. A failed read ends as unknown rather than as an exception.
QCoro::Task<OnboardingStatus> OnboardingStatusService::ask(Loader loader) {
  try {
    const std::optional<bool> completed = co_await loader();
    if (completed) co_return *completed ? OnboardingStatus::done : OnboardingStatus::needed;
  } catch (const std::exception& e) {
    log(u"OnboardingStatusService", u"load failed: " + errorText(e));
  }
  co_return OnboardingStatus::unknown;
}

void OnboardingStatusService::apply(OnboardingStatus answer, bool setLoading) {
  // Cleared before any notify(), so listeners that read isLoading() see the finished state.
  loading_ = false;
  if (answer != status_) {
    status_ = answer;
    notify();
  } else if (setLoading) {
    notify();  // waiting views see the end of loading
  }
}

void OnboardingStatusService::settle(OnboardingStatus status) {
  // Comes first, so that a read still running cannot undo the status set here.
  refreshes_.invalidate();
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
