#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Whether the league's Discord is live, one cached answer for the whole app:
// false until a reading succeeded. A successful reading stays fresh for
// 600 s, a failed one counts as "not live" for 60 s (both on the monotonic
// clock); every caller during one reading shares it. The reading is the
// Discord service's link status (`available`), set by the Discord area; until
// it registers one, refresh() reads nothing and the flag stays false, so
// every Discord row and banner stays away. Nothing resets it at sign-in or
// sign-out: it ages out by its deadline.
class DiscordAvailability {
 public:
  using Reader = std::function<QCoro::Task<bool>()>;
  static constexpr std::chrono::seconds kFreshAfterRead{600};
  static constexpr std::chrono::seconds kFreshAfterFailure{60};

  static DiscordAvailability& instance();

  ValueNotifier<bool>& live() { return live_; }
  // The live flag: the cached one while fresh, else a new (or the running)
  // reading. Never fails.
  QCoro::Task<bool> refresh();
  // A new reading: what the old one answered is no longer fresh.
  void setReader(Reader reader);
  bool hasReader() const { return static_cast<bool>(reader_); }
  // Forgets the reader, the deadline and a reading in flight; not live.
  void resetForTesting();

 private:
  QCoro::Task<> read(Completer<bool> done, quint64 generation);

  ValueNotifier<bool> live_{false};
  Reader reader_;
  std::optional<Micros> freshUntil_;  // on the monotonic clock
  std::optional<Completer<bool>> inFlight_;
  quint64 generation_ = 0;
};

}  // namespace qor
