#include "app/core/moments/qor_feel_settings.h"

#include "lib/base/prefs.h"

#include <algorithm>

namespace qor {

QorFeelSettings& QorFeelSettings::instance() {
  static QorFeelSettings settings;
  return settings;
}

QCoro::Task<> QorFeelSettings::load() {
  Prefs& store = prefs();
  if (auto v = store.getBool(QStringLiteral("qor_feel_haptics"))) haptics_.setValue(*v);
  if (auto v = store.getBool(QStringLiteral("qor_feel_sounds"))) sounds_.setValue(*v);
  if (auto v = store.getDouble(QStringLiteral("qor_feel_volume"))) volume_.setValue(std::clamp(*v, 0.0, 1.0));
  co_return;
}

}  // namespace qor
