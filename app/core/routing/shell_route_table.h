#pragma once

#include "app/core/routing/app_route_def.h"
#include "lib/routing/route.h"

#include <QString>

#include <vector>

namespace qor {

// Every location shown inside the app shell, as data, in table order (the
// order decides the shell's branches): 80 routes with the screen each shows,
// the arguments it hands the screen, its gate and its own redirect.
const std::vector<AppRouteDef>& shellRouteDefs();

// The shell's routes for the router: the table after instantShellRoutes.
std::vector<routing::Route> shellRoutes();

// The same routes in the same order; those whose path is a top-level shell
// path are shown without a page transition. Their own redirects stay.
std::vector<routing::Route> instantShellRoutes(std::vector<routing::Route> routes);

// True for "/" and for any other single-segment path without ":", except the
// league pages that open as sub-pages ("/recruitment", "/scouting",
// "/renewals", "/transfer-market", "/join", "/rules", "/hall-of-fame",
// "/season"), which keep their page transition.
bool isTopLevelShellPath(const QString& path);

// The shell table's own redirects.
// "/race-day/:kind/:id": to "/" unless the kind is "zrl" or "stage".
std::optional<QString> raceDayKindRedirect(const routing::RouteState& state);
// "/briefing/:kind/:id": to "/" while the briefing room is switched off, or
// unless the kind is "zrl" or "stage".
std::optional<QString> briefingRedirect(const routing::RouteState& state);

}  // namespace qor
