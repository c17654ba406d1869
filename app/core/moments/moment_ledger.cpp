#include "app/core/moments/moment_ledger.h"

#include "app/core/league/league_cache.h"

#include "app/core/models/home_summary.h"

namespace qor {

MomentLedger& MomentLedger::instance() {
  static MomentLedger ledger;
  return ledger;
}

QCoro::Task<> MomentLedger::reload() {
  ++reloads_;
  co_return;
}

MomentTrigger& MomentTrigger::instance() {
  static MomentTrigger trigger;
  return trigger;
}

QCoro::Task<> MomentTrigger::onHomeSummary(HomeSummary summary) {
  // The tenure and role moments come with the moments feature; nothing is recorded yet.
  (void)summary;
  co_return;
}

QCoro::Task<> MomentTrigger::start() {
  if (started_) co_return;
  started_ = true;
  // Every home summary the league cache hands out reaches the trigger.
  LeagueCache::instance().setHomeSummaryObserver(
      [](HomeSummary summary) { return MomentTrigger::instance().onHomeSummary(std::move(summary)); });
}

}  // namespace qor
