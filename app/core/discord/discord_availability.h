#pragma once

#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// Whether Discord features are available now: false until a reading
// succeeded. The Discord area brings the reading (its bot's status); until
// it registers one, refresh() reads nothing and the flag stays false, so
// every Discord row and banner stays away.
class DiscordAvailability {
 public:
  using Reader = std::function<QCoro::Task<bool>()>;
  static DiscordAvailability& instance();

  ValueNotifier<bool>& live() { return live_; }
  // Asks for a fresh reading; a failed one keeps the flag as it was.
  QCoro::Task<> refresh();
  void setReader(Reader reader) { reader_ = std::move(reader); }
  void resetForTesting();

 private:
  ValueNotifier<bool> live_{false};
  Reader reader_;
};

}  // namespace qor
