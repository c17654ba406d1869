// The DPI of a Win32 monitor handle, as the Windows host hands it over. Plain
// Win32, so the Windows host's tests check it under wine as well.
#include "app/main/view_controller_monitor_win.h"

#include <windows.h>

#include <shellscalingapi.h>

namespace qor {

std::uint32_t monitorDpi(void* monitor) {
  UINT x = 0;
  UINT y = 0;
  if (!monitor || FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y)) || x == 0)
    return 96;
  return x;
}

}  // namespace qor
