#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/widgets/app_shell/shell_actions.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace qor {

// The medium window's rail, 80 px wide ("shell-rail"): logo, round mode
// switch, one item per bar route ("shell-rail-<route>"), "Search"
// ("rail-search") and "Menu" ("rail-menu", active when no bar item is),
// which opens the management drawer.
class ShellRail : public QWidget {
  Q_OBJECT
 public:
  ShellRail(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The compact window's phone bar at the bottom ("shell-bottom-nav"): one
// equal-width button per bar route ("shell-nav-<route>") and "More"
// ("shell-nav-more", highlighted when no bar item is active), whose sheet
// holds the mode switch, the viewing chips, search and the rest of the mode.
class ShellPhoneBar : public QWidget {
  Q_OBJECT
 public:
  ShellPhoneBar(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent = nullptr);

  // Opens the More sheet (the "More" button does this).
  void openMore();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppMode mode_;
  ShellActions actions_;
};

}  // namespace qor
