/*
 * Keeps the platform's light or dark choice in one notifier that lives as long as the process. The
 * first call of qorPlatformBrightness() picks the start value: the platform's setting, else the
 * window colour of the current palette, else dark. On Windows it also puts a filter on the
 * application object, which re-reads the setting on theme changes and writes it to the same
 * notifier. So the first call belongs after the application object is made and before the app sets
 * its own palette.
 */
#include "app/core/theme/qor_platform_brightness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

#include <optional>

namespace qor {

namespace {

std::optional<QorBrightness> platformSetting() {
#ifdef Q_OS_WIN
  const QSettings personalize(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QSettings::NativeFormat);
  const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
  // A missing value would convert to 0 and read as dark, so it is tested first and gives no answer
  // instead.
  if (light.isValid()) return light.toInt() == 0 ? QorBrightness::dark : QorBrightness::light;
#endif
  return std::nullopt;
}

QorBrightness initialBrightness() {
  if (auto setting = platformSetting()) return *setting;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Read before the app installs its own palette: what the platform gave.
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
    return window.lightness() < 128 ? QorBrightness::dark : QorBrightness::light;
  }
  return QorBrightness::dark;
}

#ifdef Q_OS_WIN
// Re-reads the platform's setting whenever the platform reports a theme change.
class ThemeChangeWatcher : public QObject {
 public:
  explicit ThemeChangeWatcher(ValueNotifier<QorBrightness>* target) : QObject(target), target_(target) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application object sees the events of its other objects too, so one switch
    // can lead to several reads of the setting.
    if (event->type() == QEvent::ThemeChange)
      if (auto setting = platformSetting()) target_->setValue(*setting);
    return QObject::eventFilter(watched, event);
  }

 private:
  ValueNotifier<QorBrightness>* target_;
};
#endif

}  // namespace

ValueNotifier<QorBrightness>& qorPlatformBrightness() {
  static ValueNotifier<QorBrightness>* notifier = [] {
    auto* n = new ValueNotifier<QorBrightness>(initialBrightness());
#ifdef Q_OS_WIN
    // This runs once: if no application object exists at the first call, no later call installs
    // the watcher.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(new ThemeChangeWatcher(n));
#endif
    return n;
  }();
  return *notifier;
}

}  // namespace qor
