#pragma once

#include <QString>

namespace qor {

// "Later" on the update sheet puts that version off for three days.
// A store that fails to read counts as not snoozed and a failing write is
// dropped: the store never stops the run that asks it.
class UpdateSnoozeStore {
 public:
  static constexpr qint64 kSnoozeMs = 259'200'000;  // 3 days

  bool isSnoozed(const QString& version) const;
  void recordDismissed(const QString& version);
};

}  // namespace qor
