/*
 * Pairs a palette with its accent colour; the palette is held by pointer, so it has to outlive the
 * basis.
 */
#include "app/core/theme/qor_style_basis.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"

namespace qor {

QorStyleBasis QorStyleBasis::active() {
  return {&QorColors::active(), QorColors::primary()};
}

QorStyleBasis QorStyleBasis::of(const QorPalette& palette, const QorAccentTheme& accent) {
  return {&palette, palette.isDark() ? accent.darkPrimary : accent.lightPrimary};
}

}  // namespace qor
