#include "app/core/theme/qor_palette_scope.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_platform_brightness.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/theme/qor_theme_changes.h"

#include <QWidget>

namespace qor {

QorPaletteScope::QorPaletteScope(QObject* parent) : QorPaletteScope(Options{}, parent) {}

QorPaletteScope::QorPaletteScope(Options options, QObject* parent)
    : QObject(parent),
      options_(options),
      brightness_(resolve(qorThemeModeNotifier().value())),
      accent_(qorAccentNotifier().value()) {
  QorColors::activate(QorPalette::forBrightness(brightness_));
  applyToolkitTheme();
  connect(&qorThemeModeNotifier(), &Notifier::changed, this, [this] { follow(); });
  connect(&qorAccentNotifier(), &Notifier::changed, this, [this] { follow(); });
  connect(&qorPlatformBrightness(), &Notifier::changed, this, [this] { follow(); });
}

QorPaletteScope::~QorPaletteScope() = default;

QorBrightness QorPaletteScope::resolve(QorThemeMode mode) {
  switch (mode) {
    case QorThemeMode::dark:
      return QorBrightness::dark;
    case QorThemeMode::light:
      return QorBrightness::light;
    case QorThemeMode::system:
      return qorPlatformBrightness().value();
  }
  return QorBrightness::dark;
}

void QorPaletteScope::follow() {
  brightness_ = resolve(qorThemeModeNotifier().value());
  const bool paletteChanged = QorColors::activate(QorPalette::forBrightness(brightness_));
  const QorAccentTheme& accent = qorAccentNotifier().value();
  const bool accentChanged = accent != accent_;
  accent_ = accent;
  if (!paletteChanged && !accentChanged) return;
  applyToolkitTheme();
  refreshSubtree(subtree_);
  Q_EMIT refreshed();
  qorThemeChanges().notify();
}

void QorPaletteScope::applyToolkitTheme() const {
  if (options_.applyToolkitTheme) QorTheme::apply(QorTheme::forPalette(QorColors::active(), accent_));
}

void QorPaletteScope::refreshSubtree(QWidget* root) {
  if (!root) return;
  root->update();
  for (QWidget* child : root->findChildren<QWidget*>()) child->update();
}

}  // namespace qor
