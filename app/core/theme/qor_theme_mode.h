#pragma once

#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// How the app picks its palette: follow the platform, always light, always dark.
enum class QorThemeMode { system, light, dark };

// The stored names: "system", "light", "dark".
QString qorThemeModeName(QorThemeMode mode);
// Only the exact stored names are accepted.
std::optional<QorThemeMode> qorThemeModeFromName(const QString& name);

// The theme mode in use: dark until the stored preference has been loaded.
ValueNotifier<QorThemeMode>& qorThemeModeNotifier();

// Switches the mode at once, then stores it under "qor_theme_mode"; a store
// failure is logged and ignored (the new mode holds for this run).
void setThemeMode(QorThemeMode mode);

// Reads "qor_theme_mode" into the notifier. A missing key, a text other than
// the three names, or a failing store leaves the notifier as it is.
QCoro::Task<> loadThemeModePreference();

}  // namespace qor
