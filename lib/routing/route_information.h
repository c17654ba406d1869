#pragma once

#include "lib/routing/route_state.h"

#include <QMetaType>

namespace qor::routing {

enum class NavigationKind {
  go,
  push,
  pop,
  refresh,  // the redirect, run again for the current location, moved it
  branch,   // a switch to another shell branch
};

// One navigation the router made, as an event: two navigations to the same
// location are two events with different ids. Listeners that must react once
// per navigation remember the id they handled.
struct RouteInformation {
  quint64 id = 0;  // 0 before the router's first navigation
  NavigationKind kind = NavigationKind::go;
  RouteState state;  // where the router is now

  const QString& location() const { return state.location; }
};

}  // namespace qor::routing

Q_DECLARE_METATYPE(qor::routing::RouteInformation)
