#include "host/core/host_startup.h"

#include "host/core/command_line.h"
#include "host/core/engine_project.h"
#include "host/core/engine_window.h"
#include "host/core/host_console.h"
#include "host/core/host_constants.h"
#include "host/core/host_platform.h"
#include "host/core/host_profile.h"
#include "host/core/link_forwarding.h"
#include "host/core/window_system.h"

#include <memory>

namespace qor::host {

int runHost(HostPlatform& platform, WindowSystem& windows, Engine& engine, const ProjectLayout& layout) {
  if (refuseMalformedProfile(platform)) return kRefusedProfileExitCode;
  if (forwardLinkToRunningInstance(platform)) return 0;
  return runHostWindow(platform, windows, engine, layout);
}

int runHostWindow(HostPlatform& platform, WindowSystem& windows, Engine& engine, const ProjectLayout& layout) {
  prepareConsole(platform, engine);
  // The engine and the plugins use COM on this thread.
  platform.initializeCom();

  EngineProject project = makeEngineProject(kDataFolder, layout, commandLineArgumentsUtf8(platform));
  auto window = std::make_unique<EngineWindow>(windows, engine, std::move(project));
  // The title names a profile, so that the user tells two instances apart.
  if (!window->create(windowTitleFor(hostProfileOf(platform).name), kWindowOrigin, kWindowSize)) {
    window.reset();
    return 1;  // COM stays initialised: the process ends anyway
  }
  window->setQuitOnClose(true);
  windows.runMessageLoop();
  platform.uninitializeCom();
  window.reset();
  return 0;
}

}  // namespace qor::host
