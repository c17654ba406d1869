#pragma once

#include <algorithm>
#include <chrono>

namespace qor::backend::auth_policy {

// The automatic refresh checks the session this often...
inline constexpr std::chrono::milliseconds kRefreshTick{10000};
// ...and refreshes it when at most this many ticks remain before it expires.
inline constexpr int kRefreshThresholdTicks = 3;
// A token that expires within this margin is refreshed before it is used.
inline constexpr std::chrono::seconds kExpiryMargin{30};
// The first wait after a retryable refresh failure; it doubles with every attempt.
inline constexpr std::chrono::milliseconds kRetryBase{400};
// A refresh that has not ended within this long releases everyone waiting
// for it with a retryable failure (the session stays): nothing below the auth
// client bounds how long an answer may take once connected.
inline constexpr std::chrono::seconds kRefreshTimeLimit{30};
// After the auth server answered a refresh with 429 (over its rate limit), no
// refresh goes out for this long: asking again at once only keeps it refusing.
inline constexpr std::chrono::seconds kRateLimitPause{60};
// A token that a refresh gave less than this long ago and that the backend
// refuses is not refreshed again: the backend refuses tokens as such (a new
// signing key, clocks apart, a proxy), and each new refresh would be refused
// the same way while it costs the auth server's rate limit.
inline constexpr std::chrono::seconds kFreshTokenGrace{60};

// After a refresh that failed without a verdict on the session (nothing,
// 408, 5xx, no session in the answer, no answer in time) the next refresh
// waits this long, doubling with every further failure up to
// kFailedRefreshWaitCap; a successful refresh starts over. Refused requests
// meanwhile keep their refusal: a refresh a refusal would cost them has just
// failed.
inline constexpr std::chrono::seconds kFailedRefreshWait{20};
inline constexpr std::chrono::seconds kFailedRefreshWaitCap{300};

// The wait after `failures` (1-based) refreshes in a row failed.
inline std::chrono::milliseconds failedRefreshWait(int failures) {
  const long long cap = std::chrono::milliseconds(kFailedRefreshWaitCap).count();
  long long wait = std::chrono::milliseconds(kFailedRefreshWait).count();
  for (int i = 1; i < failures && wait < cap; ++i) wait *= 2;
  return std::chrono::milliseconds(std::min(wait, cap));
}

// The wait before retry `attempt` (0-based): 400 ms·2^attempt, shifted by
// ±25 % with `random01` in [0, 1) (0 gives -25 %, 0.5 none).
inline std::chrono::milliseconds retryDelay(int attempt, double random01) {
  const double base = static_cast<double>(kRetryBase.count()) * static_cast<double>(1LL << std::min(attempt, 20));
  const double factor = 0.75 + 0.5 * random01;
  return std::chrono::milliseconds(static_cast<long long>(base * factor));
}

}  // namespace qor::backend::auth_policy
