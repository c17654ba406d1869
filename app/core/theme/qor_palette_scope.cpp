/*
 * Turns changes of theme mode, accent and platform brightness into one update of the colours on
 * screen. All three notifiers lead to follow(), which works out the brightness, switches the
 * palette in QorColors and stops if neither palette nor accent differs. Otherwise it installs the
 * toolkit theme, repaints the subtree and then tells its listeners. Widgets that stored a text
 * colour are handled by recolourText(), which swaps it for the same token of the new palette.
 */
#include "app/core/theme/qor_palette_scope.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_platform_brightness.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/theme/qor_theme_changes.h"

#include <QPalette>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace qor {

namespace {

// The property of a view whose colours are its own (keepOwnColours).
constexpr char kOwnColours[] = "qorOwnColours";

}  // namespace

QorPaletteScope::QorPaletteScope(QObject* parent) : QorPaletteScope(Options{}, parent) {}

QorPaletteScope::QorPaletteScope(Options options, QObject* parent)
    : QObject(parent),
      options_(options),
      brightness_(resolve(qorThemeModeNotifier().value())),
      accent_(qorAccentNotifier().value()) {
  // Must come before applyToolkitTheme(), which reads the active palette from QorColors.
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
  // Reached only by a value outside the enumerators.
  return QorBrightness::dark;
}

void QorPaletteScope::follow() {
  brightness_ = resolve(qorThemeModeNotifier().value());
  // The reference stays valid after the switch because palettes are never destroyed while the
  // scope runs; recolourText() needs it to recognise the old colours.
  const QorPalette& before = QorColors::active();
  const bool paletteChanged = QorColors::activate(QorPalette::forBrightness(brightness_));
  if (paletteChanged) recolourText(subtree_, before, QorColors::active());
  const QorAccentTheme& accent = qorAccentNotifier().value();
  const bool accentChanged = accent != accent_;
  // Stored before applyToolkitTheme(), which builds the theme from accent_.
  accent_ = accent;
  // A mode change may alter nothing visible, such as going from dark to system on a dark platform;
  // then no one is notified.
  if (!paletteChanged && !accentChanged) return;
  applyToolkitTheme();
  refreshSubtree(subtree_);
  Q_EMIT refreshed();
  qorThemeChanges().notify();
}

void QorPaletteScope::applyToolkitTheme() const {
  if (options_.applyToolkitTheme) QorTheme::apply(QorTheme::forPalette(QorColors::active(), accent_));
}

void QorPaletteScope::recolourText(QWidget* root, const QorPalette& from, const QorPalette& to) {
  if (!root || &from == &to) return;
  // The text tokens, which are told apart by their colour in either palette.
  const std::array<std::pair<QColor, QColor>, 10> tokens = {{
      {from.textPrimary(), to.textPrimary()},
      {from.textSecondary(), to.textSecondary()},
      {from.textMuted(), to.textMuted()},
      {from.success(), to.success()},
      {from.warning(), to.warning()},
      {from.error(), to.error()},
      {from.info(), to.info()},
      {from.secondary(), to.secondary()},
      {from.tealAccent(), to.tealAccent()},
      {from.accent(), to.accent()},
  }};
  // The first equal colour wins, alpha included, so a faded text colour is left alone. From dark
  // to light, 0xFFE6EDF3 becomes 0xFF1F2328.
  const auto swapped = [&tokens](const QColor& colour) -> std::optional<QColor> {
    for (const auto& [old, now] : tokens)
      if (old == colour) return now;
    return std::nullopt;
  };
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren() returns descendants only, so the root is added by hand.
  widgets.prepend(root);
  // Climbs from the widget to the root and stops there, so one mark covers a whole branch, but a
  // mark on a parent of the root is not seen.
  const auto ownColours = [root](const QWidget* w) {
    for (; w; w = w == root ? nullptr : w->parentWidget())
      if (w->property(kOwnColours).toBool()) return true;
    return false;
  };
  for (QWidget* w : widgets) {
    if (ownColours(w)) continue;
    // A painted text of the kit given a fixed colour (QorTextLine, QorStateText, QorElidedText).
    if (const QVariant fixed = w->property("fixedTextColor"); fixed.isValid()) {
      if (const std::optional<QColor> now = swapped(fixed.value<QColor>())) w->setProperty("fixedTextColor", *now);
    }
    // Only a palette of the widget's own (a styled label): the others follow the application's.
    if (!w->testAttribute(Qt::WA_SetPalette)) continue;
    QPalette palette = w->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
      if (const std::optional<QColor> now = swapped(palette.color(role))) {
        // Without a colour group, setColor() writes the role for the active, inactive and disabled
        // states alike.
        palette.setColor(role, *now);
        changed = true;
      }
    }
    // Skipping unchanged palettes spares the widget a needless palette change event.
    if (changed) w->setPalette(palette);
  }
}

void QorPaletteScope::keepOwnColours(QWidget* view) {
  if (view) view->setProperty(kOwnColours, true);
}

// update() only queues a paint, so repeated calls before the next event loop pass are merged.
void QorPaletteScope::refreshSubtree(QWidget* root) {
  if (!root) return;
  root->update();
  for (QWidget* child : root->findChildren<QWidget*>()) child->update();
}

}  // namespace qor
