#include "app/core/routing/route_observers.h"

#include "app/core/analytics/posthog_service.h"
#include "lib/routing/route_state.h"

namespace qor {

QString PostHogRouteObserver::routeName(const routing::RouteState&) {
  return QString();
}

void PostHogRouteObserver::didPush(const routing::RouteState& route, const routing::RouteState*) {
  PostHogService::screenViewed(routeName(route));
}

// After a pop the page shown is the one below: that is the screen now viewed.
void PostHogRouteObserver::didPop(const routing::RouteState&, const routing::RouteState* previousRoute) {
  if (previousRoute) PostHogService::screenViewed(routeName(*previousRoute));
}

void PostHogRouteObserver::didReplace(const routing::RouteState& newRoute, const routing::RouteState*) {
  PostHogService::screenViewed(routeName(newRoute));
}

void PostHogRouteObserver::didChangeBranch(const routing::RouteState& route, int, int) {
  PostHogService::screenViewed(routeName(route));
}

}  // namespace qor
