#pragma once

#include "lib/base/clock.h"

#include <QString>

#include <optional>

namespace qor {

// The device's record of nudges: when each rider was last reminded to link
// Discord. Shared by every account on the device (the key holds only the
// nudged rider), so it is not per-user state.
class NudgeMemory {
 public:
  virtual ~NudgeMemory() = default;
  virtual std::optional<UtcTime> lastNudged(const QString& riderId) = 0;
  virtual void remember(const QString& riderId, UtcTime at) = 0;
};

// The record in the preferences store: "discord_nudge.<rider>" holds the
// nudge's time in milliseconds since the Unix epoch.
class PrefsNudgeMemory final : public NudgeMemory {
 public:
  static QString keyFor(const QString& riderId);
  std::optional<UtcTime> lastNudged(const QString& riderId) override;
  void remember(const QString& riderId, UtcTime at) override;
};

// A nudge is recent for 7 days after it (one in the future counts as
// recent); an unknown time is not.
bool nudgedRecently(std::optional<UtcTime> last, UtcTime now);

}  // namespace qor
