#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/shell/shell_actions.h"
#include "app/core/shell/shell_nav_parts.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qor {

class ShellNavScroll;

// The medium window's rail, 80 px wide ("shell-rail"): logo, round mode
// switch, one item per bar route ("shell-rail-<route>"), "Search"
// ("rail-search", while a global search is installed) and "Menu"
// ("rail-menu", active when no bar item is), which opens the management
// drawer. It stays while the location changes: refresh() moves the active
// item, and builds the items again only when the mode, the bar routes or the
// offered modes changed.
class ShellRail : public QWidget {
  Q_OBJECT
 public:
  ShellRail(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent = nullptr);

  void refresh(AppMode mode, const QStringList& barRoutes, const QString& location);
  // After a palette, accent or season change.
  void restyle();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList keyNow() const;
  void build();
  void showLocation();

  AppMode mode_;
  QStringList barRoutes_;
  QString location_;
  ShellActions actions_;
  QStringList key_;
  QPointer<QWidget> body_;
  ShellNavScroll* scroll_ = nullptr;
  QList<NavTile> tiles_;
  QPointer<QWidget> menu_;
  QPointer<NavFace> menuFace_;
  QPointer<QWidget> activeTile_;
  TimerHandle reveal_;
};

// The compact window's phone bar at the bottom ("shell-bottom-nav"): one
// equal-width button per bar route ("shell-nav-<route>") and "More"
// ("shell-nav-more", highlighted when no bar item is active), whose sheet
// holds the mode switch, the viewing chips, search (while installed) and the
// rest of the mode. Like the rail it stays while the location changes.
class ShellPhoneBar : public QWidget {
  Q_OBJECT
 public:
  ShellPhoneBar(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent = nullptr);

  void refresh(AppMode mode, const QStringList& barRoutes, const QString& location);
  void restyle();
  // Opens the More sheet (the "More" button does this).
  void openMore();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();
  void showLocation();

  AppMode mode_;
  QStringList barRoutes_;
  QString location_;
  ShellActions actions_;
  QPointer<QWidget> body_;
  QList<NavTile> tiles_;
  QPointer<QWidget> more_;
  QPointer<NavFace> moreFace_;
};

}  // namespace qor
