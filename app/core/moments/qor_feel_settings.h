#pragma once

#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

namespace qor {

// How the app feels: haptics, sounds and their volume, kept per device.
class QorFeelSettings {
 public:
  static QorFeelSettings& instance();

  // Reads the settings from the preferences store; a store failure keeps the defaults.
  QCoro::Task<> load();

  ValueNotifier<bool>& haptics() { return haptics_; }
  ValueNotifier<bool>& sounds() { return sounds_; }
  ValueNotifier<double>& volume() { return volume_; }

 private:
  ValueNotifier<bool> haptics_{true};
  ValueNotifier<bool> sounds_{false};
  ValueNotifier<double> volume_{0.4};
};

}  // namespace qor
