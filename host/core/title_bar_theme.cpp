/*
 * Reads the user's light-theme setting and writes its inverse as the window's dark-mode attribute:
 * 0 gives true, 1 gives false.
 */
#include "host/core/title_bar_theme.h"

#include "host/core/host_constants.h"
#include "host/core/window_system.h"

namespace qor::host {

void applyTitleBarTheme(WindowSystem& windows, WindowHandle window) {
  const auto light = windows.readCurrentUserDword(kPersonalizeKey, kAppsUseLightThemeValue);
  if (!light) return;
  windows.setWindowManagerAttribute(window, kImmersiveDarkModeAttribute, *light == 0);
}

}  // namespace qor::host
