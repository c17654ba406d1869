#pragma once

#include <QColor>

namespace qor {

enum class QorBrightness { dark, light };

// `color` at `opacity` (0..1): alpha = opacity x 255, rounded half away from zero.
QColor qorWithOpacity(const QColor& color, double opacity);
// `color` with its own opacity scaled by `factor` (0 to 1): a faded colour
// that stays as see-through as it was at full strength.
QColor qorTimesOpacity(const QColor& color, double factor);

// One of the app's two colour palettes. Both are constants (dark(), light());
// nothing else creates palettes, so a palette is identified by its address.
class QorPalette {
 public:
  static const QorPalette& dark();
  static const QorPalette& light();
  static const QorPalette& forBrightness(QorBrightness brightness);

  QorPalette(const QorPalette&) = delete;
  QorPalette& operator=(const QorPalette&) = delete;

  QorBrightness brightness() const { return brightness_; }
  bool isDark() const { return brightness_ == QorBrightness::dark; }

  QColor background() const { return background_; }
  QColor surface() const { return surface_; }
  QColor surfaceLight() const { return surfaceLight_; }
  QColor border() const { return border_; }
  QColor borderSubtle() const { return borderSubtle_; }
  QColor secondary() const { return secondary_; }
  // The fixed blue accent slot; the user's accent is QorColors::primary().
  QColor accent() const { return accent_; }
  QColor success() const { return success_; }
  QColor warning() const { return warning_; }
  QColor error() const { return error_; }
  QColor info() const { return info_; }
  QColor textPrimary() const { return textPrimary_; }
  QColor textSecondary() const { return textSecondary_; }
  QColor textMuted() const { return textMuted_; }
  QColor jerseyYellow() const { return jerseyYellow_; }
  QColor jerseyGreen() const { return jerseyGreen_; }
  QColor jerseyPolkaDot() const { return jerseyPolkaDot_; }
  QColor tealAccent() const { return tealAccent_; }
  QColor onPrimary() const { return onPrimary_; }
  // Translucent tints over surfaces: white on dark, black on light.
  QColor overlay() const { return overlay_; }
  QColor cardBg() const { return cardBg_; }
  QColor cardBorder() const { return cardBorder_; }
  QColor accentBorder() const { return accentBorder_; }
  // The standard card's shadow colour (read through the card decoration).
  QColor cardShadow() const { return cardShadow_; }
  QColor scrim() const { return scrim_; }

 private:
  struct Slots;
  explicit QorPalette(const Slots& s);

  QorBrightness brightness_;
  QColor background_, surface_, surfaceLight_, border_, borderSubtle_, secondary_, accent_, success_, warning_, error_,
      info_, textPrimary_, textSecondary_, textMuted_, jerseyYellow_, jerseyGreen_, jerseyPolkaDot_, tealAccent_,
      onPrimary_, overlay_, cardBg_, cardBorder_, accentBorder_, cardShadow_, scrim_;
};

}  // namespace qor
