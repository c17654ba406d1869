// The host program on Linux: the same start-up as on Windows, over Qt.
#include "host/core/engine_project.h"
#include "host/core/host_startup.h"
#include "host/core/module_engine.h"
#include "host/platform_linux/instance_server.h"
#include "host/platform_linux/linux_host_platform.h"
#include "host/platform_linux/linux_module_library.h"
#include "host/platform_linux/qt_window_system.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  using namespace qor::host;
  // The arguments as given: Qt takes its own options out of argv.
  const std::vector<std::string> arguments(argv, argv + argc);

  QApplication app(argc, argv);
  // Only the main window's quit-on-close ends the loop, as on Windows.
  QApplication::setQuitOnLastWindowClosed(false);

  const ProjectLayout layout{u'/', u"libapp.so"};
  ipc::InstanceServer server;
  QtWindowSystem windows;
  server.setDirectory(&windows);
  LinuxHostPlatform platform(arguments, server);
  ModuleEngine engine([&layout] { return openLibraryBesideExecutable(layout.appModuleFile); });
  const int code = runHost(platform, windows, engine, layout);
  server.setDirectory(nullptr);
  return code;
}
