#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_scroll_bar_style.h"
#include "app/core/theme/qor_text_field_style.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSizeF>

namespace qor {

struct QorAccentTheme;

// The app-wide settings of the standard controls that a QPalette cannot
// carry. QorProxyStyle draws buttons, fields and scroll bars with the style
// structs at the end (built by QorStyles from the tokens); the plain fields
// before them describe the same look for readers of the toolkit theme.
struct QorStyleSettings {
  QorBrightness brightness = QorBrightness::dark;
  QColor primary;    // the accent for this brightness
  QColor onSurface;  // text on surfaces; disabled controls are drawn from it
  QColor scaffoldBackground;

  QColor appBarBackground;
  QColor appBarForeground;

  QColor cardColor;
  QColor cardBorder;
  qreal cardRadius = 12;

  QColor inputFill;
  QColor inputBorder;
  QColor inputFocusedBorder;
  qreal inputRadius = 8;
  qreal inputBorderWidth = 1;
  qreal inputFocusedBorderWidth = 1.5;
  QColor inputLabel;
  QColor inputHint;

  QColor buttonBackground;
  QColor buttonForeground;
  qreal buttonRadius = 8;
  QSizeF buttonPadding{24, 14};  // horizontal, vertical

  QColor dividerColor;
  qreal dividerThickness = 1;

  QorButtonStyle filledButton;
  QorButtonStyle outlinedButton;
  QorButtonStyle textButton;
  // The tones of buttons marked QorButtonTone::danger, success and warning.
  QColor dangerTone;
  QColor successTone;
  QColor warningTone;
  QorTextFieldStyle field;
  QorScrollBarStyle scrollBar;
  // The outline of a control that has keyboard focus (check boxes, lists...).
  QColor focusRing;
  qreal focusRingWidth = 2;
  // Tooltips: a raised surface with a hairline border and the primary text.
  QColor toolTipFill;
  QColor toolTipText;
  QColor toolTipBorder;

  bool operator==(const QorStyleSettings&) const = default;
};

// What the toolkit applies to its own controls for one palette.
struct QorToolkitTheme {
  QorBrightness brightness = QorBrightness::dark;
  QPalette palette;
  QFont font;
  QorStyleSettings style;
};

class QorTheme {
 public:
  QorTheme() = delete;

  // The toolkit theme of `palette` with `accent` as its primary colour.
  static QorToolkitTheme forPalette(const QorPalette& palette, const QorAccentTheme& accent);

  // Makes `theme` the application's: palette, default font and the app's
  // style (a QorProxyStyle over Fusion, installed once and then updated).
  static void apply(const QorToolkitTheme& theme);
};

}  // namespace qor
