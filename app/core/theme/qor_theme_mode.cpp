/*
 * Keeps the theme mode in one shared notifier and mirrors it to the preferences as a name.
 * setThemeMode() writes both; loadThemeModePreference() copies a stored name back into the
 * notifier without storing it again.
 */
#include "app/core/theme/qor_theme_mode.h"

#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <exception>

namespace qor {

namespace {
const QString kPrefsKey = QStringLiteral("qor_theme_mode");
}

QString qorThemeModeName(QorThemeMode mode) {
  switch (mode) {
    case QorThemeMode::system:
      return QStringLiteral("system");
    case QorThemeMode::light:
      return QStringLiteral("light");
    case QorThemeMode::dark:
      return QStringLiteral("dark");
  }
  // Reached only by a value outside the enum.
  return QStringLiteral("dark");
}

std::optional<QorThemeMode> qorThemeModeFromName(const QString& name) {
  // Compares against qorThemeModeName(), so both directions share one spelling; "Dark" is refused.
  // A new mode has to be added to this list as well as to the switch.
  for (QorThemeMode mode : {QorThemeMode::system, QorThemeMode::light, QorThemeMode::dark})
    if (qorThemeModeName(mode) == name) return mode;
  return std::nullopt;
}

ValueNotifier<QorThemeMode>& qorThemeModeNotifier() {
  static ValueNotifier<QorThemeMode> notifier(QorThemeMode::dark);
  return notifier;
}

void setThemeMode(QorThemeMode mode) {
  // The notifier comes first, so a failing store cannot hold back the switch.
  qorThemeModeNotifier().setValue(mode);
  try {
    prefs().setString(kPrefsKey, qorThemeModeName(mode));
  } catch (const std::exception& e) {
    log("Theme", QStringLiteral("storing the theme mode failed: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> loadThemeModePreference() {
  std::optional<QString> stored;
  try {
    stored = prefs().getString(kPrefsKey);
  } catch (const std::exception& e) {
    log("Theme", QStringLiteral("reading the theme mode failed: ") + QString::fromUtf8(e.what()));
  }
  if (stored)
    if (auto mode = qorThemeModeFromName(*stored)) qorThemeModeNotifier().setValue(*mode);
  // Makes this a coroutine; nothing in it awaits, so the body runs through without suspending.
  co_return;
}

}  // namespace qor
