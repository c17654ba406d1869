#pragma once

#include <QColor>

namespace qor {

class QorPalette;
struct QorAccentTheme;

// What every style is built from: one of the two palettes and the user's
// accent colour for it. Views take the active basis while they build or
// paint; the toolkit theme builds one per palette.
struct QorStyleBasis {
  const QorPalette* palette = nullptr;
  QColor primary;

  // The active palette and the accent in use (QorColors::primary()).
  static QorStyleBasis active();
  // `palette` with `accent`'s colour for that palette's brightness.
  static QorStyleBasis of(const QorPalette& palette, const QorAccentTheme& accent);

  const QorPalette& p() const { return *palette; }
};

}  // namespace qor
