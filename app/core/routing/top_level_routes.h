#pragma once

#include "app/core/routing/app_route_def.h"
#include "lib/routing/route.h"

#include <vector>

namespace qor {

// The routes shown full-window, outside the app shell, in router order: the
// sign-in and auth pages, onboarding, then the four live-race routes.
const std::vector<AppRouteDef>& topLevelRouteDefs();
std::vector<routing::Route> topLevelRoutes();

// "/race-live/:kind/:id" and its rider view: to "/" unless the kind is "zrl" or "stage".
std::optional<QString> liveRaceKindRedirect(const routing::RouteState& state);

}  // namespace qor
