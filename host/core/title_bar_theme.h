#pragma once

#include "host/core/host_types.h"

namespace qor::host {

class WindowSystem;

// Makes the window's title bar follow the system's app theme: dark when
// "AppsUseLightTheme" is 0, light otherwise; unchanged when it cannot be read.
void applyTitleBarTheme(WindowSystem& windows, WindowHandle window);

}  // namespace qor::host
