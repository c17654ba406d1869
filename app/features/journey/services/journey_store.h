#pragma once

#include "app/features/journey/models/journey_records.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

class JourneyApi;

// Whether a failure says the server has no such procedure (an older
// backend): "PGRST202", "42883" or "Could not find the function".
bool isMissingJourneyProcedure(const std::exception_ptr& error);

// The signed-in user's journey, held for the whole run until sign-out. It is
// what the app's JourneyService seam loads (the create-team wizard's reload
// after founding a team) and what the journey screen listens to.
//
// One fetch at a time: a load without force shares the running one (or is
// answered from what is held when its last good load is under 30 s old on
// the monotonic clock); a load with force queues one fetch behind the
// running one, shared by every forced call made meanwhile. clear() (at
// sign-out) drops everything at once: no answer of a load started before it
// is ever applied. A load never fails; its failure is held as lastError().
// changed() tells when a load starts, when it ends, and on clear().
class JourneyStore : public Notifier {
  Q_OBJECT
 public:
  static constexpr std::chrono::seconds kFreshFor{30};

  static JourneyStore& instance();
  // Replaces the backend binding (tests); nullptr restores the Supabase one.
  void setApiForTesting(JourneyApi* api);
  // The action run when a load reports added milestones (the milestones' refresh by default).
  void setMilestoneRefresherForTesting(std::function<QCoro::Task<>()> refresher);
  // Forgets that the missing-procedure line was logged (tests; the app logs it once a process).
  void forgetMissingLoggedForTesting() { missingLogged_ = false; }

  QCoro::Task<> load(bool force = false);
  // Sends a journey choice ("intro_seen", "skip", "unskip"), then loads with
  // force. The write's failure reaches the caller, and then nothing loads.
  QCoro::Task<> set(QString action, std::optional<QString> value = std::nullopt);
  // Claims the Zwift ID, then loads with force; a failed claim reaches the caller.
  QCoro::Task<> setZwiftId(qint64 zwiftId);
  // "<track>:<step>" of the steps that became done since the previous load; emptied.
  QStringList takeNewlyDone();
  void clear();

  const std::optional<Journey>& journey() const { return journey_; }
  std::exception_ptr lastError() const { return lastError_; }
  bool isUnavailable() const { return unavailable_; }
  bool isLoading() const { return running_.has_value(); }

 private:
  JourneyStore();
  ~JourneyStore() override;
  JourneyApi& api();
  Completer<> start();
  QCoro::Task<> run(quint64 generation, Completer<> done);
  void finish(quint64 generation, Completer<> done);
  static QCoro::Task<> forward(Completer<> from, Completer<> to);
  static QCoro::Task<> refreshMilestones(std::function<QCoro::Task<>()> refresher);

  std::unique_ptr<JourneyApi> ownApi_;
  JourneyApi* testApi_ = nullptr;
  std::function<QCoro::Task<>()> milestoneRefresher_;
  std::optional<Journey> journey_;
  std::exception_ptr lastError_;
  bool unavailable_ = false;
  bool missingLogged_ = false;
  std::optional<Micros> loadedAt_;  // monotonic
  std::optional<Completer<>> running_;
  std::optional<Completer<>> queued_;
  quint64 generation_ = 0;
  QStringList newlyDone_;
};

}  // namespace qor
