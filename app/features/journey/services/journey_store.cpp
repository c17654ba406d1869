/*
 * Keeps one copy of the journey in memory and lets many callers share its fetches. load() hands
 * out the future of a Completer, start() launches run() under the current generation number, and
 * run() stores the answer or the error before finish() announces the end and starts a queued
 * forced load. Writes go to the server first and then wait for a forced load. clear() raises the
 * generation, which is how a fetch still in flight learns that its result must be dropped.
 */
#include "app/features/journey/services/journey_store.h"

#include "app/core/account/milestone_service.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/journey/services/journey_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QSet>

namespace qor {

bool isMissingJourneyProcedure(const std::exception_ptr& error) {
  if (!error) return false;
  const bool byCode = withException<Error>(
      error, [](const Error& e) { return e.code() == u"PGRST202" || e.code() == u"42883"; }, false);
  const QString text = errorText(error);
  return byCode || text.contains(QStringLiteral("PGRST202")) || text.contains(QStringLiteral("42883")) ||
         text.contains(QStringLiteral("Could not find the function"));
}

JourneyStore::JourneyStore() = default;
JourneyStore::~JourneyStore() = default;

JourneyStore& JourneyStore::instance() {
  static JourneyStore* store = new JourneyStore();  // lives for the whole process
  return *store;
}

void JourneyStore::setApiForTesting(JourneyApi* api) { testApi_ = api; }

void JourneyStore::setMilestoneRefresherForTesting(std::function<QCoro::Task<>()> refresher) {
  milestoneRefresher_ = std::move(refresher);
}

JourneyApi& JourneyStore::api() {
  if (testApi_) return *testApi_;
  if (!ownApi_) ownApi_ = std::make_unique<SupabaseJourneyApi>();
  return *ownApi_;
}

QCoro::Task<> JourneyStore::load(bool force) {
  // A forced call cannot join the running fetch, which may have read the server before the
  // caller's write. Three forced calls during one fetch share a single queued one.
  if (running_) {
    if (!force) return running_->future();
    if (!queued_) queued_.emplace();
    return queued_->future();
  }
  // With a good load at 100 s, a call at 129 s is answered from memory; at 130 s the age is no
  // longer below 30 s and it fetches.
  if (!force && journey_ && loadedAt_ && clock().monotonic() - *loadedAt_ < kFreshFor) {
    Completer<> done;
    done.complete();
    return done.future();
  }
  return start().future();
}

Completer<> JourneyStore::start() {
  Completer<> done;
  // Set before run(), which starts at once: if it ended without suspending, finish() would reset
  // running_ too early and this line would then mark a finished load as running.
  running_ = done;
  const quint64 generation = generation_;
  notify();
  run(generation, done);  // runs on; it catches everything
  return done;
}

QCoro::Task<> JourneyStore::run(quint64 generation, Completer<> done) {
  try {
    const QJsonValue answer = co_await api().fetch();
    if (generation != generation_) {
      done.complete();
      co_return;
    }
    Journey next = Journey::fromJson(answer);
    // The first load, or the first after clear(), has nothing to compare with, so steps already
    // done are not reported as new.
    if (journey_) {
      const QStringList before = journey_->doneKeys();
      const QSet<QString> had(before.begin(), before.end());
      for (const QString& key : next.doneKeys())
        if (!had.contains(key) && !newlyDone_.contains(key)) newlyDone_ << key;
    }
    const bool milestones = next.milestonesAdded > 0;
    journey_ = std::move(next);
    lastError_ = nullptr;
    unavailable_ = false;
    loadedAt_ = clock().monotonic();
    if (milestones) refreshMilestones(milestoneRefresher_);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (generation == generation_) {
      if (isMissingJourneyProcedure(error)) {
        unavailable_ = true;
        if (!missingLogged_) {
          missingLogged_ = true;
          log(u"Journey", u"fn_my_journey is not on this server — hiding the Journey");
        }
      } else {
        log(u"Journey", u"load failed: " + errorText(error));
      }
      // The journey and loadedAt_ stay as they were, so a failed reload leaves the last good data
      // on show.
      lastError_ = error;
    }
  }
  finish(generation, done);
}

void JourneyStore::finish(quint64 generation, Completer<> done) {
  // After clear(), running_ may belong to a newer load, so a stale one only releases its own
  // waiters.
  if (generation != generation_) {
    done.complete();
    return;
  }
  running_.reset();
  notify();
  // Emptied before start(), whose notify() can lead a listener back into load(true), which then
  // queues afresh.
  std::optional<Completer<>> queued = std::move(queued_);
  queued_.reset();
  if (queued) forward(start(), *queued);
  done.complete();
}

QCoro::Task<> JourneyStore::forward(Completer<> from, Completer<> to) {
  co_await from;
  to.complete();
}

QCoro::Task<> JourneyStore::refreshMilestones(std::function<QCoro::Task<>()> refresher) {
  try {
    if (refresher)
      co_await refresher();
    else
      co_await MilestoneService::instance().refresh();
  } catch (...) {
    // A failed milestone refresh changes nothing of the journey.
  }
}

QCoro::Task<> JourneyStore::set(QString action, std::optional<QString> value) {
  co_await api().set(std::move(action), std::move(value));
  co_await load(true);
}

QCoro::Task<> JourneyStore::setZwiftId(qint64 zwiftId) {
  co_await claimMyZwiftIdOrThrow(zwiftId);
  co_await load(true);
}

QStringList JourneyStore::takeNewlyDone() {
  QStringList out = std::move(newlyDone_);
  newlyDone_.clear();
  return out;
}

void JourneyStore::clear() {
  ++generation_;
  journey_.reset();
  lastError_ = nullptr;
  loadedAt_.reset();
  unavailable_ = false;
  newlyDone_.clear();
  // Whoever waits on a forgotten load is let go; its answer is never applied.
  std::optional<Completer<>> running = std::move(running_);
  std::optional<Completer<>> queued = std::move(queued_);
  running_.reset();
  queued_.reset();
  notify();
  if (queued) queued->complete();
  (void)running;  // completes when its fetch ends (run() sees the new generation)
}

}  // namespace qor
