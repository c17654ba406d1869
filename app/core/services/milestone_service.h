#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// The milestone keys the signed-in rider has reached.
class MilestoneService : public Notifier {
  Q_OBJECT
 public:
  static MilestoneService& instance();

  const QSet<QString>& keys() const { return keys_; }
  bool isLoaded() const { return loaded_; }

  // Loads once; a load already running is shared. `refresh` reads again.
  QCoro::Task<> ensureLoaded(bool refresh = false);
  QCoro::Task<> refresh() { return ensureLoaded(true); }
  void clear();

 private:
  QCoro::Task<> runLoad(Completer<> done);
  QSet<QString> keys_;
  bool loaded_ = false;
  std::optional<Completer<>> inFlight_;
};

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

  QCoro::Task<> refresh();
  void markDone();
  void clear();

  // "onboarding_completed" of the user's rider row; none when signed out or unknown.
  static QCoro::Task<std::optional<bool>> loadFromSupabase();
  void setLoader(Loader loader) { loader_ = std::move(loader); }

 private:
  void settle(OnboardingStatus status);
  OnboardingStatus status_ = OnboardingStatus::unknown;
  bool loading_ = false;
  quint64 revision_ = 0;
  Loader loader_ = [] { return loadFromSupabase(); };
};

}  // namespace qor
