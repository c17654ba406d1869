#include "host/core/host_console.h"

#include "host/core/engine.h"
#include "host/core/host_platform.h"

namespace qor::host {

void createAndAttachConsole(HostPlatform& platform, Engine& engine) {
  if (!platform.allocateConsole()) return;
  if (!platform.reopenOnConsole(StdStream::Out)) platform.duplicateStdoutOnto(1);
  if (!platform.reopenOnConsole(StdStream::Err)) platform.duplicateStdoutOnto(2);
  platform.resyncStdStreams();
  engine.resyncOutputStreams();
}

void prepareConsole(HostPlatform& platform, Engine& engine) {
  if (!platform.attachParentConsole() && platform.debuggerAttached()) createAndAttachConsole(platform, engine);
}

}  // namespace qor::host
