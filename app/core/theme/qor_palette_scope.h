#pragma once

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_mode.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qor {

// Keeps the active palette in line with the theme mode, the platform's
// brightness and the accent. Views read colours statically, so nothing in the
// widget tree notices a palette switch on its own: on every real change the
// scope repaints the subtree it was given and emits refreshed(), on which
// views that build with colours rebuild. The root view owns one scope.
class QorPaletteScope : public QObject {
  Q_OBJECT
 public:
  struct Options {
    // Also install QorTheme::forPalette(...) as the application's toolkit
    // theme (palette, font, style) whenever the palette or accent changes.
    bool applyToolkitTheme = true;
  };

  // Follows qorThemeModeNotifier(), qorAccentNotifier() and
  // qorPlatformBrightness(); activates the resolved palette at once.
  explicit QorPaletteScope(QObject* parent = nullptr);
  explicit QorPaletteScope(Options options, QObject* parent = nullptr);
  ~QorPaletteScope() override;

  // Dark for dark, light for light, the platform's brightness for system.
  static QorBrightness resolve(QorThemeMode mode);

  QorBrightness brightness() const { return brightness_; }
  const QorAccentTheme& accent() const { return accent_; }

  // The widgets repainted on a change (not owned; may be null).
  void setSubtree(QWidget* root) { subtree_ = root; }
  QWidget* subtree() const { return subtree_; }

  // Schedules a repaint of `root` and of every widget below it, shown or not.
  static void refreshSubtree(QWidget* root);

  // Gives every widget below `root` that holds a text colour of its own
  // (a label styled with QorType, or a painted text of the kit with a fixed
  // colour: its "fixedTextColor" property) the same token's colour of `to`: a view
  // that does not rebuild on a switch keeps legible text. Colours that are
  // no text token of `from` (a crest's, a tint) stay as they are.
  static void recolourText(QWidget* root, const QorPalette& from, const QorPalette& to);

  // Marks `view` as drawn in colours of its own that no palette switch
  // changes (the team bus's cabin, light text on dark glass in either
  // palette): recolourText leaves it and everything below it as they are,
  // though a colour there may equal a text token of the palette left.
  static void keepOwnColours(QWidget* view);

 Q_SIGNALS:
  // The active palette or the accent changed; re-read QorColors and QorType.
  // qorThemeChanges() follows right after, for views that do not know the scope.
  void refreshed();

 private:
  void follow();
  void applyToolkitTheme() const;

  Options options_;
  QorBrightness brightness_ = QorBrightness::dark;
  QorAccentTheme accent_;
  QPointer<QWidget> subtree_;
};

}  // namespace qor
