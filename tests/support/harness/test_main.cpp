// The one main of every test executable: a QApplication on the offscreen
// platform with an English locale, UTC and a fixed font, and the app's
// shipped typefaces registered where the executable carries them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  tzset();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ::testing::InitGoogleMock(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qor-tests"));
  // The same files the app registers at start-up (registerBundledFonts);
  // only executables that link the app's core carry them.
  const QDir fonts(QStringLiteral(":/qor/fonts"));
  for (const QString& file : fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files))
    QFontDatabase::addApplicationFont(fonts.filePath(file));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  QApplication::setFont(font);
  return RUN_ALL_TESTS();
}
