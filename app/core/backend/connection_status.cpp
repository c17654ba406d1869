/*
 * Keeps the offline flag from request reports and probes while it is set. A failure or stall sets
 * the flag and starts the timer; a probe that ends with the flag still set schedules the next one.
 * The probe's result is ignored: only reportAnswer clears the flag.
 */
#include "app/core/backend/connection_status.h"

#include "app/core/errors/error_texts.h"

#include <array>

#include "lib/base/instance.h"

namespace qor {

namespace {
using std::chrono::seconds;
constexpr std::array<Micros, 5> kBackoff = {seconds(2), seconds(5), seconds(10), seconds(20), seconds(30)};
}  // namespace

ConnectionStatus::ConnectionStatus() = default;
ConnectionStatus::~ConnectionStatus() = default;

ConnectionStatus& ConnectionStatus::instance() {
  return Instance<ConnectionStatus>::get();
}

void ConnectionStatus::setInstanceForTesting(ConnectionStatus* status) {
  Instance<ConnectionStatus>::setForTesting(status);
}

void ConnectionStatus::reportAnswer() {
  lastAnswerAt_ = clock().now();
  if (!isOffline()) return;
  timer_.cancel();
  attempt_ = 0;
  // Cleared before the recovery is counted, so listeners to recoveries already find the status
  // online.
  offline_.setValue(false);
  recoveries_.setValue(recoveries_.value() + 1);
}

void ConnectionStatus::reportFailure(const std::exception_ptr& error) {
  if (isConnectionError(error)) markUnreachable(false);
}

void ConnectionStatus::reportStall(UtcTime startedAt) {
  // An answer that arrived after the stalled request began shows the backend is there.
  if (lastAnswerAt_ && *lastAnswerAt_ >= startedAt) return;
  markUnreachable(true);
}

void ConnectionStatus::markUnreachable(bool ignoreGrace) {
  // A recent answer outweighs a failure: after an answer at 10 s, a failure at 12 s is ignored and
  // one at 13 s counts. Stalls skip this test.
  if (!ignoreGrace && lastAnswerAt_ && clock().now() - *lastAnswerAt_ < kGrace) return;
  if (isOffline()) return;
  offline_.setValue(true);
  attempt_ = 0;
  schedule();
}

void ConnectionStatus::schedule() {
  timer_.cancel();
  if (!isOffline()) return;
  // The index stops at the last step, so the sixth and later attempts also wait 30 s.
  const Micros step = kBackoff[std::min<size_t>(attempt_, kBackoff.size() - 1)];
  ++attempt_;
  timer_ = clock().singleShot(step, [this] { retryNow(); });
}

QCoro::Task<> ConnectionStatus::retryNow() {
  // The probing flag keeps the timer and an outside call from running two probes at once.
  if (!isOffline() || probing_ || !probe_) co_return;
  probing_ = true;
  try {
    co_await probe_();
  } catch (...) {
    // The probe's own requests report to us; its failure decides nothing.
  }
  probing_ = false;
  if (isOffline()) schedule();
}

}  // namespace qor
