#pragma once

namespace qor::host {

class Engine;
class HostPlatform;
class WindowSystem;
struct ProjectLayout;

// The host program's whole run, from the instance check to the end of the
// message loop; returns the process exit code: 0 after a forwarded link or a
// normal close, 1 when the main window could not be created.
int runHost(HostPlatform& platform, WindowSystem& windows, Engine& engine, const ProjectLayout& layout);

}  // namespace qor::host
