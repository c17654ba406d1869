#include "app/core/moments/moment_ledger.h"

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
}

}  // namespace qor
