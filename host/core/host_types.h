#pragma once

// Plain value types shared by the host's logic and its platform layers. Sizes
// and positions are physical pixels unless a name says "logical".

#include <cstddef>
#include <cstdint>
#include <span>

namespace qor::host {

// A native window: an HWND on Windows, the top-level or view QWidget under Qt.
using WindowHandle = void*;
// A native monitor: an HMONITOR on Windows, a QScreen under Qt.
using MonitorHandle = void*;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// How a window is shown, as a window's placement reports it.
enum class ShowState { Normal, Minimized, Maximized };

// What to do to a window's show state.
enum class ShowCommand {
  Restore,     // back from minimised to its previous state
  Show,        // visible in its current state
  ShowNormal,  // visible, neither minimised nor maximised
};

// Outcome of handing a copy-data message to another window.
enum class SendStatus { Delivered, Failed, TimedOut };

// Outcome of creating the instance lock.
enum class LockState { Created, AlreadyExisted, Failed };

// The standard output streams of the process.
enum class StdStream { Out, Err };

}  // namespace qor::host
