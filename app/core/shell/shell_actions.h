#pragma once

#include "app/core/navigation/app_mode.h"

#include <QString>

#include <functional>

namespace qor {

// What the shell's controls may ask of the shell. Every navigation goes
// through `go` (the shell's chrome navigation); a missing entry does nothing.
struct ShellActions {
  std::function<void(const QString& route)> go;
  std::function<void(AppMode mode)> switchMode;
  std::function<void()> search;
  std::function<void()> openDrawer;
  std::function<void()> toggleSidebar;
  // After a navigation or mode switch the control started (the drawer closes).
  std::function<void()> afterNavigation;

  void goTo(const QString& route) const {
    if (go) go(route);
    if (afterNavigation) afterNavigation();
  }
  void switchTo(AppMode mode) const {
    if (switchMode) switchMode(mode);
    if (afterNavigation) afterNavigation();
  }
  void openSearch() const {
    if (search) search();
  }
};

}  // namespace qor
