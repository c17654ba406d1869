#pragma once

namespace qor::host {

class Engine;
class HostPlatform;

// Opens a new console for diagnostic output and points the standard streams,
// the program's stream objects and the engine's streams at it. Nothing else
// happens when the console cannot be allocated.
void createAndAttachConsole(HostPlatform& platform, Engine& engine);

// Start-up's console step: the parent's console when there is one, else a new
// console only while a debugger is attached.
void prepareConsole(HostPlatform& platform, Engine& engine);

}  // namespace qor::host
