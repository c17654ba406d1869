#include "app/features/ds_live/car/car_view_switch.h"

#include "lib/base/prefs.h"

namespace qor {

bool CarViewSwitch::load() {
  try {
    const std::optional<bool> value = prefs().getBool(preferenceKey());
    if (!value) return false;
    stored_ = value;
    return true;
  } catch (...) {
    return false;
  }
}

bool CarViewSwitch::toggle() {
  const bool next = !wanted();
  stored_ = next;
  try {
    prefs().setBool(preferenceKey(), next);
  } catch (...) {
    // The next screen starts again from the default by width.
  }
  return next;
}

}  // namespace qor
