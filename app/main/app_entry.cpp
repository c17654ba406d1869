#include "app/main/app_entry.h"

#include <QApplication>
#include <QMainWindow>

int qor_app_main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Qorvane Dizuro"));
  QApplication::setOrganizationName(QStringLiteral("Qorvane"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Qorvane Dizuro"));
  window.resize(1280, 800);
  window.show();
  return QApplication::exec();
}
