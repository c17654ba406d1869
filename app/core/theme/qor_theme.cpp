#include "app/core/theme/qor_theme.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_type.h"

#include <QApplication>

namespace qor {

namespace {

QPalette toolkitPalette(const QorPalette& p, const QColor& primary) {
  QPalette q;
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
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    q.setColor(QPalette::Disabled, role, p.textMuted());
  q.setColor(QPalette::Disabled, QPalette::Highlight, p.border());
  return q;
}

}  // namespace

QorToolkitTheme QorTheme::forPalette(const QorPalette& p, const QorAccentTheme& accent) {
  const QColor primary = p.isDark() ? accent.darkPrimary : accent.lightPrimary;
  QorToolkitTheme theme;
  theme.brightness = p.brightness();
  theme.palette = toolkitPalette(p, primary);
  theme.font = QorType::font(14);

  QorStyleSettings& s = theme.style;
  s.brightness = p.brightness();
  s.primary = primary;
  s.onSurface = p.textPrimary();
  s.scaffoldBackground = p.background();
  s.appBarBackground = p.surface();
  s.appBarForeground = p.textPrimary();
  s.cardColor = p.surface();
  s.cardBorder = p.cardBorder();
  s.inputFill = qorWithOpacity(p.overlay(), p.isDark() ? 0.05 : 0.03);
  s.inputBorder = qorWithOpacity(p.overlay(), 0.1);
  s.inputFocusedBorder = qorWithOpacity(primary, 0.6);
  s.inputLabel = p.textSecondary();
  s.inputHint = p.textMuted();
  s.buttonBackground = primary;
  s.buttonForeground = p.onPrimary();
  s.dividerColor = qorWithOpacity(p.border(), 0.6);
  return theme;
}

void QorTheme::apply(const QorToolkitTheme& theme) {
  if (auto* style = qobject_cast<QorProxyStyle*>(QApplication::style())) {
    style->setSettings(theme.style);
  } else {
    QApplication::setStyle(new QorProxyStyle(theme.style));
  }
  QApplication::setPalette(theme.palette);
  QApplication::setFont(theme.font);
}

}  // namespace qor
