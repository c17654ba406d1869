// The one main of every test executable: a QApplication on the offscreen
// platform with an English locale, UTC and a fixed font, the build's asset
// pack registered, and the app's shipped typefaces registered where the
// executable carries them.
#include "lib/base/asset_pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  tzset();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ::testing::InitGoogleMock(&argc, argv);
  // A runtime folder of this process alone: what the app leaves there for
  // other programs on the machine (the deck hub's discovery file) never
  // reaches a real app of the user, nor another test running beside it.
  QTemporaryDir runtime;
  if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  // A data folder of this process alone too: what the app keeps for the whole
  // device there (deviceFolder) never reaches the user's own app or another
  // test program, and each program starts on a device that was never asked.
  QTemporaryDir data;
  if (data.isValid()) qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qor-tests"));
    // The pack the app registers beside its module, by its built path: a
    // test program is not the module, and its folder holds no pack.
    qor::registerAssetPack(QStringLiteral(QOR_TEST_ASSET_PACK));
    // The same files the app registers at start-up (registerBundledFonts);
    // only executables that link the app's core carry them.
    const QDir fonts(QStringLiteral(":/qor/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files))
      QFontDatabase::addApplicationFont(fonts.filePath(file));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    status = RUN_ALL_TESTS();
  }
#if defined(__SANITIZE_ADDRESS__)
  // The leak check runs once the application has ended but before the
  // process unloads its modules: at exit the sanitizer can read the
  // dynamic-TLS range of an unloaded module and crash before it reports.
  // Listing the tests (the build does it, without the suppressions of
  // tools/test) runs nothing worth checking.
  if (!::testing::GTEST_FLAG(list_tests)) __lsan_do_leak_check();
#endif
  return status;
}
