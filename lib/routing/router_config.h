#pragma once

#include "lib/routing/page_transition.h"
#include "lib/routing/route.h"
#include "lib/routing/route_observer.h"
#include "lib/routing/shell_route.h"

#include <QString>

#include <memory>
#include <vector>

namespace qor::routing {

// Everything a router is made of; fixed when the router is created.
struct RouterConfig {
  // The route table in matching order.
  std::vector<RouteEntry> routes;
  // Where the router goes when it starts (a view attaches or the first push)
  // unless a go came first.
  QString initialLocation = QStringLiteral("/");
  // Runs before every go, push, refresh and branch switch, before the matched route's own redirect.
  Redirect redirect;
  // Redirects followed in a row; one more stops the navigation.
  int redirectLimit = 5;
  // Told about navigations, in this order.
  std::vector<std::shared_ptr<RouteObserver>> observers;
  // How pages of kind PageKind::transition enter and leave; at once when null.
  std::shared_ptr<Transition> transition;
  // The page for a location that no route matches (the state names the
  // location; its pattern is empty). Without one the router shows a plain
  // "No such page" text naming the path.
  PageBuilder notFoundBuilder;
};

}  // namespace qor::routing
