/*
 * Translates an app mode into its stored name, label, home route, colour and bar routes, and works
 * back from a name or a location to a mode. AppModeService holds the current mode in a notifier
 * that starts as manager. Its load() fills the notifier from the prefs through appModeFromName,
 * and set() changes it and stores appModeName. Code that reads the mode before load() has run sees
 * manager.
 */
#include "app/core/navigation/app_mode.h"

#include "app/core/theme/qor_colors.h"
#include "lib/base/prefs.h"

#include <QRegularExpression>
#include <QSet>

namespace qor {

namespace {
const QString kPrefsKey = QStringLiteral("app_mode");
}

// These strings are what set() writes to the prefs, so renaming one makes load() ignore a mode
// stored under the old name.
QString appModeName(AppMode mode) {
  switch (mode) {
    case AppMode::manager:
      return QStringLiteral("manager");
    case AppMode::league:
      return QStringLiteral("league");
    case AppMode::admin:
      return QStringLiteral("admin");
  }
  return QStringLiteral("manager");
}

QString appModeLabel(AppMode mode) {
  switch (mode) {
    case AppMode::manager:
      return QStringLiteral("Manager");
    case AppMode::league:
      return QStringLiteral("League");
    case AppMode::admin:
      return QStringLiteral("Admin");
  }
  return QStringLiteral("Manager");
}

// Compares against appModeName, so both directions share one spelling; the match is
// case-sensitive. A new mode must also join this list, or its stored name would not load.
std::optional<AppMode> appModeFromName(const QString& name) {
  for (AppMode m : {AppMode::manager, AppMode::league, AppMode::admin})
    if (appModeName(m) == name) return m;
  return std::nullopt;
}

AppMode nextAppMode(AppMode mode, const QList<AppMode>& modes) {
  if (modes.isEmpty()) return mode;
  // indexOf gives -1 for a mode that is not listed, so (-1 + 1) % 3 picks entry 0; the last of
  // three wraps the same way, (2 + 1) % 3 = 0. The empty check above prevents a modulo by zero.
  const qsizetype at = modes.indexOf(mode);
  return modes.at((at + 1) % modes.size());
}

QString homeRouteOf(AppMode mode) {
  switch (mode) {
    case AppMode::manager:
      return QStringLiteral("/");
    case AppMode::league:
      return QStringLiteral("/league");
    case AppMode::admin:
      return QStringLiteral("/admin");
  }
  return QStringLiteral("/");
}

QColor appModeColor(AppMode mode) {
  switch (mode) {
    case AppMode::manager:
      return QorColors::primary();
    case AppMode::league:
      return QorColors::jerseyYellow();
    case AppMode::admin:
      return QorColors::secondary();
  }
  return QorColors::primary();
}

std::optional<AppMode> appModeForRoute(const QString& location) {
  QString path = location;
  // Only the path decides: "/admin?tab=home" is tested as "/admin".
  const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (cut >= 0) path.truncate(cut);

  if (path == QStringLiteral("/admin") || path.startsWith(QStringLiteral("/admin/"))) return AppMode::admin;

  // Tested before the league rules because "/economy/create-team" is a manager page, while the
  // "/economy/" prefix below claims the other economy pages for league.
  static const QSet<QString> managerExact = {
      "/",           "/calendar",    "/peloton",   "/my-team",    "/next-race",           "/ds",
      "/coach",      "/tactics",     "/staff",     "/gallery",    "/perf-feedback",       "/data-hub",
      "/opposition", "/team-vision", "/team-site", "/race-tools", "/economy/create-team", "/team-stats",
      "/club"};
  if (managerExact.contains(path)) return AppMode::manager;
  // Each prefix ends in a slash, so "/race/12" matches but "/race" does not.
  for (const char* prefix :
       {"/my-team/", "/stage/", "/race/", "/zrl/", "/invite/", "/race-day/", "/briefing/", "/team-stats/", "/club/"})
    if (path.startsWith(QLatin1String(prefix))) return AppMode::manager;

  static const QSet<QString> leagueExact = {
      "/league",          "/standings", "/contracts",       "/transfer",    "/recruitment",  "/scouting",
      "/transfer-market", "/renewals",  "/transfer-status", "/finances",    "/journey",      "/career",
      "/news-site",       "/join",      "/rules",           "/join-league", "/hall-of-fame", "/season"};
  if (leagueExact.contains(path)) return AppMode::league;
  if (path.startsWith(QStringLiteral("/economy/"))) return AppMode::league;
  // Anchored to the whole path: "/rider/7/contract" is league, "/rider/7" belongs to no mode.
  static const QRegularExpression riderContract(
      QRegularExpression::anchoredPattern(QStringLiteral("/rider/[^/]+/contract")));
  if (riderContract.match(path).hasMatch()) return AppMode::league;
  return std::nullopt;
}

QList<QString> barRoutesForMode(AppMode mode, const std::function<bool(const QString&)>& allowed) {
  QList<QString> routes;
  switch (mode) {
    case AppMode::manager:
      routes = {"/", "/my-team", "/calendar", "/peloton", "/mail"};
      break;
    case AppMode::league:
      routes = {"/league", "/standings", "/contracts", "/finances", "/mail"};
      break;
    case AppMode::admin:
      routes = {"/admin?tab=home", "/admin?tab=people", "/admin?tab=teams", "/admin?tab=seasons", "/mail"};
      break;
  }
  QList<QString> out;
  for (const auto& route : routes) {
    if (allowed(route)) {
      out.append(route);
    } else if (route == QStringLiteral("/my-team")) {
      out.append(QStringLiteral("/next-race"));
    } else if (route == QStringLiteral("/finances")) {
      out.append(QStringLiteral("/career"));
    } else {
      // A rejected route without a substitute stays, so the bar keeps its five entries.
      out.append(route);
    }
  }
  return out;
}

AppModeService& AppModeService::instance() {
  static AppModeService service;
  return service;
}

QCoro::Task<> AppModeService::load() {
  // A missing or unknown name leaves the mode as it was.
  if (auto name = prefs().getString(kPrefsKey))
    if (auto mode = appModeFromName(*name)) mode_.setValue(*mode);
  co_return;
}

QCoro::Task<> AppModeService::set(AppMode mode) {
  if (mode == current()) co_return;
  mode_.setValue(mode);
  prefs().setString(kPrefsKey, appModeName(mode));
}

}  // namespace qor
