#pragma once

#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

enum class OnboardingStatus { unknown, needed, done };

// Whether the signed-in user still has to finish onboarding. Only the newest
// refresh's answer is applied.
class OnboardingStatusService : public Notifier {
  Q_OBJECT
 public:
  using Loader = std::function<QCoro::Task<std::optional<bool>>()>;

  static OnboardingStatusService& instance();

  OnboardingStatus status() const { return status_; }
  bool isLoading() const { return loading_; }

  // Each refresh starts its own read and drops every older one; the newest
  // answer is applied unless markDone() or clear() came in between.
  QCoro::Task<> refresh();
  void markDone();
  void clear();

  // "onboarding_completed" of the user's rider row; none when signed out or unknown.
  static QCoro::Task<std::optional<bool>> loadFromSupabase();
  void setLoader(Loader loader) { loader_ = std::move(loader); }

 private:
  static QCoro::Task<OnboardingStatus> ask(Loader loader);
  void apply(OnboardingStatus answer, bool setLoading);
  void settle(OnboardingStatus status);
  OnboardingStatus status_ = OnboardingStatus::unknown;
  bool loading_ = false;
  Loader loader_ = [] { return loadFromSupabase(); };
  SharedLoad<OnboardingStatus> refreshes_;  // its generation orders refreshes, markDone and clear
};

}  // namespace qor
