// The host program on Linux: the same start-up as on Windows, over Qt.
#include "host/core/engine_project.h"
#include "host/core/host_profile.h"
#include "host/core/host_startup.h"
#include "host/core/link_forwarding.h"
#include "host/core/module_engine.h"
#include "host/platform_linux/instance_server.h"
#include "host/platform_linux/linux_host_platform.h"
#include "host/platform_linux/linux_module_library.h"
#include "host/platform_linux/qt_window_system.h"
#include "host/platform_linux/restart_wait.h"
#include "host/platform_linux/instance_protocol.h"
#include "host/core/host_constants.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  using namespace qor::host;
  // The arguments as given: Qt takes its own options out of argv.
  const std::vector<std::string> arguments(argv, argv + argc);

  const ProjectLayout layout{u'/', u"libapp.so"};
  // Its notifiers go before the application object does.
  // A restart after an update: the old instance lets go of the lock first.
  waitForReplacedInstanceAt(ipc::socketPathFor(kInstanceLockName));
  auto server = std::make_unique<ipc::InstanceServer>();
  LinuxHostPlatform platform(arguments, *server);
  // A second start with a link hands it over before it loads the module or
  // connects to the display: only the socket's round trips, no toolkit to
  // start and tear down again (the teardown alone loads the font
  // configuration).
  if (refuseMalformedProfile(platform)) return kRefusedProfileExitCode;
  if (forwardLinkToRunningInstance(platform)) return 0;

  ModuleEngine engine([&layout] { return openLibraryBesideExecutable(layout.appModuleFile); },
                      &QtWindowSystem::viewWindowOf);
  // The module's application object keeps the app running when an event's
  // delivery throws. Without a module a plain one runs the host, which then
  // fails to create its window like the Windows host.
  void* moduleApp = engine.createApplication(argc, argv);
  std::unique_ptr<QApplication> plainApp;
  if (!moduleApp) plainApp = std::make_unique<QApplication>(argc, argv);
  // Only the main window's quit-on-close ends the loop, as on Windows.
  QApplication::setQuitOnLastWindowClosed(false);

  int code = 0;
  {
    QtWindowSystem windows;
    server->setDirectory(&windows);
    server->serve();
    code = runHostWindow(platform, windows, engine, layout);
    server.reset();
  }
  plainApp.reset();
  engine.destroyApplication(moduleApp);
  return code;
}
