#include "app/core/moments/moment_ledger.h"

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

QCoro::Task<> MomentTrigger::start() {
  if (started_) co_return;
  started_ = true;
}

}  // namespace qor
