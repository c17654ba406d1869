// The host program on Windows.
#include "host/core/engine_project.h"
#include "host/core/host_startup.h"
#include "host/core/module_engine.h"
#include "host/platform_win/win_host_platform.h"
#include "host/platform_win/win_module_library.h"
#include "host/platform_win/win_window_system.h"

#include <windows.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace qor::host;
  const ProjectLayout layout{u'\\', u"app.dll"};
  WinHostPlatform platform;
  WinWindowSystem windows;
  ModuleEngine engine([&layout] { return openLibraryBesideExecutable(layout.appModuleFile); });
  return runHost(platform, windows, engine, layout);
}
