// The one main of every test executable: a QApplication on the offscreen
// platform with an English locale, UTC and a fixed font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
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
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  QApplication::setFont(font);
  return RUN_ALL_TESTS();
}
