/*
 * Turns a palette and an accent into the toolkit's theme, then installs it. forPalette() only
 * builds a value: a QPalette for the colour roles Qt knows, a default font, and style settings for
 * the rest. apply() is the step that changes the application, handing the settings to the proxy
 * style before it sets the palette and font.
 */
#include "app/core/theme/qor_theme.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QApplication>

namespace qor {

namespace {

QPalette toolkitPalette(const QorPalette& p, const QColor& primary) {
  QPalette q;
  // QPalette::All writes the disabled group too, so the disabled overrides at the end must come
  // after these calls.
  auto all = [&q](QPalette::ColorRole role, const QColor& c) { q.setColor(QPalette::All, role, c); };
  all(QPalette::Window, p.background());
  all(QPalette::WindowText, p.textPrimary());
  all(QPalette::Base, p.surface());
  all(QPalette::AlternateBase, p.surfaceLight());
  all(QPalette::Text, p.textPrimary());
  all(QPalette::PlaceholderText, p.textMuted());
  all(QPalette::Button, p.surface());
  all(QPalette::ButtonText, p.textPrimary());
  all(QPalette::BrightText, QColor(Qt::white));
  all(QPalette::Highlight, primary);
  all(QPalette::HighlightedText, p.onPrimary());
  all(QPalette::Link, primary);
  all(QPalette::LinkVisited, primary);
  all(QPalette::ToolTipBase, p.surfaceLight());
  all(QPalette::ToolTipText, p.textPrimary());
  // Bevel roles: outlines in the border colours, the deepest shade the scrim.
  all(QPalette::Light, p.surfaceLight());
  all(QPalette::Midlight, p.borderSubtle());
  all(QPalette::Mid, p.border());
  all(QPalette::Dark, p.border());
  all(QPalette::Shadow, p.scrim());
  // Only these roles and the highlight differ when disabled; the other roles set above look the
  // same in every group.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    q.setColor(QPalette::Disabled, role, p.textMuted());
  q.setColor(QPalette::Disabled, QPalette::Highlight, p.border());
  return q;
}

}  // namespace

QorToolkitTheme QorTheme::forPalette(const QorPalette& p, const QorAccentTheme& accent) {
  // The accent has a primary for each brightness; this one choice feeds the palette's highlight
  // and links as well as the focus ring.
  const QColor primary = p.isDark() ? accent.darkPrimary : accent.lightPrimary;
  QorToolkitTheme theme;
  theme.brightness = p.brightness();
  theme.palette = toolkitPalette(p, primary);
  theme.font = QorType::font(14);

  // Passed to every builder below. Without it they would read the active palette and accent, which
  // need not be the ones given here.
  const QorStyleBasis basis = QorStyleBasis::of(p, accent);
  const QorCardStyle card = QorStyles::card(basis);
  QorStyleSettings& s = theme.style;
  s.filledButton = QorStyles::button(QorButtonKind::filled, basis);
  s.outlinedButton = QorStyles::button(QorButtonKind::outlined, basis);
  s.textButton = QorStyles::button(QorButtonKind::text, basis);
  s.dangerTone = p.error();
  s.successTone = p.success();
  s.warningTone = p.warning();
  s.field = QorStyles::textField(basis);
  s.scrollBar = QorStyles::scrollBar(basis);
  s.focusRing = primary;
  s.focusRingWidth = QorSize::focusRing;
  s.toolTipFill = p.surfaceLight();
  s.toolTipText = p.textPrimary();
  s.toolTipBorder = p.border();

  s.brightness = p.brightness();
  s.primary = primary;
  s.onSurface = p.textPrimary();
  s.scaffoldBackground = p.background();
  s.appBarBackground = p.surface();
  s.appBarForeground = p.textPrimary();
  // The toolkit's own card look is opaque; painted cards use QorStyles::card().
  s.cardColor = p.surface();
  s.cardBorder = card.decoration.borderColor;
  s.cardRadius = card.decoration.radius;
  // The input and button fields are copied from the structs built above, so they describe what is
  // drawn. Those structs must be filled first, and a change to the look belongs in their builders.
  s.inputFill = s.field.fill;
  s.inputBorder = s.field.border;
  s.inputFocusedBorder = s.field.focusedBorder;
  s.inputRadius = s.field.radius;
  s.inputBorderWidth = s.field.borderWidth;
  s.inputFocusedBorderWidth = s.field.focusedBorderWidth;
  s.inputLabel = s.field.label;
  s.inputHint = s.field.hint;
  s.buttonBackground = s.filledButton.background;
  s.buttonForeground = s.filledButton.foreground;
  s.buttonRadius = s.filledButton.radius;
  s.buttonPadding = s.filledButton.padding;
  s.dividerColor = qorWithOpacity(p.border(), 0.6);
  s.dividerThickness = QorSize::hairline;
  return theme;
}

void QorTheme::apply(const QorToolkitTheme& theme) {
  // The cast gives null while another style is in use, as on the first call. Later calls find the
  // installed QorProxyStyle and only replace its settings.
  if (auto* style = qobject_cast<QorProxyStyle*>(QApplication::style())) {
    style->setSettings(theme.style);
  } else {
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new QorProxyStyle(theme.style));
  }
  // Set after the style, since installing a new style can reset the application's palette.
  QApplication::setPalette(theme.palette);
  QApplication::setFont(theme.font);
}

}  // namespace qor
