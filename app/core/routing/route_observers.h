#pragma once

#include "lib/routing/route_observer.h"

#include <QString>

namespace qor {

// Tells analytics which screen is shown. App routes have no names, so
// nothing is captured; the observer keeps the hook in place for named routes.
class PostHogRouteObserver : public routing::RouteObserver {
 public:
  void didPush(const routing::RouteState& route, const routing::RouteState* previousRoute) override;
  void didPop(const routing::RouteState& route, const routing::RouteState* previousRoute) override;
  void didReplace(const routing::RouteState& newRoute, const routing::RouteState* oldRoute) override;
  void didChangeBranch(const routing::RouteState& route, int fromBranch, int toBranch) override;

  // The name analytics knows a route by; empty for every route of the app.
  static QString routeName(const routing::RouteState& route);
};

// Sits in the router's observers where the last-seen heartbeat may one day
// hear of navigations; it takes no action on any of them.
class LastSeenRouteObserver : public routing::RouteObserver {};

}  // namespace qor
