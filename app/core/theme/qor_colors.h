#pragma once

#include "app/core/theme/qor_palette.h"

#include <QColor>

namespace qor {

// The colours of the active palette, read statically while a view builds or
// paints. The dark palette is active until the palette scope activates
// another one. UI thread only.
class QorColors {
 public:
  QorColors() = delete;

  static const QorPalette& active();
  static bool isDark();

  static QColor background();
  static QColor surface();
  static QColor surfaceLight();
  static QColor border();
  static QColor borderSubtle();
  static QColor secondary();
  // The palette's fixed blue slot; the user's accent is primary().
  static QColor accent();
  static QColor success();
  static QColor warning();
  static QColor error();
  static QColor info();
  static QColor textPrimary();
  static QColor textSecondary();
  static QColor textMuted();
  static QColor jerseyYellow();
  static QColor jerseyGreen();
  static QColor jerseyPolkaDot();
  static QColor tealAccent();
  static QColor onPrimary();
  static QColor overlay();
  static QColor cardBg();
  static QColor cardBorder();
  static QColor accentBorder();
  static QColor scrim();

  // The opaque ground of a page's content (the shell's page card, the
  // onboarding pages' surfaces): the card colour laid over the background,
  // so a page looks as it would on the bare background while nothing that
  // moves behind it shows through its text.
  static QColor contentSurface();

  // The opaque colour that `over` (with its opacity) gives painted on `under`.
  static QColor laidOver(const QColor& over, const QColor& under);

  // The user's accent (qorAccentNotifier) for the active brightness: buttons,
  // links, selections and highlights.
  static QColor primary();

  // Makes `palette` the active one; false (and nothing changes) when it
  // already is. Only the palette scope calls this.
  static bool activate(const QorPalette& palette);

  // A text colour derived from `color` that reads on the active background:
  // unchanged on the dark palette; on the light palette darkened to a
  // contrast of 4.5 against the background, remembered per colour.
  static QColor legible(const QColor& color);

  // The contrast text keeps against its ground to be legible.
  static constexpr double kLegibleContrast = 4.5;

  // WCAG 2 contrast ratio of two colours (opacity ignored), in 1..21.
  static double contrastRatio(const QColor& a, const QColor& b);
  // WCAG 2 relative luminance of a colour (opacity ignored), in 0..1.
  static double relativeLuminance(const QColor& color);

  // `color` with its lightness lowered in steps of 0.01 until it reaches a
  // contrast of 4.5 against `reference` (black at the input's opacity when
  // even that is not enough). Opacity is kept.
  static QColor darkenTo(const QColor& color, const QColor& reference);

  // The veil laid over photographs behind text: `color` itself on the dark
  // palette; on the light palette the light background at `lightAlpha`.
  static QColor photoVeil(const QColor& color, double lightAlpha = 0.78);

  // How many times legible() had to darken a colour (memo misses).
  static int legibleDarkeningsForTesting();
};

}  // namespace qor
