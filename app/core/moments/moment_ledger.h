#pragma once

#include <qcoro/qcorotask.h>

namespace qor {
struct HomeSummary;
}

namespace qor {

// The per-user ledger of shown, kept and while-away moments.
class MomentLedger {
 public:
  static MomentLedger& instance();
  // Reloads the ledger from the preferences store and plays kept moments; never fails.
  QCoro::Task<> reload();
  int reloadCount() const { return reloads_; }

 private:
  int reloads_ = 0;
};

// Watches the league for moments worth celebrating.
class MomentTrigger {
 public:
  static MomentTrigger& instance();
  // Runs once per process; later calls do nothing.
  QCoro::Task<> start();
  bool isStarted() const { return started_; }
  // Takes every home summary the league cache hands out (its home summary
  // observer); for the tenure and senior-role moments. Not awaited by the cache.
  QCoro::Task<> onHomeSummary(HomeSummary summary);

 private:
  bool started_ = false;
};

}  // namespace qor
