#pragma once

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_platform_brightness.h"
#include "app/core/theme/qor_theme_mode.h"

#include <gtest/gtest.h>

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

inline QColor argb(QRgb value) {
  return QColor::fromRgba(value);
}

}  // namespace qor::test
