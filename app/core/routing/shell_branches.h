#pragma once

#include "lib/routing/shell_route.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qor {

// The six main paths, each a branch of its own that stays alive while the
// user moves between branches: "/", "/league", "/standings", "/calendar",
// "/peloton", "/mail".
const QStringList& shellMainPaths();

// Groups `routes` into the shell's branches: for each main path in order the
// first route whose path is exactly that path gets a branch of its own (kept
// alive); every other route, in table order, goes into one further branch
// that is rebuilt when the user returns to it. That branch opens at the
// first of its paths without parameters, else at the first path with each
// parameter replaced by "_".
routing::ShellRoute buildShellRoute(routing::ShellBuilder builder, std::vector<routing::Route> routes);

// The shell route of the app router: the whole shell table inside the app shell.
routing::ShellRoute appShellRoute();

// The index of the main branch for a location that is exactly one of the
// main paths (a query or a longer path does not count); -1 otherwise.
int mainBranchIndex(const routing::ShellRoute& shell, const QString& location);

// Whether the branch opens at one of the main paths.
bool isMainBranch(const routing::ShellBranch& branch);

}  // namespace qor
