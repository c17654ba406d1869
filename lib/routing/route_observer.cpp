/*
 * Gives each notification an empty default, so an observer overrides just the ones it needs and
 * ignores the others.
 */
#include "lib/routing/route_observer.h"

namespace qor::routing {

RouteObserver::~RouteObserver() = default;
void RouteObserver::didPush(const RouteState&, const RouteState*) {}
void RouteObserver::didPop(const RouteState&, const RouteState*) {}
void RouteObserver::didReplace(const RouteState&, const RouteState*) {}
void RouteObserver::didChangeBranch(const RouteState&, int, int) {}

}  // namespace qor::routing
