#pragma once

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_platform_brightness.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_theme_mode.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStyleFactory>

namespace qor::test {

// Puts the app-wide theme state back to how a run starts (dark palette,
// Arctic accent, dark mode, dark platform) around each test.
class ThemeStateTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  static void reset() {
    QorColors::activate(QorPalette::dark());
    qorAccentNotifier().setValue(qorArcticAccent());
    qorThemeModeNotifier().setValue(QorThemeMode::dark);
    qorPlatformBrightness().setValue(QorBrightness::dark);
  }

  static QorAccentTheme accentNamed(const char* key) { return *qorAccentThemeByKey(QString::fromLatin1(key)); }
};

// Makes the app's style (for `palette`, Arctic accent) the application's for
// a scope, as the palette scope does at run time, and then puts the harness'
// style back. Needed where the toolkit makes widgets of its own (tooltips).
class ScopedAppStyle {
 public:
  explicit ScopedAppStyle(const QorPalette& palette) : harness_(QApplication::style()->name()) {
    QApplication::setStyle(new QorProxyStyle(QorTheme::forPalette(palette, qorArcticAccent()).style));
  }
  ~ScopedAppStyle() {
    if (QStyle* style = QStyleFactory::create(harness_)) QApplication::setStyle(style);
  }
  ScopedAppStyle(const ScopedAppStyle&) = delete;
  ScopedAppStyle& operator=(const ScopedAppStyle&) = delete;

 private:
  QString harness_;
};

// Hovers `widget` long enough for its tooltip and returns the toolkit's
// tooltip label (null when none shows). The caller deletes it.
inline QLabel* showToolTipOf(QWidget* widget) {
  const QPoint at = widget->rect().center();
  QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &hover);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->inherits("QTipLabel")) return qobject_cast<QLabel*>(top);
  return nullptr;
}

inline QColor argb(QRgb value) {
  return QColor::fromRgba(value);
}

}  // namespace qor::test
