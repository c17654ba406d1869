#pragma once

namespace qor::host {

class Engine;
class HostPlatform;
class WindowSystem;
struct ProjectLayout;

// The exit code of a start whose profile option was refused.
inline constexpr int kRefusedProfileExitCode = 2;

// The host program's whole run, from the instance check to the end of the
// message loop; returns the process exit code: 0 after a forwarded link or a
// normal close, 1 when the main window could not be created, 2 when the
// profile option was refused (before the lock).
int runHost(HostPlatform& platform, WindowSystem& windows, Engine& engine, const ProjectLayout& layout);
// The same run after the instance check, for a host that made that check
// itself before it had its toolkit: the Linux host forwards a link before it
// loads the module or connects to the display, so a second start costs a
// few socket round trips and no toolkit start or teardown.
int runHostWindow(HostPlatform& platform, WindowSystem& windows, Engine& engine, const ProjectLayout& layout);

}  // namespace qor::host
