#pragma once

#include <QColor>

namespace qor {

// STAND-IN for the theme's QorColors, which does not exist yet. It offers the
// few palette slots that the rules and small views of core/utils read, with
// the dark palette's values and the Arctic accent, and the same static API,
// so that switching to QorColors is a rename. legible() is the dark
// palette's rule (colours unchanged); the light palette is not modelled here.
class QorColorsStandIn {
 public:
  QorColorsStandIn() = delete;

  static QColor primary();        // the user's accent colour
  static QColor accent();         // the palette's fixed accent slot
  static QColor tealAccent();
  static QColor success();
  static QColor warning();
  static QColor textPrimary();
  static QColor textSecondary();
  static QColor textMuted();
  static QColor surface();
  static QColor surfaceLight();
  static QColor border();
  static QColor jerseyYellow();

  static QColor legible(const QColor& color);
};

}  // namespace qor
