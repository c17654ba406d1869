#include "app/core/routing/shell_branches.h"

#include "app/core/routing/shell_route_table.h"
#include "app/core/shell/app_shell.h"
#include "lib/routing/shell_context.h"

#include <QRegularExpression>

namespace qor {

namespace {

QString otherBranchInitialLocation(const std::vector<routing::Route>& routes) {
  for (const routing::Route& r : routes)
    if (!r.path.isEmpty() && !r.path.contains(QLatin1Char(':'))) return r.path;
  for (const routing::Route& r : routes) {
    if (r.path.isEmpty()) continue;
    static const QRegularExpression parameter(QStringLiteral(":[A-Za-z0-9_]+"));
    QString path = r.path;
    return path.replace(parameter, QStringLiteral("_"));
  }
  return QString();
}

}  // namespace

const QStringList& shellMainPaths() {
  static const QStringList paths = {QStringLiteral("/"),          QStringLiteral("/league"),
                                    QStringLiteral("/standings"), QStringLiteral("/calendar"),
                                    QStringLiteral("/peloton"),   QStringLiteral("/mail")};
  return paths;
}

routing::ShellRoute buildShellRoute(routing::ShellBuilder builder, std::vector<routing::Route> routes) {
  routing::ShellRoute shell;
  std::vector<bool> taken(routes.size(), false);
  for (const QString& main : shellMainPaths()) {
    for (size_t i = 0; i < routes.size(); ++i) {
      if (routes[i].path != main) continue;
      routing::ShellBranch branch;
      branch.routes.push_back(routes[i]);
      branch.initialLocation = main;
      branch.keepAlive = true;
      shell.branches.push_back(std::move(branch));
      taken[i] = true;
      break;
    }
  }

  routing::ShellBranch other;
  for (size_t i = 0; i < routes.size(); ++i)
    if (!taken[i]) other.routes.push_back(std::move(routes[i]));
  if (!other.routes.empty()) {
    other.initialLocation = otherBranchInitialLocation(other.routes);
    other.keepAlive = isMainBranch(other);
    shell.branches.push_back(std::move(other));
  }

  shell.builder = std::move(builder);
  // The default container: kept-alive branches stay hidden with ticker mode
  // off; the other branch loses its widgets when it is left.
  shell.container = nullptr;
  return shell;
}

routing::ShellRoute appShellRoute() {
  return buildShellRoute([](routing::ShellContext& shell) -> QWidget* { return new AppShell(shell); }, shellRoutes());
}

int mainBranchIndex(const routing::ShellRoute& shell, const QString& location) {
  if (!shellMainPaths().contains(location)) return -1;
  for (size_t i = 0; i < shell.branches.size(); ++i)
    if (shell.branches[i].initialLocation == location) return int(i);
  return -1;
}

bool isMainBranch(const routing::ShellBranch& branch) {
  return shellMainPaths().contains(branch.initialLocation);
}

}  // namespace qor
