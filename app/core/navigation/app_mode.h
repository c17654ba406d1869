#pragma once

#include "lib/base/notifier.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The app's three modes, each with its own home route, navigation and colour.
enum class AppMode { manager, league, admin };

QString appModeName(AppMode mode);   // "manager", "league", "admin" (stored form)
QString appModeLabel(AppMode mode);  // "Manager", "League", "Admin"
std::optional<AppMode> appModeFromName(const QString& name);
// The mode after `mode` in `modes` (the first one when `mode` is not in the list).
AppMode nextAppMode(AppMode mode, const QList<AppMode>& modes);
// "/", "/league", "/admin" (the registration requests while the console is not built).
QString homeRouteOf(AppMode mode);
// The mode's colour in the active palette: the accent, the yellow jersey, the secondary colour.
QColor appModeColor(AppMode mode);

// The mode a location belongs to, or none for pages every mode shares.
std::optional<AppMode> appModeForRoute(const QString& location);
// The five bar routes of a mode; a route the caller rejects gives way to its
// substitute when it has one.
QList<QString> barRoutesForMode(AppMode mode, const std::function<bool(const QString&)>& allowed);

// Holds, stores ("app_mode") and switches the current mode: one mode for the
// device, read at start-up before anything can create the router.
class AppModeService {
 public:
  static AppModeService& instance();

  ValueNotifier<AppMode>& mode() { return mode_; }
  AppMode current() const { return mode_.value(); }
  QString homeRoute() const { return homeRouteOf(current()); }

  QCoro::Task<> load();
  QCoro::Task<> set(AppMode mode);

 private:
  ValueNotifier<AppMode> mode_{AppMode::manager};
};

}  // namespace qor
