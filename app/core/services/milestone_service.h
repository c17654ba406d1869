#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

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

  // Loads once; a load already running for the same user is shared (also by
  // `refresh`, which otherwise reads again). A load for another user is
  // dropped and a new one starts.
  QCoro::Task<> ensureLoaded(bool refresh = false);
  QCoro::Task<> refresh() { return ensureLoaded(true); }
  // Sign-out: empties the keys and drops a running load, whose answer is then
  // never stored; its waiters just complete.
  void clear();

 private:
  // The keys read, or none when the read failed.
  using Loaded = std::optional<QSet<QString>>;
  static QCoro::Task<Loaded> readKeys(std::optional<QString> userId);
  bool store(const std::optional<QString>& userId, const Loaded& keys);

  QSet<QString> keys_;
  bool loaded_ = false;
  std::optional<QString> loadingFor_;  // the user of the running load
  SharedLoad<Loaded> load_;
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
